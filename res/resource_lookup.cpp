/*
 * Finds game resources by name. A loose file under the game folder is tried before the matching
 * AOS archive, and the archives are those opened by OpenArchives. Graphics, scripts, sounds and
 * lip-sync data each have their own folder, archive and fallback. Lookups that fail give an empty
 * vector or a marked result; the script and sound lookups can also show a message through the box
 * they are given.
 */
#include "res/resource_lookup.h"

#include "platform/file_lookup.h"

#include "platform/message_box.h"
#include "res/loose_files.h"
#include "res/resource_limits.h"
#include "res/resource_messages.h"
#include "res/sound_names.h"

namespace shiori {
namespace {

// Replaces everything from the last dot: "bg01.bmp" gives "bg01.cmp". A name with no dot keeps all
// of it and gains ".cmp".
std::string WithCmpExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  return std::string(name.substr(0, dot)) + ".cmp";
}

const char* SoundFolder(SoundKind kind) {
  switch (kind) {
    case SoundKind::kBgm:
      return "bgm";
    case SoundKind::kCv:
      return "cv";
    case SoundKind::kSe:
    case SoundKind::kEnv:  // ambience shares the effects' folder and archive
      return "se";
  }
  // Reached only for a value outside the listed kinds.
  return "se";
}

ArcKind SoundArchive(SoundKind kind) {
  switch (kind) {
    case SoundKind::kBgm:
      return ArcKind::kBgm;
    case SoundKind::kCv:
      return ArcKind::kCv;
    case SoundKind::kSe:
    case SoundKind::kEnv:
      return ArcKind::kSe;
  }
  // Reached only for a value outside the listed kinds.
  return ArcKind::kSe;
}

}  // namespace

void ResourceLookup::OpenArchives(const std::string& cvPath, bool cvFromDisc) {
  // Archive names, like every game file, match ignoring case (grp.aos).
  auto open = [this](ArcKind kind, const char* name) {
    const auto path = platform::FindCaseInsensitive(gameDir_, name);
    // An archive not found under any letter case is still opened at its literal upper-case path.
    archive(kind).Open(path ? *path : gameDir_ + "/" + name);
  };
  open(ArcKind::kGrp, "GRP.AOS");
  open(ArcKind::kScr, "SCR.AOS");
  // The voice archive is opened only when a path is given; the second argument is 1 or 0 from
  // `cvFromDisc`.
  if (!cvPath.empty()) archive(ArcKind::kCv).Open(cvPath, cvFromDisc ? 1 : 0);
  open(ArcKind::kBgm, "BGM.AOS");
  open(ArcKind::kSe, "SE.AOS");
  // The voice archive is left closed here; ReopenVoiceArchive opens it again when it is needed.
  archive(ArcKind::kCv).Close();
}

CArc* ResourceLookup::VoiceArchive() {
  CArc& cv = archive(ArcKind::kCv);
  return cv.IsOpen() ? &cv : nullptr;
}

CArc* ResourceLookup::ReopenVoiceArchive() {
  CArc& cv = archive(ArcKind::kCv);
  // Only a closed archive is reopened, and the result is null if it still is not open.
  if (!cv.IsOpen()) cv.Reopen();
  return VoiceArchive();
}

std::vector<uint8_t> ResourceLookup::ReadLoose(const std::string& sjisPath) {
  std::optional<std::string> path = FindLooseFile(gameDir_, sjisPath);
  if (!path) return {};
  // A missing, unreadable or over-cap file all give an empty vector, as does an empty file.
  return ReadWholeFile(*path, maxResourceBytes).value_or(std::vector<uint8_t>{});
}

bool ResourceLookup::LooseExists(const std::string& sjisPath, std::string* fsPath) {
  std::optional<std::string> path = FindLooseFile(gameDir_, sjisPath);
  if (path && fsPath) *fsPath = *path;
  return path.has_value();
}

// A member that is absent (negative size), empty or over the cap gives an empty vector, as does a
// short read.
std::vector<uint8_t> ResourceLookup::ReadMember(CArc& arc, std::string_view name) const {
  int64_t size = arc.SizeOf(name);
  if (size <= 0 || static_cast<uint64_t>(size) > maxResourceBytes) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (arc.ReadItem(name, bytes.data(), bytes.size()) != size) return {};
  return bytes;
}

std::vector<uint8_t> ResourceLookup::ReadGraphicFile(std::string_view name) {
  // An existing loose file is the answer even when it cannot be read: it
  // shadows the member, as on the game's original file system.
  std::string loose = "grp\\" + std::string(name);
  if (LooseExists(loose, nullptr)) return ReadLoose(loose);
  return ReadMember(archive(ArcKind::kGrp), name);
}

// The loose file is tried first, then the member under its own name, then the same stem with a
// ".cmp" extension, Huffman-decoded. A member of zero bytes counts as missing and falls through to
// the packed one.
std::vector<uint8_t> ResourceLookup::LoadGraphicFile(std::string_view name) {
  std::string loose = "grp\\" + std::string(name);
  if (LooseExists(loose, nullptr)) return ReadLoose(loose);
  CArc& grp = archive(ArcKind::kGrp);
  std::vector<uint8_t> bytes = ReadMember(grp, name);
  if (!bytes.empty()) return bytes;
  std::vector<uint8_t> packed = ReadMember(grp, WithCmpExtension(name));
  if (packed.empty()) return {};
  std::vector<uint8_t> unpacked;
  // Here any decode fault, truncation included, gives nothing.
  if (HuffmanDecode(packed, unpacked, maxResourceBytes).status != HuffmanStatus::kOk) return {};
  return unpacked;
}

