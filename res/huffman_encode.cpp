// Building the code: a classic Huffman tree from the byte counts, with ties
// broken by creation order so that the same input always packs to the same
// bytes. The tree has at most 256 leaves, so at most 255 inner nodes, and
// with fewer than 2^32 input bytes no code is longer than 47 bits.
#include <array>
#include <queue>

#include "res/arc_format.h"
#include "res/huffman.h"

namespace shiori {
namespace {

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  // Writes the low `n` bits of `value`, most significant first (n <= 56).
  void Put(uint64_t value, int n) {
    bits_ = bits_ << n | (value & ((uint64_t{1} << n) - 1));
    held_ += n;
    while (held_ >= 8) {
      held_ -= 8;
      out_.push_back(static_cast<uint8_t>(bits_ >> held_));
    }
  }
  void Flush() {
    if (held_ > 0) out_.push_back(static_cast<uint8_t>(bits_ << (8 - held_)));
    held_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t bits_ = 0;
  int held_ = 0;
};

struct Node {
  uint64_t weight;
  int child[2];  // -1 for a leaf
  int symbol;
};

struct Code {
  uint64_t bits = 0;
  int length = 0;
};

void WriteTree(const std::vector<Node>& nodes, int index, Code code, BitWriter& out,
               std::array<Code, 256>& codes) {
  const Node& node = nodes[index];
  if (node.child[0] < 0) {
    out.Put(0, 1);
    out.Put(static_cast<uint64_t>(node.symbol), 8);
    codes[node.symbol] = code;
    return;
  }
  out.Put(1, 1);
  for (int branch = 0; branch < 2; ++branch) {
    WriteTree(nodes, node.child[branch],
              Code{code.bits << 1 | static_cast<uint64_t>(branch), code.length + 1}, out, codes);
  }
}

}  // namespace

std::vector<uint8_t> HuffmanEncode(std::span<const uint8_t> data) {
  if (data.size() > UINT32_MAX) return {};
  std::array<uint64_t, 256> counts{};
  for (uint8_t b : data) ++counts[b];

  std::vector<Node> nodes;
  for (int s = 0; s < 256; ++s) {
    if (counts[s] > 0) nodes.push_back(Node{counts[s], {-1, -1}, s});
  }
  if (nodes.empty()) nodes.push_back(Node{0, {-1, -1}, 0});

  // Lightest first; among equal weights the node made first.
  using Item = std::pair<uint64_t, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) queue.push({nodes[i].weight, i});
  while (queue.size() > 1) {
    Item a = queue.top();
    queue.pop();
    Item b = queue.top();
    queue.pop();
    nodes.push_back(Node{a.first + b.first, {a.second, b.second}, -1});
    queue.push({nodes.back().weight, static_cast<int>(nodes.size()) - 1});
  }

  std::vector<uint8_t> out(4);
  WriteLe32(out.data(), static_cast<uint32_t>(data.size()));
  out.reserve(4 + 160 + data.size());
  BitWriter writer(out);
  std::array<Code, 256> codes{};
  WriteTree(nodes, queue.top().second, Code{}, writer, codes);
  if (nodes.size() > 1) {
    for (uint8_t b : data) writer.Put(codes[b].bits, codes[b].length);
  }
  writer.Flush();
  return out;
}

}  // namespace shiori
