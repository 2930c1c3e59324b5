// The smaller headless services: message boxes that answer themselves, a
// fixed display, pointer devices and the fault switchboard.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fault_injector.h"
#include "platform/input_devices.h"
#include "platform/message_box.h"

namespace shiori::platform::headless {

struct RecordedBox {
  std::string captionUtf8;
  std::string textUtf8;
  uint32_t flags = 0;
  int answer = 0;
  bool owned = false;
};

// Every box is written to standard error as one line "[caption] text" (a line
// break in the text shows as "\n") and answered with its default button, or
// with the next answer a test queued.
class HeadlessMessageBox : public IMessageBox {
 public:
  int Show(IWindow* owner, std::string_view sjisText, std::string_view sjisCaption,
           uint32_t flags) override;

  void SetEcho(bool echo) { echo_ = echo; }
  void QueueAnswer(int answer) { answers_.push_back(answer); }
  const std::vector<RecordedBox>& Boxes() const { return boxes_; }
  // "[caption] text" of every box so far, in order.
  std::vector<std::string> Lines() const;

 private:
  bool echo_ = true;
  std::vector<int> answers_;
  std::vector<RecordedBox> boxes_;
};

class HeadlessDisplay : public IDisplay {
 public:
  bool Open() override {
    opened_ = !failOpen_;
    return opened_;
  }
  void Close() override { opened_ = false; }
  DisplayMode Desktop() const override { return desktop_; }
  std::vector<DisplayMode> Modes() const override {
    return modes_.empty() ? std::vector<DisplayMode>{desktop_} : modes_;
  }

  void SetDesktop(DisplayMode mode) { desktop_ = mode; }
  // The modes the device reports, in its order (default: only the desktop's).
  void SetModes(std::vector<DisplayMode> modes) { modes_ = std::move(modes); }
  void FailOpen(bool fail) { failOpen_ = fail; }
  bool IsOpen() const { return opened_; }

 private:
  DisplayMode desktop_{1920, 1080, 32, 60};
  std::vector<DisplayMode> modes_;
  bool failOpen_ = false;
  bool opened_ = false;
};

// Devices whose state tests and the scripted-input player set directly.
class HeadlessInput : public IInputDevices {
 public:
  int Open() override {
    opened_ = failOpen_ == kInputOk;
    return failOpen_;
  }
  void Close() override { opened_ = false; }
  bool IsKeyDown(uint8_t scanCode) override { return opened_ && keys_[scanCode]; }
  bool IsButtonDown(int button) override {
    return opened_ && button >= 0 && button < 2 && buttons_[button];
  }
  Point PointerPosition() const override { return pointer_; }
  void WarpPointer(Point client) override {
    pointer_ = client;
    ++warps_;
  }

  // Makes Open answer kInputNoSystem, kInputNoKeyboard or kInputNoMouse.
  void FailOpen(int reason) { failOpen_ = reason; }
  void SetKey(uint8_t scanCode, bool down) { keys_[scanCode] = down; }
  void SetButton(int button, bool down) {
    if (button >= 0 && button < 2) buttons_[button] = down;
  }
  void MovePointer(Point p) { pointer_ = p; }
  void ReleaseAll() {
    for (bool& k : keys_) k = false;
    buttons_[0] = buttons_[1] = false;
  }
  bool IsOpen() const { return opened_; }
  int Warps() const { return warps_; }

 private:
  bool keys_[256] = {};
  bool buttons_[2] = {};
  Point pointer_{};
  int warps_ = 0;
  int failOpen_ = kInputOk;
  bool opened_ = false;
};

class HeadlessFaults : public IFaultInjector {
 public:
  bool ShouldFail(std::string_view point) override {
    asked_.insert(std::string(point));
    return failing_.count(std::string(point)) != 0;
  }
  void Fail(std::string point) { failing_.insert(std::move(point)); }
  // Every point the engine asked about, so a test can see a path was reached.
  const std::set<std::string>& Asked() const { return asked_; }

 private:
  std::set<std::string> failing_;
  std::set<std::string> asked_;
};

}  // namespace shiori::platform::headless
