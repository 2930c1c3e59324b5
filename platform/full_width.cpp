#include "platform/full_width.h"

#include <array>
#include <string>

#include "platform/text_encoding.h"

namespace shiori::platform {
namespace {

// Index c - 0x20 for each printable ASCII character c.
using FormTable = std::array<uint16_t, 0x5F>;

FormTable MakeFullWidthTable() {
  FormTable table{};
  table[0] = 0x8140;
  for (int c = 0x21; c <= 0x7E; ++c) {
    // U+FF01..U+FF5E are the full-width forms of '!'..'~'.
    const char32_t wide = 0xFF01 + static_cast<char32_t>(c - 0x21);
    const char utf8[3] = {static_cast<char>(0xE0 | (wide >> 12)),
                          static_cast<char>(0x80 | ((wide >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (wide & 0x3F))};
    std::string sjis;
    size_t bad = 0;
    if (Utf8ToSjisStrict(std::string_view(utf8, 3), sjis, bad) && sjis.size() == 2)
      table[static_cast<size_t>(c - 0x20)] =
          static_cast<uint16_t>(static_cast<uint8_t>(sjis[0]) << 8 | static_cast<uint8_t>(sjis[1]));
  }
  // Code page 932 keeps the full-width straight quotes among the IBM
  // extensions, which few fonts draw.
  table['"' - 0x20] = 0x8168;
  table['\'' - 0x20] = 0x8166;
  return table;
}

const FormTable& FullWidthTable() {
  static const FormTable table = MakeFullWidthTable();
  return table;
}

}  // namespace

uint32_t FullWidthForm(char ascii) {
  if (ascii < 0x20 || ascii > 0x7E) return 0;
  return FullWidthTable()[static_cast<size_t>(ascii - 0x20)];
}

bool IsFullWidthAsciiLetter(uint32_t code) {
  if (code < 0x8141 || code > 0x829A) return false;
  for (size_t i = 1; i < FullWidthTable().size(); ++i)
    if (FullWidthTable()[i] == code) return true;
  return false;
}

}  // namespace shiori::platform
