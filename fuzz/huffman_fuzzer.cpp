// Fuzzes the Huffman decoder with arbitrary packed bytes, and checks that
// the encoder's output of the same bytes decodes back to them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "res/huffman.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Small enough to keep the fuzzer fast; the limit itself is tested elsewhere.
constexpr size_t kFuzzCap = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  std::vector<uint8_t> out;
  shiori::HuffmanResult r = shiori::HuffmanDecode(input, out, kFuzzCap);
  Check(out.size() == r.decoded);
  Check(r.decoded <= r.declared);
  Check(r.status != shiori::HuffmanStatus::kOk || r.decoded == r.declared);

  std::vector<uint8_t> packed = shiori::HuffmanEncode(input);
  std::vector<uint8_t> back;
  Check(shiori::HuffmanDecode(packed, back, kFuzzCap).status == shiori::HuffmanStatus::kOk);
  Check(back.size() == size && std::equal(back.begin(), back.end(), data));
  return 0;
}
