/*
 * Answers queries about logical inputs (KeyCode) from the platform input device and moves the
 * pointer. Init must open the device first; before that and after Release, every key and button
 * query returns 0. IsPressed refreshes the pointer, tests the keys or button behind one code and
 * hands back the pointer position. Pointer moves pass through optional mapping callbacks. Glides
 * run in CMouse, started in Init for a real clock or stepped by StepGlide for a virtual one.
 */
#include "input/key_manager.h"

#include "common/captions.h"
#include "input/input_messages.h"
#include "platform/messages.h"

namespace shiori {

using platform::Point;

// CMouse warps through the platform's input captured by reference, so the platform must outlive
// this manager.
CKeyManager::CKeyManager(platform::Platform& platform, std::function<uint32_t()> now)
    : platform_(platform),
      mouse_(
          std::make_unique<CMouse>(now, [&platform](Point p) { platform.input->WarpPointer(p); })),
      now_(std::move(now)) {}

// The glide is stopped before the device is closed, so no glide step warps the pointer through a
// closed device.
CKeyManager::~CKeyManager() {
  mouse_->Stop();
  Release();
}

int CKeyManager::Init(platform::IWindow* window) {
  window_ = window;
  // A virtual clock does not pass while a thread waits: glide steps then run
  // from the frame loop (StepGlide).
  if (!platform_.clock->IsVirtual()) mouse_->Start();
  // Without a window the device stays closed and 0 is returned, though a glide thread may already
  // have been started.
  if (!window_) return 0;
  const int opened = platform_.input->Open();
  if (opened != platform::kInputOk) {
    // A missing keyboard or mouse gets its own message; any other failure gets the general one.
    const char* text = opened == platform::kInputNoKeyboard ? kMsgKeyboardFailed
                       : opened == platform::kInputNoMouse  ? kMsgMouseFailed
                                                            : kMsgInputSystemFailed;
    platform_.messageBox->Show(window_, text, kCaptionKeyManager, platform::kMbOk);
    return 0;
  }
  opened_ = true;
  RefreshPointer();
  return 1;
}

void CKeyManager::Release() {
  if (opened_) platform_.input->Close();
  opened_ = false;
}

intptr_t CKeyManager::OnMessage(platform::IWindow*, uint32_t message, uintptr_t wParam, intptr_t) {
  // Only wheel messages are kept; KEY_WHEEL reports whether the stored value is non-zero.
  if (message == platform::kWmMouseWheel) pendingWheel_ = static_cast<int>(wParam);
  return 0;
}

void CKeyManager::RefreshPointer() {
  if (opened_) pointer_ = platform_.input->PointerPosition();
}

int CKeyManager::IsKeyDown(uint8_t scanCode) {
  return opened_ && platform_.input->IsKeyDown(scanCode) ? 1 : 0;
}

int CKeyManager::IsButtonDown(int button) {
  if (!opened_ || !platform_.input->IsButtonDown(button)) return 0;
  // Both ends of the range are inclusive, and the test uses the last stored pointer, not the
  // device's current one.
  const bool inside =
      pointer_.x >= 0 && pointer_.x <= areaWidth_ && pointer_.y >= 0 && pointer_.y <= areaHeight_;
  return inside ? 1 : 0;
}

bool CKeyManager::Key2(uint8_t first, uint8_t second) {
  return IsKeyDown(first) || IsKeyDown(second);
}

int CKeyManager::IsPressed(uint32_t code, Point* position) {
  UpdatePointer();
  bool held = false;
  switch (code) {
    case KEY_OK:
      // Alt+Enter is the full-screen switch, not a click.
      held = (!Key2(scan::kLeftAlt, scan::kRightAlt) &&
              (IsKeyDown(scan::kReturn) || IsKeyDown(scan::kPadEnter))) ||
             IsButtonDown(platform::kLeftButton);
      // okHeld and cancelHeld change only when KEY_OK or KEY_CANCEL is asked, so they hold the
      // result of the latest such query.
      okHeld = held ? 1 : 0;
      break;
    case KEY_CANCEL:
      held = IsKeyDown(scan::kSpace) || IsButtonDown(platform::kRightButton);
      cancelHeld = held ? 1 : 0;
      break;
    case KEY_UP:
      held = Key2(scan::kUp, scan::kPad8);
      break;
    case KEY_DOWN:
      held = Key2(scan::kDown, scan::kPad2);
      break;
    case KEY_LEFT:
      held = Key2(scan::kLeft, scan::kPad4);
      break;
    case KEY_RIGHT:
      held = Key2(scan::kRight, scan::kPad6);
      break;
    case KEY_SHIFT:
      held = Key2(scan::kRightShift, scan::kLeftShift);
      break;
    case KEY_CTRL:
      held = Key2(scan::kRightCtrl, scan::kLeftCtrl);
      break;
    case KEY_PAGEUP:
      held = IsKeyDown(scan::kPageUp);
      break;
    case KEY_PAGEDOWN:
      held = IsKeyDown(scan::kPageDown);
      break;
    case KEY_HOME:
      held = IsKeyDown(scan::kHome);
      break;
    case KEY_END:
      held = IsKeyDown(scan::kEnd);
      break;
    case KEY_WHEEL:
      held = pendingWheel_ != 0;
      break;
    case KEY_Z:
      held = IsKeyDown(scan::kZ);
      break;
    case KEY_X:
      held = IsKeyDown(scan::kX);
      break;
    case KEY_C:
      held = IsKeyDown(scan::kC);
      break;
    case KEY_V:
      held = IsKeyDown(scan::kV);
      break;
    default:
      // The switch compares the whole value, so a combination such as KEY_OK | KEY_CANCEL also
      // lands here and reports 0.
      held = false;
      break;
  }
  // The position is written whether or not the input is held.
  if (position) *position = pointer_;
  return held ? 1 : 0;
}

Point CKeyManager::ClientToVirtualPoint(Point client) const {
  return clientToVirtual ? clientToVirtual(client) : client;
}

Point CKeyManager::CursorToVirtual() const {
  return ClientToVirtualPoint(platform_.input->PointerPosition());
}

void CKeyManager::WarpCursor(Point virt) {
  const Point client = virtualToClient ? virtualToClient(virt) : virt;
  // Stored at once, so the area test in IsButtonDown sees the new position before the next
  // refresh.
  pointer_ = client;
  platform_.input->WarpPointer(client);
}

void CKeyManager::GlideCursor(Point virt) {
  const Point client = virtualToClient ? virtualToClient(virt) : virt;
  // The glide starts only when glideEnabled is exactly 1 and the window is active, and it starts
  // from the device's current pointer.
  if (glideEnabled != 1 || !platform_.window->IsActive()) return;
  mouse_->Begin(platform_.input->PointerPosition(), client);
}

void CKeyManager::StepGlide() {
  // With a real clock the glide thread started in Init does the stepping, so this does nothing.
  if (platform_.clock->IsVirtual()) mouse_->StepIfDue(now_());
}

}  // namespace shiori
