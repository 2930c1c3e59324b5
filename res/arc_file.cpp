/*
 * Serves reads from an archive held in memory: a byte vector plus a cursor that may sit at or past
 * the end, where reads give nothing.
 */
#include "res/arc_file.h"

#include <algorithm>
#include <cstring>

namespace shiori {

int64_t MemoryArcFile::Read(void* buffer, size_t size) {
  // At or past the end, including after SetPosition beyond Size(), nothing is copied and 0 is
  // returned.
  if (position_ >= bytes_.size()) return 0;
  // Clamps the copy to what is left, so a read that would cross the end returns fewer bytes than
  // asked.
  size_t n = std::min<uint64_t>(size, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return static_cast<int64_t>(n);
}

// Any position is accepted and never fails; Read copes with one past the end.
bool MemoryArcFile::SetPosition(uint64_t position) {
  position_ = position;
  return true;
}

}  // namespace shiori
