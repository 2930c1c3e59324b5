// Table-driven decoding: the first kTableBits bits of a code index a table
// that gives the byte and the code length at once; longer codes continue bit
// by bit from the node the table reached. Past the end of the input the
// reader sees zero bits and counts them, so a symbol that needed them is
// known to be invalid without any bounds test in the inner loop.
#include <algorithm>
#include <cstring>
#include <memory>

#include "res/arc_format.h"
#include "res/huffman.h"

namespace shiori {
namespace {

constexpr int kFirstInner = 256;
constexpr int kNodeLimit = 511;  // leaves 0..255, inner nodes 256..510
constexpr int kTableBits = 10;
constexpr uint16_t kLengthShift = 12;

class BitReader {
 public:
  explicit BitReader(std::span<const uint8_t> bytes)
      : next_(bytes.data()), end_(bytes.data() + bytes.size()), totalBits_(bytes.size() * 8) {}

  // Afterwards at least 57 bits are held (zeros beyond the input).
  void Refill() {
    while (held_ <= 56) {
      uint64_t byte = next_ < end_ ? *next_++ : 0;
      bits_ |= byte << (56 - held_);
      held_ += 8;
    }
  }
  uint32_t Peek(int n) const { return static_cast<uint32_t>(bits_ >> (64 - n)); }
  void Skip(int n) {
    bits_ <<= n;
    held_ -= n;
    used_ += static_cast<uint64_t>(n);
  }
  uint32_t Bit() {
    if (held_ == 0) Refill();
    uint32_t bit = Peek(1);
    Skip(1);
    return bit;
  }
  int held() const { return held_; }
  size_t BytesLeft() const { return static_cast<size_t>(end_ - next_); }
  bool Overrun() const { return used_ > totalBits_; }
  uint64_t BitsLeft() const { return used_ >= totalBits_ ? 0 : totalBits_ - used_; }

 private:
  const uint8_t* next_;
  const uint8_t* end_;
  uint64_t totalBits_;
  uint64_t bits_ = 0;
  int held_ = 0;
  uint64_t used_ = 0;
};

struct Tree {
  uint16_t zero[kNodeLimit] = {};
  uint16_t one[kNodeLimit] = {};
  int nextInner = kFirstInner;
  uint16_t table[1 << kTableBits] = {};

  // Recursion depth is bounded by the 255 inner nodes.
  uint16_t Read(BitReader& in) {
    if (in.Bit()) {
      if (nextInner >= kNodeLimit) return 0;
      int node = nextInner++;
      zero[node] = Read(in);
      one[node] = Read(in);
      return static_cast<uint16_t>(node);
    }
    uint16_t value = 0;
    for (int i = 0; i < 8; ++i) value = static_cast<uint16_t>(value << 1 | in.Bit());
    return value;
  }

  void Fill(uint16_t node, uint32_t code, int depth) {
    if (node < kFirstInner) {
      int span = 1 << (kTableBits - depth);
      std::fill_n(table + (code << (kTableBits - depth)), span,
                  static_cast<uint16_t>(node | depth << kLengthShift));
    } else if (depth == kTableBits) {
      table[code] = node;  // length 0: go on bit by bit from here
    } else {
      Fill(zero[node], code << 1, depth + 1);
      Fill(one[node], code << 1 | 1, depth + 1);
    }
  }
};

// One code: the table gives short ones at once, longer ones go on bit by bit.
inline uint16_t DecodeOne(const Tree& tree, BitReader& in) {
  uint16_t entry = tree.table[in.Peek(kTableBits)];
  int length = entry >> kLengthShift;
  if (length != 0) {
    in.Skip(length);
    return entry & 0x1FF;
  }
  in.Skip(kTableBits);
  uint16_t node = entry;
  while (node >= kFirstInner) node = in.Bit() ? tree.one[node] : tree.zero[node];
  return node;
}

// Decodes up to `count` bytes into `out`; the number that are valid.
size_t DecodeCodes(const Tree& tree, BitReader& in, uint8_t* out, size_t count) {
  size_t i = 0;
  // With 8 input bytes left a refill holds at least 57 real bits: five table
  // codes of at most 10 bits each fit, and none of them can need padding, so
  // only a long code (which may read on to the end) needs the overrun test.
  constexpr int kPerRefill = 57 / kTableBits;
  while (count - i >= kPerRefill && in.BytesLeft() >= 8) {
    in.Refill();
    for (int k = 0; k < kPerRefill; ++k) {
      uint16_t entry = tree.table[in.Peek(kTableBits)];
      int length = entry >> kLengthShift;
      if (length != 0) {
        in.Skip(length);
        out[i++] = static_cast<uint8_t>(entry);
        continue;
      }
      uint16_t node = DecodeOne(tree, in);
      if (in.Overrun()) return i;
      out[i++] = static_cast<uint8_t>(node);
      break;
    }
  }
  while (i < count) {
    if (in.held() < kTableBits) in.Refill();
    uint16_t node = DecodeOne(tree, in);
    if (in.Overrun()) break;  // the code needed bits the input does not have
    out[i++] = static_cast<uint8_t>(node);
  }
  return i;
}

}  // namespace

HuffmanResult HuffmanDecode(std::span<const uint8_t> packed, std::vector<uint8_t>& out,
                            size_t maxOutput) {
  HuffmanResult result;
  out.clear();
  if (packed.size() < 4) {
    result.status = HuffmanStatus::kNoLength;
    return result;
  }
  result.declared = ReadLe32(packed.data());
  if (result.declared == 0) return result;
  if (result.declared > maxOutput) {
    result.status = HuffmanStatus::kTooLarge;
    return result;
  }

  auto tree = std::make_unique<Tree>();
  BitReader in(packed.subspan(4));
  uint16_t root = tree->Read(in);
  if (in.Overrun()) {
    result.status = HuffmanStatus::kBadTree;
    return result;
  }
  if (root < kFirstInner) {
    // One leaf: the byte repeated, no codes.
    out.assign(result.declared, static_cast<uint8_t>(root));
    result.decoded = result.declared;
    return result;
  }
  tree->Fill(root, 0, 0);
  // Every code takes at least one bit: never make room for more bytes than
  // the remaining bits can give.
  size_t room = static_cast<size_t>(std::min<uint64_t>(result.declared, in.BitsLeft()));
  out.resize(room);
  result.decoded = DecodeCodes(*tree, in, out.data(), room);
  out.resize(result.decoded);
  if (result.decoded < result.declared) result.status = HuffmanStatus::kTruncated;
  return result;
}

size_t Unpack(std::span<const uint8_t> packed, std::vector<uint8_t>& out) {
  HuffmanResult r = HuffmanDecode(packed, out);
  if (r.status != HuffmanStatus::kOk) {
    out.clear();
    return 0;
  }
  return r.decoded;
}

size_t DecodeScript(std::span<const uint8_t> packed, std::vector<uint8_t>& out) {
  return HuffmanDecode(packed, out).decoded;
}

}  // namespace shiori
