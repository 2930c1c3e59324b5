/*
 * Finds a picture by name, first as loose files under the game's grp folder and then as members of
 * the grp archive, and loads it. Find tries each name from PictureFileNames in order and reports
 * the picture as found, missing or unreadable. LoadGraphic unpacks .cmp files, decodes the result
 * into the record and stores the found name. LoadPlainImage returns the raw bytes instead. Both
 * show a message box on failure. ReadGrpAbm reads one .abm file the same way but shows no message.
 */
#include "gfx/load_graphic.h"

#include "gfx/image_messages.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "res/huffman.h"
#include "res/loose_files.h"

namespace shiori {
namespace {

struct Search {
  enum class Outcome { kFound, kMissing, kUnreadable };
  Outcome outcome = Outcome::kMissing;
  FoundGraphic file;
  std::string path;  // the loose file that could not be read
};

bool IsCmp(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view ext = name.substr(name.size() - 4);
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  return ext[0] == '.' && lower(ext[1]) == 'c' && lower(ext[2]) == 'm' && lower(ext[3]) == 'p';
}

Search Find(std::string_view name, bool withCmp, ResourceLookup& lookup) {
  Search search;
  const std::vector<std::string> candidates = PictureFileNames(name, withCmp);
  for (const std::string& candidate : candidates) {
    // Every loose candidate is tried before the archive, so a loose .bmp wins over an archived
    // .abm of the same name.
    std::optional<std::string> path = FindLooseFile(lookup.gameDir(), "grp\\" + candidate);
    if (!path) continue;
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(*path, lookup.maxResourceBytes);
    // A loose file that exists but cannot be read ends the search without falling back to the
    // archive, and its path goes into the message.
    if (!bytes) {
      search.outcome = Search::Outcome::kUnreadable;
      search.path = *path;
      return search;
    }
    search.outcome = Search::Outcome::kFound;
    search.file = {candidate, std::move(*bytes)};
    return search;
  }
  CArc& grp = lookup.archive(ArcKind::kGrp);
  for (const std::string& candidate : candidates) {
    const int64_t size = grp.SizeOf(candidate);
    if (size < 0) continue;
    // A member that is there but cannot be read is as good as missing: the
    // search ends with it, as the original did.
    if (static_cast<uint64_t>(size) > lookup.maxResourceBytes) return search;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (grp.ReadItem(candidate, bytes.data(), bytes.size()) != size) return search;
    search.outcome = Search::Outcome::kFound;
    search.file = {candidate, std::move(bytes)};
    return search;
  }
  return search;
}

void ShowFailure(const Search& search, std::string_view name, platform::IMessageBox& box,
                 platform::IWindow* owner) {
  if (search.outcome == Search::Outcome::kUnreadable) {
    box.Show(owner, std::string(gfx::kMsgBadGraphic) + platform::Utf8ToSjis(search.path),
             gfx::kCaptionFileReadError, platform::kMbOk);
  } else {
    box.Show(owner, std::string(gfx::kMsgBadGraphic) + std::string(name),
             gfx::kCaptionFileOpenError, platform::kMbOk);
  }
}

}  // namespace

std::vector<std::string> PictureFileNames(std::string_view name, bool withCmp) {
  // A name containing any dot is taken to carry its own extension and is tried alone; otherwise
  // .abm comes first, then .bmp, then .cmp when asked for.
  if (name.find('.') != std::string_view::npos) return {std::string(name)};
  std::vector<std::string> out = {std::string(name) + ".abm", std::string(name) + ".bmp"};
  if (withCmp) out.push_back(std::string(name) + ".cmp");
  return out;
}

void StoreRecordName(GraphicRecord& record, std::string_view name) {
  size_t keep = 0;
  while (keep < name.size()) {
    const auto c = static_cast<uint8_t>(name[keep]);
    // Bytes 0x81-0x9F and 0xE0-0xFC lead two-byte Shift-JIS characters, and the cut never splits
    // one. At most 31 bytes are kept so a 0 always ends the name. With 30 bytes kept and a
    // two-byte character next, 32 exceeds 31, so the name stops at 30.
    const size_t step = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
    if (keep + step > record.name.size() - 1 || keep + step > name.size()) break;
    keep += step;
  }
  record.name.fill(0);
  name.copy(record.name.data(), keep);
}

int LoadGraphic(GraphicRecord& record, std::string_view name, const GraphicLoadOptions& options,
                ResourceLookup& lookup, platform::IMessageBox& box, platform::IWindow* owner) {
  Search search = Find(name, true, lookup);
  if (search.outcome == Search::Outcome::kFound && IsCmp(search.file.name)) {
    std::vector<uint8_t> unpacked;
    HuffmanResult r = HuffmanDecode(search.file.bytes, unpacked, lookup.maxResourceBytes);
    // A packed file that does not unpack whole is no picture.
    if (r.status != HuffmanStatus::kOk) unpacked.clear();
    search.file.bytes = std::move(unpacked);
  }
  // A missing file and a failed decode take the same path. ShowFailure picks the read-error
  // caption only for an unreadable loose file; otherwise it shows the open-error caption with the
  // requested name.
  if (search.outcome != Search::Outcome::kFound ||
      !DecodeGraphic(record, search.file.bytes, options)) {
    ShowFailure(search, name, box, owner);
    return 0;
  }
  // The name stored is the candidate that was found, extension included, not the name asked for.
  StoreRecordName(record, search.file.name);
  return 1;
}

std::optional<FoundGraphic> LoadPlainImage(std::string_view name, ResourceLookup& lookup,
                                           platform::IMessageBox& box, platform::IWindow* owner) {
  Search search = Find(name, false, lookup);
  if (search.outcome != Search::Outcome::kFound) {
    ShowFailure(search, name, box, owner);
    return std::nullopt;
  }
  return std::move(search.file);
}

std::vector<uint8_t> ReadGrpAbm(std::string_view name, ResourceLookup& lookup) {
  const std::string file = std::string(name) + ".abm";
  std::optional<std::string> path = FindLooseFile(lookup.gameDir(), "grp\\" + file);
  // A loose file that cannot be read gives an empty vector rather than a try in the archive.
  if (path) return ReadWholeFile(*path, lookup.maxResourceBytes).value_or(std::vector<uint8_t>{});
  CArc& grp = lookup.archive(ArcKind::kGrp);
  const int64_t size = grp.SizeOf(file);
  // Unlike Find, this treats a zero-size archive member as missing.
  if (size <= 0 || static_cast<uint64_t>(size) > lookup.maxResourceBytes) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (grp.ReadItem(file, bytes.data(), bytes.size()) != size) return {};
  return bytes;
}

}  // namespace shiori
