// Window messages as the engine's hook chain sees them. The numbers are the
// classic Windows values, because scripts, hooks and later ports rely on them;
// the names carry a k prefix so they never collide with a system header.
#pragma once

#include <cstdint>
#include <string>

namespace shiori::platform {

struct Message {
  uint32_t id = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  // The UTF-8 text of kWmTextInput and kWmTextEditing. The queue owns it; the
  // pump hands it on as lParam (a const char*) for the one delivery.
  std::string text{};
};

inline constexpr uint32_t kWmCreate = 0x0001;
inline constexpr uint32_t kWmDestroy = 0x0002;
inline constexpr uint32_t kWmActivate = 0x0006;
inline constexpr uint32_t kWmPaint = 0x000F;
inline constexpr uint32_t kWmClose = 0x0010;
inline constexpr uint32_t kWmQuit = 0x0012;
inline constexpr uint32_t kWmEraseBkgnd = 0x0014;
inline constexpr uint32_t kWmActivateApp = 0x001C;
inline constexpr uint32_t kWmNcLButtonDown = 0x00A1;
inline constexpr uint32_t kWmNcLButtonDblClk = 0x00A3;
inline constexpr uint32_t kWmKeyDown = 0x0100;
inline constexpr uint32_t kWmKeyUp = 0x0101;
inline constexpr uint32_t kWmSysKeyDown = 0x0104;
inline constexpr uint32_t kWmSysKeyUp = 0x0105;
inline constexpr uint32_t kWmCommand = 0x0111;
inline constexpr uint32_t kWmSysCommand = 0x0112;
inline constexpr uint32_t kWmMouseWheel = 0x020A;
inline constexpr uint32_t kWmExitMenuLoop = 0x0212;
inline constexpr uint32_t kWmUser = 0x0400;
// Posted by a sound channel's stream thread when its sound has ended; wParam is the channel.
inline constexpr uint32_t kWmSoundEnded = kWmUser + 1;
// Text the player typed and the input method committed: lParam is a const
// char* to NUL-terminated UTF-8, valid only while the message is delivered.
inline constexpr uint32_t kWmTextInput = kWmUser + 2;
// The input method's composition so far, as kWmTextInput's text (empty: the
// composition ended or was cancelled); wParam is the cursor in characters.
inline constexpr uint32_t kWmTextEditing = kWmUser + 3;

// WM_ACTIVATE: low word of wParam; the high word is non-zero while minimised.
inline constexpr uint32_t kWaInactive = 0;
inline constexpr uint32_t kWaActive = 1;
inline constexpr uint32_t kWaClickActive = 2;

// WM_SYSCOMMAND (wParam & 0xFFF0).
inline constexpr uint32_t kScMinimize = 0xF020;
inline constexpr uint32_t kScMaximize = 0xF030;
inline constexpr uint32_t kScRestore = 0xF120;
inline constexpr uint32_t kScScreenSave = 0xF140;
// A double click on the caption asks to maximise with this value.
inline constexpr uint32_t kScMaximizeFromCaption = 0xF032;

// Non-client hit test of the system-menu icon.
inline constexpr uint32_t kHtSysMenu = 3;

// Virtual-key codes carried by key messages.
inline constexpr uint32_t kVkBack = 0x08;
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkMenu = 0x12;
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkEnd = 0x23;
inline constexpr uint32_t kVkHome = 0x24;
inline constexpr uint32_t kVkLeft = 0x25;
inline constexpr uint32_t kVkRight = 0x27;
inline constexpr uint32_t kVkDelete = 0x2E;
inline constexpr uint32_t kVkF11 = 0x7A;

// Bit 30 of a key-down's lParam: the key was already down (an auto-repeat).
inline constexpr intptr_t kKeyRepeatBit = intptr_t{1} << 30;

// One wheel notch.
inline constexpr int kWheelDelta = 120;

constexpr uint32_t LowWord(uintptr_t v) {
  return static_cast<uint32_t>(v & 0xFFFF);
}
constexpr uint32_t HighWord(uintptr_t v) {
  return static_cast<uint32_t>((v >> 16) & 0xFFFF);
}
constexpr uintptr_t MakeWParam(uint32_t low, uint32_t high) {
  return static_cast<uintptr_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

// Window styles (classic values).
inline constexpr uint32_t kWsPopup = 0x80000000;
inline constexpr uint32_t kWsClipChildren = 0x02000000;
inline constexpr uint32_t kWsCaption = 0x00C00000;
inline constexpr uint32_t kWsSysMenu = 0x00080000;
inline constexpr uint32_t kWsMinimizeBox = 0x00020000;
inline constexpr uint32_t kWsMaximizeBox = 0x00010000;
inline constexpr uint32_t kWsExTopmost = 0x00000008;

// ShowWindow commands.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShowMaximized = 3;
inline constexpr int kSwShow = 5;
inline constexpr int kSwMinimize = 6;
inline constexpr int kSwRestore = 9;

}  // namespace shiori::platform
