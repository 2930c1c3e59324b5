#include "platform/sdl/sdl_backend.h"

#include "platform/instance_lock.h"
#include "platform/optical_drives.h"
#include "platform/posix_file_service.h"
#include "platform/user_store.h"

#include <SDL.h>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window.h"

namespace shiori::platform::sdl {

SdlVideo::SdlVideo() {
  SDL_SetMainReady();
  // A signal ends the program as it would any other; SDL would turn it into a
  // close request, which the engine answers with a question.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Closing the window is one close request, not also a quit event.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A windowed program leaves the desktop's compositor on.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  eventsUp_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  postedType_ = SDL_RegisterEvents(1);
}

SdlVideo::~SdlVideo() {
  if (up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (eventsUp_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool SdlVideo::Acquire() {
  if (up_) return true;
  up_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // Keys are read as keys; no input method should stand between.
  if (up_) SDL_StopTextInput();
  return up_;
}

SdlBackend::SdlBackend() : video_(std::make_unique<SdlVideo>()) {
  auto window = std::make_unique<SdlWindow>(*video_);
  window_ = window.get();
  platform_.clock = std::make_unique<SdlClock>();
  platform_.messageBox = std::make_unique<SdlMessageBox>(*window_);
  platform_.display = std::make_unique<SdlDisplay>(*video_);
  platform_.input = std::make_unique<SdlInput>(*video_, *window_);
  platform_.window = std::move(window);
  platform_.files = std::make_unique<PosixFileService>();
  platform_.instanceLock = std::make_unique<FileInstanceLock>(*platform_.files);
  platform_.opticalDrives = std::make_unique<SystemOpticalDrives>();
  platform_.glyphs = CreateSystemGlyphSource();
  platform_.userStore = std::make_unique<FileUserStore>();
  platform_.desktop = std::make_unique<XdgDesktop>();
  platform_.audio = std::make_unique<SdlAudio>();
}

SdlBackend::~SdlBackend() {
  // Every SDL object goes before the subsystems that made it.
  platform_.audio.reset();
  platform_.input.reset();
  platform_.display.reset();
  platform_.messageBox.reset();
  platform_.window.reset();
  platform_.clock.reset();
  video_.reset();
}

}  // namespace shiori::platform::sdl
