/*
 * Finds which speaker a voice file belongs to by matching the start of its name, ignoring case,
 * against two prefix lists built once, and gives music loop points by file name. List A is tried
 * first and gives numbers from kFirstTableASpeaker up; list B gives numbers from 0. Every loop row
 * is zero, so each music lookup returns the default (-1, -1).
 */
#include "audio/speaker_tables.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace shiori::audio {
namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `name` is lower-cased, so prefixes must be stored lower-case: "HA01" matches "ha".
bool StartsWithNoCase(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(name[i]) != prefix[i]) return false;
  return true;
}

// Prefixes of the two tables, in table order.
std::vector<std::string> TableB() {
  std::vector<std::string> rows = {"aa", "ab", "ba", "vaa"};
  for (char c = 'a'; c <= 'x'; ++c) rows.push_back(std::string("d") + c);
  for (const char* p : {"dz", "ea", "eb", "ma"}) rows.emplace_back(p);
  return rows;  // 32 rows
}

std::vector<std::string> TableA() {
  std::vector<std::string> rows;
  for (char c = 'a'; c <= 'f'; ++c) rows.push_back(std::string("g") + c);
  for (char c = 'a'; c <= 'z'; ++c) rows.push_back(std::string("h") + c);
  for (char c = 'a'; c <= 'u'; ++c) rows.push_back(std::string("i") + c);
  rows.emplace_back("dy");
  return rows;  // 54 rows
}

// Music loop points in samples; every row of this game is (0, 0): its music
// loops from the beginning. A game with loop points fills the rows.
constexpr std::array<std::array<int64_t, 2>, 16> kMusicLoops{};

}  // namespace

SpeakerMatch FindSpeaker(std::string_view voiceName) {
  // The static locals are built on the first call only.
  static const std::vector<std::string> a = TableA();
  static const std::vector<std::string> b = TableB();
  SpeakerMatch match;
  for (size_t i = 0; i < a.size(); ++i) {
    if (StartsWithNoCase(voiceName, a[i])) {
      // For example, "gb03" matches row 1 of list A and gives speaker 33.
      match.speaker = kFirstTableASpeaker + static_cast<int>(i);
      match.inTableA = true;
      return match;
    }
  }
  for (size_t i = 0; i < b.size(); ++i) {
    if (StartsWithNoCase(voiceName, b[i])) {
      // For example, "dc12" matches row 6 (after aa, ab, ba, vaa, da, db) and gives speaker 6.
      match.speaker = static_cast<int>(i);
      match.inTableB = true;
      return match;
    }
  }
  return match;
}

LoopPoints MusicLoopPoints(std::string_view oggName) {
  for (size_t row = 0; row < kMusicLoops.size(); ++row) {
    char name[16];
    // Row 0 gives "bgm01.ogg". The size check plus the prefix test make this an exact,
    // case-insensitive name match.
    std::snprintf(name, sizeof name, "bgm%02zu.ogg", row + 1);
    if (oggName.size() != std::string_view(name).size() || !StartsWithNoCase(oggName, name))
      continue;
    const auto& [start, end] = kMusicLoops[row];
    // A row whose end is 0, or not above its start, gives the default pair.
    if (end == 0 || end <= start) return {};
    return {start, end};
  }
  return {};
}

}  // namespace shiori::audio
