// Shift-JIS (code page 932) <-> UTF-8 at the edge of the engine.
#pragma once

#include <string>
#include <string_view>

namespace shiori::platform {

// Bytes that do not convert become U+FFFD; never fails.
std::string SjisToUtf8(std::string_view sjis);
// Characters without a code page 932 form become '?'.
std::string Utf8ToSjis(std::string_view utf8);

}  // namespace shiori::platform
