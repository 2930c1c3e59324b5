// The logical inputs the engine asks about; one code is asked at a time.
#pragma once

#include <cstdint>

#include "platform/scan_codes.h"  // the keys behind the codes

namespace shiori {

enum KeyCode : uint32_t {
  KEY_OK = 1,
  KEY_CANCEL = 2,
  KEY_UP = 4,
  KEY_DOWN = 8,
  KEY_LEFT = 16,
  KEY_RIGHT = 32,
  KEY_SHIFT = 64,
  KEY_CTRL = 128,
  KEY_PAGEUP = 256,
  KEY_PAGEDOWN = 512,
  KEY_HOME = 1024,
  KEY_END = 2048,
  KEY_WHEEL = 4096,
  KEY_Z = 0x10000,
  KEY_X = 0x20000,
  KEY_C = 0x40000,
  KEY_V = 0x80000,
};

}  // namespace shiori
