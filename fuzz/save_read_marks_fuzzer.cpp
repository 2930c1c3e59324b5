// Fuzzes the readal.dat reader and the store it fills: the input is the
// whole file. Marks it takes must be written back and read back the same,
// and recording positions over them must keep one highest line per key.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "save/read_marks_file.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace shiori::save;
  std::vector<ReadMark> marks{{"untouched,,", 1}};
  const std::vector<ReadMark> before = marks;
  if (!ParseReadMarksFile({data, size}, marks).empty()) {
    Check(marks == before);
    return 0;
  }
  auto image = BuildReadMarksFile(marks);
  // Only the empty file grows: it gains its zero unit.
  Check(image.has_value() && image->size() <= (size < 4 ? 4 : size));
  std::vector<ReadMark> back;
  Check(ParseReadMarksFile(*image, back).empty() && back == marks);

  // Recording a key, then the same key at a lower line, keeps the higher
  // line on the key's first record and adds a record only for a new key.
  ReadMarks store;
  store.Replace(marks);
  const std::optional<int32_t> had = store.LineRead("fuzz,x,");
  store.RecordReadPosition({"fuzz", "x", "", 5});
  store.RecordReadPosition({"fuzz", "x", "", 3});
  Check(store.LineRead("fuzz,x,") == std::max<int32_t>(had.value_or(5), 5));
  Check(store.Marks().size() == marks.size() + (had ? 0 : 1));
  return 0;
}
