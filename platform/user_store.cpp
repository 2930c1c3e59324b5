/*
 * Keeps per-user keys of named string and number values, either as text files under a root folder
 * (FileUserStore) or in a nested map in memory (MemoryUserStore). The file store turns a key into
 * a path with KeyFile, parses the whole file into a map with Read, and rewrites the whole file
 * with Write. Every setter reads the current values, changes one, and writes them all back.
 * Shift-JIS names and values become UTF-8 on the way to disk and come back as Shift-JIS, while the
 * memory store keeps the bytes as given.
 */
#include "platform/user_store.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ascii.h"
#include "platform/text_encoding.h"

namespace shiori::platform {
namespace fs = std::filesystem;

namespace {

// Decimal, or hexadecimal after "0x"/"0X": "0x1F" gives 31, while "12a", "", "0x" and anything
// above the uint32_t range give nullopt.
std::optional<uint32_t> ParseNumber(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// An environment variable that is set but empty counts as unset; with neither set, the folder is
// relative to the working directory.
std::string FileUserStore::DefaultRoot() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/shiori/registry";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.config/shiori/registry";
  return ".shiori-registry";
}

FileUserStore::FileUserStore(std::string root) : root_(std::move(root)) {}

// Both '\' and '/' separate parts, and empty parts are dropped: "Software\Maker\Game" gives
// root_/Software/Maker/Game.ini. Any "." or ".." part rejects the whole key.
std::string FileUserStore::KeyFile(std::string_view sjisKey) const {
  std::string path = root_;
  std::string utf8 = SjisToUtf8(sjisKey);
  size_t start = 0;
  // Using "<=" lets the text after the last separator be visited as a part.
  while (start <= utf8.size()) {
    size_t end = utf8.find_first_of("\\/", start);
    if (end == std::string::npos) end = utf8.size();
    const std::string part = utf8.substr(start, end - start);
    if (part == "." || part == "..") return {};
    if (!part.empty()) path += "/" + part;
    start = end + 1;
  }
  // A key that is empty or made only of separators would name the root itself, so it gets no file.
  return path == root_ ? std::string() : path + ".ini";
}

std::optional<FileUserStore::Values> FileUserStore::Read(std::string_view sjisKey) const {
  const std::string file = KeyFile(sjisKey);
  if (file.empty()) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Values values;
  std::string line;
  // Blank lines, '#' or ';' comments and lines without '=' are skipped. A value may itself hold
  // '=', and a repeated name keeps its last value.
  while (std::getline(in, line)) {
    std::string_view l = TrimSpaces(line);
    if (l.empty() || l.front() == '#' || l.front() == ';') continue;
    const size_t eq = l.find('=');
    if (eq == std::string_view::npos) continue;
    values[std::string(TrimSpaces(l.substr(0, eq)))] = std::string(TrimSpaces(l.substr(eq + 1)));
  }
  return values;
}

bool FileUserStore::Write(std::string_view sjisKey, const Values& values) const {
  const std::string file = KeyFile(sjisKey);
  if (file.empty()) return false;
  std::error_code ec;
  // The error is ignored here; a missing folder shows up as the temporary file failing to open.
  fs::create_directories(fs::path(file).parent_path(), ec);
  const std::string temp = file + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // The key goes first as a comment line, which Read skips.
    out << "# " << SjisToUtf8(sjisKey) << "\n";
    for (const auto& [name, value] : values) out << name << "=" << value << "\n";
    out.flush();
    if (!out) return false;
  }
  // The key file is replaced only after the temporary file was fully written, so a failed write
  // leaves the old contents.
  fs::rename(temp, file, ec);
  return !ec;
}

bool FileUserStore::OpenOrCreate(std::string_view sjisKey) {
  // An existing key is left untouched; otherwise a file holding only the header line is written.
  if (Read(sjisKey)) return true;
  return Write(sjisKey, {});
}

std::optional<std::string> FileUserStore::GetString(std::string_view sjisKey,
                                                    std::string_view name) {
  auto values = Read(sjisKey);
  if (!values) return std::nullopt;
  auto it = values->find(SjisToUtf8(name));
  if (it == values->end()) return std::nullopt;
  // Characters without a code page 932 form come back as '?'.
  return Utf8ToSjis(it->second);
}

std::optional<uint32_t> FileUserStore::GetNumber(std::string_view sjisKey, std::string_view name) {
  auto values = Read(sjisKey);
  if (!values) return std::nullopt;
  auto it = values->find(SjisToUtf8(name));
  if (it == values->end()) return std::nullopt;
  return ParseNumber(it->second);
}

bool FileUserStore::SetString(std::string_view sjisKey, std::string_view name,
                              std::string_view sjisValue) {
  // A missing key starts from an empty set, so setting a value also creates the key.
  Values values = Read(sjisKey).value_or(Values{});
  values[SjisToUtf8(name)] = SjisToUtf8(sjisValue);
  return Write(sjisKey, values);
}

bool FileUserStore::SetNumber(std::string_view sjisKey, std::string_view name, uint32_t value) {
  Values values = Read(sjisKey).value_or(Values{});
  values[SjisToUtf8(name)] = std::to_string(value);
  return Write(sjisKey, values);
}

bool MemoryUserStore::OpenOrCreate(std::string_view sjisKey) {
  if (failOpen_) return false;
  // operator[] adds an empty value map only when the key is new.
  keys_[std::string(sjisKey)];
  return true;
}

std::optional<std::string> MemoryUserStore::GetString(std::string_view sjisKey,
                                                      std::string_view name) {
  auto key = keys_.find(std::string(sjisKey));
  if (key == keys_.end()) return std::nullopt;
  auto it = key->second.find(std::string(name));
  if (it == key->second.end()) return std::nullopt;
  return it->second;
}

std::optional<uint32_t> MemoryUserStore::GetNumber(std::string_view sjisKey,
                                                   std::string_view name) {
  auto text = GetString(sjisKey, name);
  return text ? ParseNumber(*text) : std::nullopt;
}

bool MemoryUserStore::SetString(std::string_view sjisKey, std::string_view name,
                                std::string_view sjisValue) {
  // Never fails and ignores FailOpen, which only affects OpenOrCreate.
  keys_[std::string(sjisKey)][std::string(name)] = std::string(sjisValue);
  return true;
}

bool MemoryUserStore::SetNumber(std::string_view sjisKey, std::string_view name, uint32_t value) {
  return SetString(sjisKey, name, std::to_string(value));
}

}  // namespace shiori::platform
