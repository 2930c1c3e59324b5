// Keyboard scan codes (set 1, extended keys with 0x80 added) as the input
// devices report them. Every layer that reads a key by its scan code names it
// from here.
#pragma once

#include <cstdint>

namespace shiori {

namespace scan {
inline constexpr uint8_t kEscape = 0x01;
inline constexpr uint8_t kBackspace = 0x0E;
inline constexpr uint8_t kTab = 0x0F;
inline constexpr uint8_t kReturn = 0x1C;
inline constexpr uint8_t kPadEnter = 0x9C;
inline constexpr uint8_t kSpace = 0x39;
inline constexpr uint8_t kUp = 0xC8;
inline constexpr uint8_t kPad8 = 0x48;
inline constexpr uint8_t kDown = 0xD0;
inline constexpr uint8_t kPad2 = 0x50;
inline constexpr uint8_t kLeft = 0xCB;
inline constexpr uint8_t kPad4 = 0x4B;
inline constexpr uint8_t kRight = 0xCD;
inline constexpr uint8_t kPad6 = 0x4D;
inline constexpr uint8_t kRightShift = 0x36;
inline constexpr uint8_t kLeftShift = 0x2A;
inline constexpr uint8_t kRightCtrl = 0x9D;
inline constexpr uint8_t kLeftCtrl = 0x1D;
inline constexpr uint8_t kLeftAlt = 0x38;
inline constexpr uint8_t kRightAlt = 0xB8;
inline constexpr uint8_t kPageUp = 0xC9;
inline constexpr uint8_t kPageDown = 0xD1;
inline constexpr uint8_t kHome = 0xC7;
inline constexpr uint8_t kEnd = 0xCF;
inline constexpr uint8_t kDelete = 0xD3;
inline constexpr uint8_t kZ = 0x2C;
inline constexpr uint8_t kX = 0x2D;
inline constexpr uint8_t kC = 0x2E;
inline constexpr uint8_t kV = 0x2F;
inline constexpr uint8_t kF11 = 0x57;
}  // namespace scan

}  // namespace shiori
