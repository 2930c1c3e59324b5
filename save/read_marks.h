// The read-already store: for every position key (file, section, local
// label) the highest line the player has reached under it. Skipping stops
// at lines beyond it, and read text is coloured by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace shiori::save {

// Where the interpreter stands: the three names of the key and the line.
struct ReadPosition {
  std::string_view currentFile;
  std::string_view currentSection;
  std::string_view currentLocalLabel;
  int32_t lineNumber = 0;
};

// "%s,%s,%s" of the three names (Shift-JIS).
std::string ReadMarkKey(const ReadPosition& position);

struct ReadMark {
  std::string key;
  int32_t line = 0;
  bool operator==(const ReadMark&) const = default;
};

class ReadMarks {
 public:
  // Raises the mark of the position's key to its line, adding the key (in
  // list order, at the end) the first time it is seen. Consecutive calls at
  // one key skip the search.
  void RecordReadPosition(const ReadPosition& position);
  // The highest line read under `key`, if it was ever reached.
  std::optional<int32_t> LineRead(std::string_view key) const;

  const std::vector<ReadMark>& Marks() const { return marks_; }
  // Takes a whole list (as read from the file), forgetting the last key.
  void Replace(std::vector<ReadMark> marks);

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<ReadMark> marks_;
  // Key to its first record, so that a long store is not searched linearly.
  std::unordered_map<std::string, size_t> index_;
  size_t last_ = kNone;
};

}  // namespace shiori::save