// Searched in order: plain text txt\stem.TXT, a loose packed SCR\stem.scr, then member stem.SCR of
// the script archive. When none exists, the source stays kNone.
ScriptFile ResourceLookup::FindScript(std::string_view stem) {
  ScriptFile script;
  std::string plain = "txt\\" + std::string(stem) + ".TXT";
  if (LooseExists(plain, nullptr)) {
    script.source = ScriptFile::Source::kPlainText;
    script.text = ReadLoose(plain);
    return script;
  }
  std::vector<uint8_t> packed;
  std::string loosePacked = "SCR\\" + std::string(stem) + ".scr";
  if (LooseExists(loosePacked, nullptr)) {
    script.source = ScriptFile::Source::kPackedFile;
    packed = ReadLoose(loosePacked);
  } else {
    CArc& scr = archive(ArcKind::kScr);
    std::string member = std::string(stem) + ".SCR";
    // A negative size means the member is absent, so nothing is read.
    if (scr.SizeOf(member) < 0) return script;
    script.source = ScriptFile::Source::kArchiveMember;
    packed = ReadMember(scr, member);
  }
  // On truncation the text keeps the bytes decoded before the fault, and the status records the
  // fault.
  HuffmanResult result = HuffmanDecode(packed, script.text, maxResourceBytes);
  script.status = result.status;
  return script;
}

std::vector<uint8_t> ResourceLookup::ReadScriptOrFallback(std::string_view stem,
                                                          platform::IMessageBox& box,
                                                          platform::IWindow* owner) {
  ScriptFile script = FindScript(stem);
  // Only a script that was found and decoded whole is returned; anything else gets a message and
  // the fallback script.
  if (script.source != ScriptFile::Source::kNone && script.status == HuffmanStatus::kOk) {
    return std::move(script.text);
  }
  const char* text =
      script.source == ScriptFile::Source::kNone ? res::kMsgScriptMissing : res::kMsgScriptDamaged;
  box.Show(owner, res::FormatWithName(text, stem), res::kCaptionError, platform::kMbOk);
  std::string_view fallback = kFallbackScript;
  return std::vector<uint8_t>(fallback.begin(), fallback.end());
}

SoundLocation ResourceLookup::FindSound(SoundKind kind, std::string_view name,
                                        platform::IMessageBox& box, platform::IWindow* owner) {
  SoundNames names = MakeSoundNames(name);
  // A cut name is warned about but still searched for.
  if (names.cut) {
    box.Show(owner, res::FormatWithName(res::kMsgSoundNameTooLong, name), res::kCaptionWarning,
             platform::kMbOk);
  }
  SoundLocation found;
  std::string folder = std::string(SoundFolder(kind)) + "\\";
  // In the sound's folder the .ogg name is tried before the .wav name.
  for (const std::string* file : {&names.ogg, &names.wav}) {
    if (LooseExists(folder + *file, &found.path)) {
      found.where = SoundLocation::Where::kLooseFile;
      return found;
    }
  }
  CArc& arc = archive(SoundArchive(kind));
  // A closed voice archive gives kArchiveUnavailable with no message; the other archives are
  // searched even when closed.
  if (kind == SoundKind::kCv && !arc.IsOpen()) {
    found.where = SoundLocation::Where::kArchiveUnavailable;
    return found;
  }
  for (const std::string* file : {&names.ogg, &names.wav}) {
    if (arc.SizeOf(*file) >= 0) {
      found.where = SoundLocation::Where::kArchiveMember;
      found.member = *file;
      found.archive = &arc;
      return found;
    }
  }
  // When the two names differ, the last four characters of the .ogg name are dropped: "op01.ogg"
  // and "op01.wav" show as "op01".
  std::string shown = names.ogg.substr(0, names.ogg.size() - (names.ogg == names.wav ? 0 : 4));
  box.Show(owner, res::FormatWithName(res::kMsgSoundOpenFailed, shown), res::kCaptionWarning,
           platform::kMbOk);
  // Not found: `where` keeps its default value.
  return found;
}

std::vector<uint8_t> ResourceLookup::ReadScriptData(std::string_view name) {
  for (const char* folder : {"txt\\", "SCR\\"}) {
    const std::string loose = folder + std::string(name);
    if (LooseExists(loose, nullptr)) return ReadLoose(loose);
  }
  CArc& scr = archive(ArcKind::kScr);
  if (scr.SizeOf(std::string(name)) < 0) return {};
  return ReadMember(scr, std::string(name));
}

std::vector<uint8_t> ResourceLookup::ReadLipSync(std::string_view cogName) {
  if (CArc* cv = VoiceArchive()) return ReadMember(*cv, cogName);
  return ReadLoose("cv\\" + std::string(cogName));
}

}  // namespace shiori
