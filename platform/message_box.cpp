/*
 * Derives the Enter answer from the flags: the low nibble picks the button set, and the 0xF00 bits
 * pick the default button.
 */
#include "platform/message_box.h"

namespace shiori::platform {

int DefaultAnswer(uint32_t flags) {
  const bool second = (flags & 0xF00) == kMbDefButton2;
  switch (flags & 0xF) {
    case kMbOkCancel:
      return second ? kIdCancel : kIdOk;
    // kMbYesNo | kMbDefButton2 gives kIdNo.
    case kMbYesNo:
      return second ? kIdNo : kIdYes;
    default:
      return kIdOk;
  }
}

}  // namespace shiori::platform
