#include "res/loose_files.h"

#include "platform/file_lookup.h"
#include "platform/file_reading.h"
#include "platform/text_encoding.h"

namespace shiori {
std::optional<std::string> FindLooseFile(const std::string& root, std::string_view sjisPath) {
  // Convert first: 0x5C inside a double-byte character is not a separator.
  return platform::FindCaseInsensitive(root, platform::SjisToUtf8(sjisPath),
                                       platform::FileKind::kRegularFile);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t cap) {
  return platform::ReadWholeFile(path, cap);
}

}  // namespace shiori
