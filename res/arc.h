// CArc: one AOS archive with its directory in memory. The engine holds five
// (GRP, SCR, CV, BGM, SE). Lookups answer -1 (or null) for anything missing,
// for a closed archive and for any member the file does not really hold: the
// archive is game data and is never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "res/arc_file.h"
#include "res/arc_format.h"

namespace shiori {

// One directory entry as the directory states it.
struct ArcEntry {
  std::string_view name;  // bytes before the NUL (all 32 when there is none)
  bool nameTerminated = false;
  uint32_t offset = 0;  // from the data base
  uint32_t size = 0;
};

class CArc {
 public:
  using FileOpener = std::function<std::unique_ptr<IArcFile>(const std::string& path)>;

  CArc() = default;
  CArc(const CArc&) = delete;
  CArc& operator=(const CArc&) = delete;
  ~CArc() = default;

  // 1 when the file opened and its header and whole directory were read,
  // else 0 and the archive is left closed and empty. `fromDisc` reads in
  // requests of the file system's block size (a disc mount's sector).
  int Open(const std::string& path, int fromDisc = 0);
  // Opens the stored path again, keeping the directory read at Open.
  int Reopen();
  // Releases the file; the directory stays for a later Reopen. Always 1.
  int Close();
  // Reads `size` bytes at the file position in requests of at most
  // `readChunk` bytes; `size`, or -1 when the file ends or fails first.
  int64_t Read(void* buffer, size_t size);
  int Count() const { return static_cast<int>(directory_.size() / kArcEntrySize); }
  // Index of the member called `name` (ASCII letters in any case), searching
  // from the last member found; -1 when absent or when the archive is closed.
  int Find(std::string_view name);
  // The member's size, or -1 (also for a member that lies outside the file).
  int64_t SizeOf(std::string_view name);
  // Reads the whole member into `buffer` of `capacity` bytes: the size, or -1
  // when missing, outside the file, larger than `capacity`, or unreadable.
  int64_t ReadItem(std::string_view name, void* buffer, size_t capacity);
  // The file positioned at the member's first byte, for a caller that reads
  // it itself (and must not close it); null as for ReadItem.
  IArcFile* Seek(std::string_view name);
  // The file positioned at the first byte of entry `index`; null when the
  // archive is closed or the entry lies outside the file. For tools that
  // walk the directory, where names may repeat.
  IArcFile* SeekEntry(int index);
  // Sets `readChunk` to the block size of the file system holding `path`;
  // that size, or 0 (and nothing changed) when it cannot be asked.
  int SetChunkFromDrive(const std::string& path);

  bool IsOpen() const { return file_ != nullptr; }
  // Directory entry `index` (0 <= index < Count()).
  ArcEntry Entry(int index) const;
  // Whether entry `index` lies wholly inside the file as it is now.
  bool EntryInFile(int index) const;
  uint64_t DataBase() const { return dataBase_; }
  const std::string& path() const { return path_; }

  // Replaces how files are opened (tests, fuzzing, archives in memory).
  void SetFileOpener(FileOpener opener) { opener_ = std::move(opener); }

  int cursor = 0;     // entry found by the last search, -1 after a miss
  int readChunk = 0;  // largest single read request; 0 means 32,768 bytes

 private:
  std::unique_ptr<IArcFile> OpenFile(const std::string& path) const;
  void Forget();

  FileOpener opener_;
  std::unique_ptr<IArcFile> file_;
  std::vector<uint8_t> directory_;
  uint64_t dataBase_ = 0;
  std::string path_;
};

}  // namespace shiori
