#include "res/arc.h"

#include <algorithm>
#include <cstring>

#include "res/arc_format.h"
#include "res/sjis_name.h"

namespace shiori {
namespace {

constexpr size_t kDefaultReadChunk = 32768;

// Cheap first test of the search: the first two bytes equal, or differing by
// 32 (an ASCII case difference). Every real match passes it: for an empty
// name only the first byte (the NUL) is compared, as whatever follows an
// empty entry's NUL is not part of its name.
inline bool MayMatch(const uint8_t* entryName, uint8_t first, uint8_t second) {
  auto close = [](uint8_t a, uint8_t b) {
    return a == b || static_cast<uint8_t>(a - b) == 32 || static_cast<uint8_t>(b - a) == 32;
  };
  return close(entryName[0], first) && (first == 0 || close(entryName[1], second));
}

}  // namespace

std::unique_ptr<IArcFile> CArc::OpenFile(const std::string& path) const {
  return opener_ ? opener_(path) : platform::OpenReadableFile(path);
}

void CArc::Forget() {
  file_.reset();
  directory_.clear();
  directory_.shrink_to_fit();
  dataBase_ = 0;
  path_.clear();
}

int CArc::Open(const std::string& path, int fromDisc) {
  Forget();
  if (fromDisc == 1) SetChunkFromDrive(path);
  file_ = OpenFile(path);
  if (!file_) return 0;

  uint8_t header[kArcHeaderSize] = {};
  if (!file_->SetPosition(0) ||
      Read(header, sizeof header) != static_cast<int64_t>(sizeof header)) {
    Forget();
    return 0;
  }
  uint32_t directorySize = ReadLe32(header + kArcDirectorySizeOffset);
  // The directory must fit in the file before anything is allocated for it.
  uint64_t fileSize = file_->Size();
  if (fileSize < kArcHeaderSize || directorySize > fileSize - kArcHeaderSize) {
    Forget();
    return 0;
  }
  directory_.resize(directorySize);
  if (directorySize > 0 && Read(directory_.data(), directorySize) != directorySize) {
    Forget();
    return 0;
  }
  // A trailing partial entry is not an entry.
  directory_.resize(directorySize / kArcEntrySize * kArcEntrySize);
  dataBase_ = ReadLe32(header + kArcDataBaseOffset);
  path_ = path;
  cursor = 0;
  return 1;
}

int CArc::Reopen() {
  Close();
  if (path_.empty()) return 0;
  file_ = OpenFile(path_);
  return file_ ? 1 : 0;
}

int CArc::Close() {
  file_.reset();
  return 1;
}

int64_t CArc::Read(void* buffer, size_t size) {
  if (!file_) return -1;
  size_t chunk = readChunk > 0 ? static_cast<size_t>(readChunk) : kDefaultReadChunk;
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < size) {
    int64_t n = file_->Read(out + done, std::min(chunk, size - done));
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(size);
}

ArcEntry CArc::Entry(int index) const {
  const uint8_t* e = directory_.data() + static_cast<size_t>(index) * kArcEntrySize;
  const char* name = reinterpret_cast<const char*>(e);
  size_t length = strnlen(name, kArcNameField);
  return ArcEntry{std::string_view(name, length), length < kArcNameField,
                  ReadLe32(e + kArcEntryOffsetField), ReadLe32(e + kArcEntrySizeField)};
}

bool CArc::EntryInFile(int index) const {
  if (!file_ || index < 0 || index >= Count()) return false;
  ArcEntry e = Entry(index);
  // 64-bit arithmetic: neither the sum nor the end can wrap.
  uint64_t start = dataBase_ + e.offset;
  return start + e.size <= file_->Size();
}

int CArc::Find(std::string_view name) {
  // A search of a closed archive is a failed one: the next search after
  // Reopen starts at entry 0.
  if (!file_) {
    cursor = -1;
    return -1;
  }
  int count = Count();
  // A name longer than 31 bytes, or one with a NUL inside, matches no entry.
  if (name.size() > kArcMaxNameLength || name.find('\0') != std::string_view::npos) {
    cursor = -1;
    return -1;
  }
  uint8_t first = name.size() > 0 ? static_cast<uint8_t>(name[0]) : 0;
  uint8_t second = name.size() > 1 ? static_cast<uint8_t>(name[1]) : 0;
  int start = (cursor >= 0 && cursor < count) ? cursor : 0;
  // From the last hit to the end, then from the beginning up to it: members
  // asked for in directory order are found at once, and the first match
  // from the cursor wins when names repeat.
  for (int n = 0; n < count; ++n) {
    int i = start + n;
    if (i >= count) i -= count;
    const uint8_t* e = directory_.data() + static_cast<size_t>(i) * kArcEntrySize;
    if (!MayMatch(e, first, second)) continue;
    const char* entryName = reinterpret_cast<const char*>(e);
    size_t length = strnlen(entryName, kArcNameField);
    if (length == kArcNameField) continue;  // no NUL: not a valid name
    if (SjisNamesEqualIgnoringCase(std::string_view(entryName, length), name)) {
      cursor = i;
      return i;
    }
  }
  cursor = -1;
  return -1;
}

IArcFile* CArc::SeekEntry(int index) {
  if (!EntryInFile(index) || !file_->SetPosition(dataBase_ + Entry(index).offset)) return nullptr;
  return file_.get();
}

int64_t CArc::SizeOf(std::string_view name) {
  int index = Find(name);
  if (index < 0 || !EntryInFile(index)) return -1;
  return Entry(index).size;
}

int64_t CArc::ReadItem(std::string_view name, void* buffer, size_t capacity) {
  int index = Find(name);
  if (index < 0) return -1;
  uint32_t size = Entry(index).size;
  if (size > capacity || !SeekEntry(index)) return -1;
  return Read(buffer, size);
}

IArcFile* CArc::Seek(std::string_view name) {
  int index = Find(name);
  return index < 0 ? nullptr : SeekEntry(index);
}

int CArc::SetChunkFromDrive(const std::string& path) {
  int block = platform::FileSystemBlockSize(path);
  if (block <= 0) return 0;
  readChunk = block;
  return block;
}

}  // namespace shiori
