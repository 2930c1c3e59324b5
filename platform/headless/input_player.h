// Plays a scripted input file into the headless devices and window. Each
// pass of the engine's message pump is one frame; events of frame N apply at
// the start of the Nth pass.
#pragma once

#include <vector>

#include "platform/headless/headless_services.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/input_script.h"

namespace shiori::platform::headless {

class InputPlayer {
 public:
  InputPlayer(HeadlessWindow& window, HeadlessInput& input, HeadlessMessageBox& boxes)
      : window_(window), input_(input), boxes_(boxes) {}

  void Load(std::vector<ScriptedEvent> events) {
    events_ = std::move(events);
    next_ = 0;
  }
  // Starts the next frame and applies what is due in it.
  void NextFrame();
  uint64_t Frame() const { return frame_; }
  bool Finished() const { return next_ >= events_.size(); }

 private:
  void Apply(const ScriptedEvent& ev);

  HeadlessWindow& window_;
  HeadlessInput& input_;
  HeadlessMessageBox& boxes_;
  std::vector<ScriptedEvent> events_;
  size_t next_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace shiori::platform::headless
