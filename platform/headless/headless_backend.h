// Builds a Platform from the headless services and keeps typed handles to
// them for tests and the command-line runner.
#pragma once

#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/input_player.h"
#include "platform/platform.h"

namespace shiori::platform::headless {

struct HeadlessOptions {
  // The timer's finest period; 10 or more makes the engine use the coarse tick.
  uint32_t minTimerPeriod = 1;
  bool echoMessageBoxes = true;
  // When set, the per-user store keeps its keys as files in this folder.
  std::string userStoreFolder;
};

class HeadlessBackend {
 public:
  explicit HeadlessBackend(HeadlessOptions options = {});
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  Platform& platform() { return platform_; }
  HeadlessClock& clock() { return *clock_; }
  HeadlessWindow& window() { return *window_; }
  HeadlessMessageBox& boxes() { return *boxes_; }
  HeadlessDisplay& display() { return *display_; }
  HeadlessInput& input() { return *input_; }
  HeadlessFaults& faults() { return faults_; }
  // Discs a test puts in the drives.
  ListedOpticalDrives& discs() { return *discs_; }
  // The per-user store (in memory unless the options name a folder).
  IUserStore& userStore() { return *platform_.userStore; }
  IFileService& files() { return *platform_.files; }
  // Scripted input, played one frame per pass of the message pump.
  InputPlayer& player() { return *player_; }
  HeadlessAudio& audio() { return *audio_; }
  RecordingDesktop& desktop() { return *desktop_; }

 private:
  HeadlessFaults faults_;
  Platform platform_;
  HeadlessClock* clock_;
  HeadlessWindow* window_;
  HeadlessMessageBox* boxes_;
  HeadlessDisplay* display_;
  HeadlessInput* input_;
  ListedOpticalDrives* discs_;
  HeadlessAudio* audio_;
  RecordingDesktop* desktop_;
  std::unique_ptr<InputPlayer> player_;
};

}  // namespace shiori::platform::headless
