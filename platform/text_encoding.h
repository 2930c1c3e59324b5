// Shift-JIS (code page 932) <-> UTF-8 at the edge of the engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shiori::platform {

// Bytes that do not convert become U+FFFD; never fails.
std::string SjisToUtf8(std::string_view sjis);
// Characters without a code page 932 form become '?'.
std::string Utf8ToSjis(std::string_view utf8);

// Strict forms for tools: false, with the byte offset of the first input that
// has no form in the other encoding (or is not valid in its own), instead of
// a replacement character.
bool Utf8ToSjisStrict(std::string_view utf8, std::string& out, size_t& badOffset);
bool SjisToUtf8Strict(std::string_view sjis, std::string& out, size_t& badOffset);

}  // namespace shiori::platform

namespace shiori::platform {

// The Unicode character of one Shift-JIS code: a byte below 0x100, or
// lead * 256 + trail. 0 when code page 932 has no such character. From a
// table built on first use, so a glyph lookup never converts.
char32_t SjisCodeToUnicode(uint32_t code);

}  // namespace shiori::platform
