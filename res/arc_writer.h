// Writing AOS archives (shiori-tool's `aos pack`, test fixtures, fuzz seeds).
// The output is deterministic: members in the order given, bytes laid out
// back to back after the directory, unused header bytes zero.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shiori {

struct ArcMemberPlan {
  std::string name;  // Shift-JIS, at most 31 bytes
  uint64_t size = 0;
};

struct ArcLayout {
  std::vector<uint8_t> head;     // header and directory, written first
  std::vector<uint64_t> starts;  // file position of each member's bytes
  std::string error;             // empty when the layout is valid
};

// Lays out an archive of the members in order. Refuses (with `error`) names
// longer than 31 bytes, empty names, names repeated ignoring case, and an
// archive whose offsets do not fit 32 bits.
ArcLayout PlanArchive(const std::vector<ArcMemberPlan>& members);

struct ArcMemberBytes {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The whole archive in memory; empty with `error` set when refused.
std::vector<uint8_t> BuildArchive(const std::vector<ArcMemberBytes>& members,
                                  std::string* error = nullptr);

}  // namespace shiori
