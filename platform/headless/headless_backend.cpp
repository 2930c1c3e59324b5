/*
 * Builds every headless service, keeps a typed raw pointer to each before moving its ownership
 * into platform_, and wires the audio device to the clock and the input player to the window's
 * frame hook. The pointers stay valid because platform_ owns the objects for the backend's life.
 */
#include "platform/headless/headless_backend.h"

#include "platform/posix_file_service.h"

namespace shiori::platform::headless {

HeadlessBackend::HeadlessBackend(HeadlessOptions options) {
  auto clock = std::make_unique<HeadlessClock>(options.minTimerPeriod);
  auto window = std::make_unique<HeadlessWindow>();
  auto boxes = std::make_unique<HeadlessMessageBox>();
  boxes->SetEcho(options.echoMessageBoxes);
  auto display = std::make_unique<HeadlessDisplay>();
  auto input = std::make_unique<HeadlessInput>();
  // Taken before the moves below, which leave the unique_ptrs empty.
  clock_ = clock.get();
  window_ = window.get();
  boxes_ = boxes.get();
  display_ = display.get();
  input_ = input.get();
  platform_.clock = std::move(clock);
  platform_.window = std::move(window);
  platform_.messageBox = std::move(boxes);
  platform_.display = std::move(display);
  platform_.input = std::move(input);
  // faults_ is declared before platform_, so it is destroyed after the services that point to it.
  platform_.faults = &faults_;
  platform_.files = std::make_unique<PosixFileService>();
  platform_.instanceLock = std::make_unique<ProcessInstanceLock>();
  auto discs = std::make_unique<ListedOpticalDrives>();
  discs_ = discs.get();
  platform_.opticalDrives = std::move(discs);
  platform_.glyphs = CreateSystemGlyphSource();
  if (options.userStoreFolder.empty()) {
    platform_.userStore = std::make_unique<MemoryUserStore>();
  } else {
    platform_.userStore = std::make_unique<FileUserStore>(options.userStoreFolder);
  }
  auto audio = std::make_unique<HeadlessAudio>(*clock_);
  audio_ = audio.get();
  platform_.audio = std::move(audio);
  auto desktop = std::make_unique<RecordingDesktop>();
  desktop_ = desktop.get();
  platform_.desktop = std::move(desktop);
  player_ = std::make_unique<InputPlayer>(*window_, *input_, *boxes_);
  // Each frame the window reports advances the scripted input by one step.
  window_->SetFrameHook([this] { player_->NextFrame(); });
}

}  // namespace shiori::platform::headless
