// The backlog's record of texts as a script writes them: the input is eight
// bytes of window layout and text modes, then texts separated by NUL bytes
// (any bytes: broken two-byte characters, escapes at the end, unclosed
// speaker brackets). Each text is measured and placed on a page; then every
// page is walked, the pages' entries must cover the entries once and in
// order, and the hit tests run over each entry's corners.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scene/backlog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace shiori;
  if (size < 8) return 0;
  Backlog b;
  MessageWindow& w = b.window.layout;
  w.height = data[0] * 4;
  w.homeY = static_cast<int8_t>(data[1]);
  w.cellHeight = static_cast<int8_t>(data[2]);
  w.cellWidth = data[3] % 64;
  w.charsPerLine = static_cast<int8_t>(data[4]);
  w.homeX = data[5];
  const Backlog::Metrics metrics{static_cast<int8_t>(data[6]), data[7] % 8};
  std::string_view rest(reinterpret_cast<const char*>(data) + 8, size - 8);
  int n = 0;
  while (!rest.empty()) {
    const size_t end = rest.find('\0');
    const std::string_view text = rest.substr(0, end);
    b.pendingVoice = n % 3 == 0 ? "v" : "";
    b.Record(text, (data[n % 8] >> 6) % 3, metrics);
    ++n;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  size_t covered = 0;
  b.open = true;
  for (size_t page = 0; page < b.PageCount(); ++page) {
    const auto [first, last] = b.PageEntries(page);
    if (first != covered || last <= first) __builtin_trap();
    covered = last;
    b.page = page;
    for (size_t i = first; i < last; ++i) {
      const BacklogEntry& e = b.Entry(i);
      b.VoicedEntryAt(e.left, e.top);
      b.ButtonAt(e.right, e.bottom);
    }
  }
  if (covered != b.Size()) __builtin_trap();
  return 0;
}
