#include "res/huffman.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace shiori::huffman_test {
namespace {

// Packed bytes written by hand: the length, then a string of '0'/'1' bits
// (spaces ignored), padded with zero bits to a whole byte.
std::vector<uint8_t> Packed(uint32_t length, std::string_view bits) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length >> 16),
                              static_cast<uint8_t>(length >> 24)};
  int n = 0;
  for (char c : bits) {
    if (c == ' ') continue;
    if (n % 8 == 0) out.push_back(0);
    if (c == '1') out.back() |= static_cast<uint8_t>(0x80 >> (n % 8));
    ++n;
  }
  return out;
}

std::string Byte(uint8_t v) {
  std::string s;
  for (int i = 7; i >= 0; --i) s += (v >> i & 1) ? '1' : '0';
  return s;
}

std::string AsText(const std::vector<uint8_t>& v) {
  return std::string(v.begin(), v.end());
}

TEST(HuffmanDecode, ReadsAHandWrittenStream) {
  // Tree: inner(A, inner(B, C)); codes A=0, B=10, C=11.
  std::string tree = "1 0" + Byte('A') + "1 0" + Byte('B') + "0" + Byte('C');
  std::vector<uint8_t> out;
  EXPECT_EQ(Unpack(Packed(6, tree + "0 10 11 0 11 10"), out), 6u);
  EXPECT_EQ(AsText(out), "ABCACB");
  // A one-leaf tree is its byte repeated, with no codes at all.
  EXPECT_EQ(Unpack(Packed(5, "0" + Byte('z')), out), 5u);
  EXPECT_EQ(AsText(out), "zzzzz");
  // Length 0 unpacks to nothing, whatever follows.
  EXPECT_EQ(Unpack(Packed(0, ""), out), 0u);
  EXPECT_TRUE(out.empty());
}

TEST(HuffmanDecode, The256thInnerNodeIsALeafOfZeroAndDeepCodesDecode) {
  // 255 inner nodes down the 0-branches; the 256th inner-node bit is a leaf
  // 0 without a value. Going back up, the 1-branch of inner node k (k = 255
  // .. 1, deepest first) is the leaf k.
  std::string tree(256, '1');
  for (int k = 255; k >= 1; --k) tree += "0" + Byte(static_cast<uint8_t>(k));
  // Codes: 255 zeros reach the overflow leaf (0); 254 zeros and a 1 reach
  // leaf 255; "1" is leaf 1; "01" is leaf 2.
  std::string codes = std::string(255, '0') + std::string(254, '0') + "1" + "1" + "01";
  std::vector<uint8_t> out;
  ASSERT_EQ(Unpack(Packed(4, tree + codes), out), 4u);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 255, 1, 2}));
}

TEST(HuffmanDecode, DamagedStreamsFailCleanly) {
  std::string tree = "1 0" + Byte('A') + "1 0" + Byte('B') + "0" + Byte('C');
  struct Case {
    const char* what;
    std::vector<uint8_t> packed;
    size_t cap;
    HuffmanStatus status;
    std::string validPrefix;
  };
  std::vector<uint8_t> lengthOnly = Packed(3, "");
  std::vector<uint8_t> cutTree = Packed(3, tree);
  cutTree.resize(5);  // only the first byte of the tree
  const Case cases[] = {
      {"no length", {1, 0, 0}, kMaxResourceBytes, HuffmanStatus::kNoLength, ""},
      {"length only", lengthOnly, kMaxResourceBytes, HuffmanStatus::kBadTree, ""},
      {"tree cut short", cutTree, kMaxResourceBytes, HuffmanStatus::kBadTree, ""},
      // 29 tree bits + "0 10" end on a byte boundary: two bytes, then nothing.
      {"codes cut short", Packed(9, tree + "0 10"), kMaxResourceBytes, HuffmanStatus::kTruncated,
       "AB"},
      // The last code ends with the input but needs one bit more.
      {"last code half there", Packed(20, tree + "0 10 11 0 0 0 0 0 1"), kMaxResourceBytes,
       HuffmanStatus::kTruncated, "ABCAAAAA"},
      {"200 MiB stated, 5 bytes given", Packed(200 << 20, tree + "0 10"), kMaxResourceBytes,
       HuffmanStatus::kTruncated, "AB"},
      {"4 GiB of codes from a few bytes", Packed(0xFFFFFFFFu, tree + "0 0 0 0 0"),
       kMaxResourceBytes, HuffmanStatus::kTooLarge, ""},
      {"above the cap", Packed(1001, "0" + Byte('q')), 1000, HuffmanStatus::kTooLarge, ""},
      {"at the cap", Packed(1000, "0" + Byte('q')), 1000, HuffmanStatus::kOk,
       std::string(1000, 'q')},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    HuffmanResult r = HuffmanDecode(c.packed, out, c.cap);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(AsText(out), c.validPrefix) << c.what;
    EXPECT_EQ(r.decoded, out.size()) << c.what;
    EXPECT_LT(out.capacity(), size_t{1} << 20) << c.what;  // no allocation of the stated size
  }
}

