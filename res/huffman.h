// The Huffman code of packed images (`.cmp`) and compressed scripts (`.scr`).
//
// A packed file is a little-endian uint32 N (the unpacked length), then a bit
// stream read most significant bit first: the code tree in pre-order (bit 1:
// an inner node, its 0-branch, then its 1-branch; bit 0: a leaf and its 8-bit
// byte), then the codes of the N bytes. Inner nodes are numbered 256..510 as
// they are read; an inner-node bit read when 255 exist yields a leaf of 0. A
// tree that is one leaf means N copies of that byte and no codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "res/resource_limits.h"

namespace shiori {

enum class HuffmanStatus {
  kOk,
  kNoLength,   // fewer than four bytes
  kTooLarge,   // N is above the cap given
  kBadTree,    // the tree ran out of bits
  kTruncated,  // the codes ran out before N bytes
};

struct HuffmanResult {
  HuffmanStatus status = HuffmanStatus::kOk;
  uint32_t declared = 0;  // N as stated by the file
  size_t decoded = 0;     // bytes decoded and valid
};

// Decodes `packed` into `out` (replacing its contents). On a truncated stream
// `out` holds the bytes decoded before the fault; otherwise it is empty on
// any fault. Never reads past `packed` nor produces more than `maxOutput`.
HuffmanResult HuffmanDecode(std::span<const uint8_t> packed, std::vector<uint8_t>& out,
                            size_t maxOutput = kMaxResourceBytes);

// A packed image: the unpacked length, or 0 (with `out` empty) when the
// length is 0 or the stream is damaged in any way.
size_t Unpack(std::span<const uint8_t> packed, std::vector<uint8_t>& out);

// A compressed script: the number of bytes decoded that are valid, all of
// them in `out`. A damaged stream gives the text up to the damage.
size_t DecodeScript(std::span<const uint8_t> packed, std::vector<uint8_t>& out);

// Packs `data` so that HuffmanDecode gives it back. Empty input gives N = 0
// and a one-leaf tree; one distinct byte gives a one-leaf tree and no codes.
// Input of 4 GiB or more cannot be stated in the length field: empty result.
std::vector<uint8_t> HuffmanEncode(std::span<const uint8_t> data);

}  // namespace shiori
