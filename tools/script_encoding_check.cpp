#include "tools/script_encoding_check.h"

#include <cstdio>

#include "platform/text_encoding.h"
#include "res/sjis_name.h"

namespace shiori::tool {
namespace {

// The length of the UTF-8 sequence at `p` (1 to 4), or 0 when it is none:
// a stray continuation byte, a cut or over-long sequence, a surrogate.
size_t Utf8Sequence(std::string_view text, size_t p) {
  const auto b = static_cast<uint8_t>(text[p]);
  if (b < 0x80) return 1;
  size_t n = 0;
  uint32_t code = 0;
  if ((b & 0xE0) == 0xC0) {
    n = 2;
    code = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3;
    code = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4;
    code = b & 0x07;
  } else {
    return 0;
  }
  if (p + n > text.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    const auto c = static_cast<uint8_t>(text[p + i]);
    if ((c & 0xC0) != 0x80) return 0;
    code = code << 6 | (c & 0x3F);
  }
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// UTF-8 with at least one character beyond ASCII. Shift-JIS Japanese text
// is next to never this: its trail bytes and half-width kana are stray
// continuation bytes to UTF-8.
bool IsUtf8Text(std::string_view text) {
  bool wide = false;
  for (size_t p = 0; p < text.size();) {
    const size_t n = Utf8Sequence(text, p);
    if (n == 0) return false;
    wide = wide || n > 1;
    p += n;
  }
  return wide;
}

std::string CodePoint(std::string_view utf8) {
  uint32_t code = static_cast<uint8_t>(utf8[0]) & (utf8.size() == 2   ? 0x1F
                                                   : utf8.size() == 3 ? 0x0F
                                                                      : 0x07);
  for (size_t i = 1; i < utf8.size(); ++i)
    code = code << 6 | (static_cast<uint8_t>(utf8[i]) & 0x3F);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", code);
  return buffer;
}

template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  uint32_t number = 1;
  for (size_t start = 0; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(number, line);
    start = end + 1;
  }
}

}  // namespace

std::vector<EncodingFinding> CheckScriptEncoding(std::string_view text) {
  std::vector<EncodingFinding> out;
  if (IsUtf8Text(text)) {
    out.push_back({1, true,
                   "the script is UTF-8, but the engine reads Shift-JIS: its text shows as "
                   "garbage (shiori-tool sjis encode converts it)"});
    ForEachLine(text, [&](uint32_t number, std::string_view line) {
      std::string converted;
      size_t bad = 0;
      if (platform::Utf8ToSjisStrict(line, converted, bad)) return;
      const size_t n = bad < line.size() ? Utf8Sequence(line, bad) : 0;
      const std::string_view character = line.substr(bad, n == 0 ? 1 : n);
      // Built by appending: GCC 12 -O3 misjudges a sum that starts with a
      // literal and a temporary.
      std::string message = "\"";
      message.append(character).append("\" (").append(CodePoint(character));
      message.append(") has no Shift-JIS form; the engine cannot show it");
      out.push_back({number, true, std::move(message)});
    });
    return out;
  }
  // By the code page's table, not a converter: a game's scripts run to
  // hundreds of thousands of lines.
  ForEachLine(text, [&](uint32_t number, std::string_view line) {
    for (size_t i = 0; i < line.size();) {
      const auto b = static_cast<uint8_t>(line[i]);
      const bool pair = IsSjisLeadByte(b) && i + 1 < line.size();
      const uint32_t code = pair ? (b << 8 | static_cast<uint8_t>(line[i + 1])) : b;
      if (b < 0x80 || platform::SjisCodeToUnicode(code) != 0) {
        i += pair ? 2 : 1;
        continue;
      }
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", b);
      out.push_back({number, false,
                     std::string("byte ") + byte + " at column " + std::to_string(i + 1) +
                         " is no Shift-JIS character; the engine shows an odd glyph or none"});
      return;
    }
  });
  return out;
}

}  // namespace shiori::tool