TEST(HuffmanDecode, AnImageIsAllOrNothingWhileAScriptKeepsItsValidText) {
  std::string tree = "1 0" + Byte('A') + "1 0" + Byte('B') + "0" + Byte('C');
  std::vector<uint8_t> cut = Packed(9, tree + "0 10 11 0 0 0 0 0 1");
  std::vector<uint8_t> image = {1, 2, 3}, script;
  EXPECT_EQ(Unpack(cut, image), 0u);
  EXPECT_TRUE(image.empty());
  EXPECT_EQ(DecodeScript(cut, script), 8u);
  EXPECT_EQ(AsText(script), "ABCAAAAA");
}

TEST(HuffmanRoundTrip, EncodedDataDecodesToTheSameBytes) {
  std::mt19937 random(1234);
  auto make = [&](size_t n, auto pick) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(pick());
    return v;
  };
  std::geometric_distribution<int> skew(0.3);
  std::uniform_int_distribution<int> any(0, 255);
  std::vector<uint8_t> fibonacci;  // counts 1,1,2,3,5,...: codes far longer than the table
  for (int s = 0, a = 1, b = 1; s < 22; ++s, std::tie(a, b) = std::pair(b, a + b)) {
    fibonacci.insert(fibonacci.end(), a, static_cast<uint8_t>(s * 11));
  }
  std::vector<uint8_t> everyByte(256);
  for (int i = 0; i < 256; ++i) everyByte[i] = static_cast<uint8_t>(255 - i);
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {42}},
      {"one symbol repeated", std::vector<uint8_t>(5000, 7)},
      {"two symbols", make(777, [&] { return any(random) < 128 ? 'a' : 'b'; })},
      {"every byte once", everyByte},
      {"uniform random", make(100000, [&] { return any(random); })},
      {"skewed", make(100000, [&] { return std::min(skew(random), 255); })},
      {"fibonacci counts", fibonacci},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> packed = HuffmanEncode(c.data);
    std::vector<uint8_t> out;
    HuffmanResult r = HuffmanDecode(packed, out);
    EXPECT_EQ(r.status, HuffmanStatus::kOk) << c.what;
    EXPECT_EQ(out, c.data) << c.what;
    EXPECT_EQ(HuffmanEncode(c.data), packed) << c.what << ": output must be deterministic";
  }
  // One distinct byte packs to the length and a one-leaf tree, nothing more.
  EXPECT_EQ(HuffmanEncode(std::vector<uint8_t>(5000, 7)).size(), 4u + 2u);
  // A skewed input really shrinks.
  std::vector<uint8_t> skewed = make(100000, [&] { return std::min(skew(random), 255); });
  EXPECT_LT(HuffmanEncode(skewed).size(), skewed.size() / 2);
}

}  // namespace
}  // namespace shiori::huffman_test