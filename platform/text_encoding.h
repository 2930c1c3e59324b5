// Shift-JIS (code page 932) <-> UTF-8 at the edge of the engine.
#pragma once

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
