// The full-width (two-byte) Shift-JIS forms of printable ASCII. The message
// windows type only two-byte characters, so text written in a single-byte
// script (a translation into English, say) is stored in these forms, and the
// word wrapping of the windows knows a word of such text by them.
#pragma once

#include <cstdint>

namespace shiori::platform {

// The two-byte code (lead * 256 + trail) standing for `ascii` (0x20-0x7E);
// 0 for anything else. The space is 0x8140; the straight quotes are given
// their closing curly forms, which every Japanese font draws.
uint32_t FullWidthForm(char ascii);

// Whether `code` is the full-width form of an ASCII character other than
// the space: a letter of a word of single-byte text.
bool IsFullWidthAsciiLetter(uint32_t code);

}  // namespace shiori::platform
