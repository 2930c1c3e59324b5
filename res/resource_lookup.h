// Where every named resource comes from: a loose file under the game folder
// (which lets a developer replace single resources, and wins while it
// exists) or a member of one of the five archives.
//
//   images         grp/NAME                  GRP.AOS NAME, then NAME as .cmp (unpacked)
//   scripts        txt/STEM.TXT, SCR/STEM.scr  SCR.AOS STEM.SCR
//   bgm, se, cv    bgm|se|cv/NAME.ogg, .wav  BGM.AOS | SE.AOS | CV.AOS, .ogg then .wav
//   ambience       se/NAME.ogg, .wav         SE.AOS (there is no env folder)
//   lip-sync       cv/NAME.cog               CV.AOS while it is open, instead
//
// Names are Shift-JIS as the game states them. Whole resources come back as
// byte vectors; an empty vector means "not found".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "res/arc.h"
#include "res/huffman.h"
#include "res/resource_limits.h"

namespace shiori::platform {
class IMessageBox;
class IWindow;
}  // namespace shiori::platform

namespace shiori {

// The archives, in the order the engine opens them.
enum class ArcKind { kGrp = 0, kScr, kCv, kBgm, kSe };
inline constexpr int kArcKindCount = 5;

enum class SoundKind { kBgm, kSe, kEnv, kCv };

struct SoundLocation {
  enum class Where {
    kNotFound,            // nowhere; the message has been shown
    kLooseFile,           // play `path`
    kArchiveMember,       // play `member` of `archive`
    kArchiveUnavailable,  // a voice whose archive (disc) is not there: skip quietly
  };
  Where where = Where::kNotFound;
  std::string path;
  std::string member;
  CArc* archive = nullptr;
};

struct ScriptFile {
  enum class Source { kNone, kPlainText, kPackedFile, kArchiveMember };
  Source source = Source::kNone;
  std::vector<uint8_t> text;  // plain text; for a damaged packed script, the valid part
  HuffmanStatus status = HuffmanStatus::kOk;
};

// The script used when the one asked for cannot be read.
inline constexpr char kFallbackScript[] = "::START\r\n^ret\r\n::END\r\n";

class ResourceLookup {
 public:
  explicit ResourceLookup(std::string gameDir = {}) : gameDir_(std::move(gameDir)) {}

  void SetGameDir(std::string gameDir) { gameDir_ = std::move(gameDir); }
  const std::string& gameDir() const { return gameDir_; }

  // Opens GRP.AOS and SCR.AOS (in the game folder), CV.AOS at `cvPath` (in
  // block-sized reads when `cvFromDisc`), BGM.AOS and SE.AOS; a missing
  // archive simply finds nothing. CV.AOS is closed again at once (its
  // directory stays) and reopened when a voice is needed.
  void OpenArchives(const std::string& cvPath, bool cvFromDisc);
  CArc& archive(ArcKind kind) { return archives_[static_cast<int>(kind)]; }
  // CV.AOS while it is open, else null.
  CArc* VoiceArchive();
  // Opens CV.AOS again when it is closed; then as VoiceArchive.
  CArc* ReopenVoiceArchive();
  void CloseVoiceArchive() { archive(ArcKind::kCv).Close(); }

  // The loose grp/NAME, else the GRP.AOS member NAME.
  std::vector<uint8_t> ReadGraphicFile(std::string_view name);
  // As ReadGraphicFile, then the GRP.AOS member with the extension replaced
  // by .cmp, unpacked. (A loose .cmp is not looked for.)
  std::vector<uint8_t> LoadGraphicFile(std::string_view name);

  // txt/STEM.TXT as it is, else SCR/STEM.scr, else the SCR.AOS member
  // STEM.SCR, both unpacked. The first that exists is the answer.
  ScriptFile FindScript(std::string_view stem);
  // A data file of the scripts (a gallery's list): the loose file in the
  // script folder (txt, then SCR), else the script archive's member; empty
  // when there is none.
  std::vector<uint8_t> ReadScriptData(std::string_view name);
  // FindScript's text; when the script is missing or damaged, the message
  // saying so (caption "エラー") and the fallback script.
  std::vector<uint8_t> ReadScriptOrFallback(std::string_view stem, platform::IMessageBox& box,
                                            platform::IWindow* owner);

  // Loose .ogg, loose .wav, archive .ogg, archive .wav. Shows "ファイル名の
  // 指定が長すぎます" for a name that had to be cut, and the "サウンドファイル
  // オープンに失敗しました" warning when nothing is found.
  SoundLocation FindSound(SoundKind kind, std::string_view name, platform::IMessageBox& box,
                          platform::IWindow* owner);
  // The lip-sync data `cogName` (formed by MakeSoundNames): from CV.AOS while
  // it is open, else the loose cv/ file. Empty when not found.
  std::vector<uint8_t> ReadLipSync(std::string_view cogName);

  // The largest resource read or unpacked whole (see resource_limits.h).
  size_t maxResourceBytes = kMaxResourceBytes;

 private:
  std::vector<uint8_t> ReadLoose(const std::string& sjisPath);
  bool LooseExists(const std::string& sjisPath, std::string* fsPath);
  std::vector<uint8_t> ReadMember(CArc& arc, std::string_view name) const;

  std::string gameDir_;
  std::array<CArc, kArcKindCount> archives_;
};

}  // namespace shiori
