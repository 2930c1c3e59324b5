#include "save/read_marks.h"

namespace shiori::save {

std::string ReadMarkKey(const ReadPosition& p) {
  std::string key;
  key.reserve(p.currentFile.size() + p.currentSection.size() + p.currentLocalLabel.size() + 2);
  key.append(p.currentFile).append(",").append(p.currentSection).append(",");
  key.append(p.currentLocalLabel);
  return key;
}

void ReadMarks::RecordReadPosition(const ReadPosition& position) {
  std::string key = ReadMarkKey(position);
  if (last_ == kNone || marks_[last_].key != key) {
    auto found = index_.find(key);
    if (found != index_.end()) {
      last_ = found->second;
    } else {
      last_ = marks_.size();
      index_.emplace(key, last_);
      marks_.push_back({std::move(key), position.lineNumber});
    }
  }
  if (marks_[last_].line < position.lineNumber) marks_[last_].line = position.lineNumber;
}

std::optional<int32_t> ReadMarks::LineRead(std::string_view key) const {
  auto found = index_.find(std::string(key));
  if (found == index_.end()) return std::nullopt;
  return marks_[found->second].line;
}

void ReadMarks::Replace(std::vector<ReadMark> marks) {
  marks_ = std::move(marks);
  index_.clear();
  // A key listed twice: the first record is the one found, as in a search
  // from the head of the list; the other is kept so that it is written back.
  for (size_t i = 0; i < marks_.size(); ++i) index_.emplace(marks_[i].key, i);
  last_ = kNone;
}

}  // namespace shiori::save
