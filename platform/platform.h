// One backend's set of platform services, chosen once at start and handed down.
#pragma once

#include <memory>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/display.h"
#include "platform/fault_injector.h"
#include "platform/file_service.h"
#include "platform/glyph_source.h"
#include "platform/input_devices.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/optical_drives.h"
#include "platform/user_store.h"
#include "platform/window.h"

namespace shiori::platform {

struct Platform {
  // Declared first: the locks below rest on it until they are gone.
  std::unique_ptr<IFileService> files;
  std::unique_ptr<IClock> clock;
  std::unique_ptr<IWindow> window;
  std::unique_ptr<IMessageBox> messageBox;
  std::unique_ptr<IDisplay> display;
  std::unique_ptr<IInputDevices> input;
  std::unique_ptr<IInstanceLock> instanceLock;
  std::unique_ptr<IOpticalDrives> opticalDrives;
  std::unique_ptr<IUserStore> userStore;
  // The installed fonts; the same in both backends.
  std::unique_ptr<IGlyphSource> glyphs;
  // The sound output; may be null (no sound at all).
  std::unique_ptr<IAudioDevice> audio;
  // Documents and web addresses handed to the desktop.
  std::unique_ptr<IDesktop> desktop;
  // Null outside tests.
  IFaultInjector* faults = nullptr;

  bool ShouldFail(std::string_view point) const { return faults && faults->ShouldFail(point); }
};

}  // namespace shiori::platform
