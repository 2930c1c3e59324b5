/*
 * Tests ResourceLookup against a throw-away game folder. Each fixture test writes archives and
 * loose files first, then calls Open, which points the lookup at the folder and opens its
 * archives. The tests then check what graphic, script, sound and lip-sync requests return, and
 * which messages reach the headless message box. Two stand-alone tests cover how MakeSoundNames
 * shortens sound names, and how FindLooseFile matches paths in any letter case without leaving the
 * root.
 */
#include "res/resource_lookup.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_services.h"
#include "res/loose_files.h"
#include "res/sound_names.h"
#include "tests/res/arc_test_support.h"
#include "tests/res/game_folder.h"

namespace shiori::resource_lookup_test {
namespace {

using res_testing::Bytes;
using res_testing::GameFolder;
using Where = SoundLocation::Where;

// Turns bytes into a string so mismatches print readably. An empty result compares equal to "".
std::string Text(const std::vector<uint8_t>& v) {
  return std::string(v.begin(), v.end());
}

// Members are built in declaration order and destroyed in reverse. The folder therefore exists
// before the lookup is created and is removed only after the lookup has been destroyed.
class LookupTest : public ::testing::Test {
 protected:
  // An empty cvPath means CV.AOS inside the game folder. Tests that expect a voice archive write
  // it before calling this.
  void Open(const std::string& cvPath = "") {
    lookup.SetGameDir(game.root());
    lookup.OpenArchives(cvPath.empty() ? game.Path("CV.AOS") : cvPath, false);
    box.SetEcho(false);
  }

  GameFolder game;
  ResourceLookup lookup;
  platform::headless::HeadlessMessageBox box;
};

TEST_F(LookupTest, LooseGraphicsShadowMembersAndMatchAnyLetterCase) {
  game.WriteArchive("GRP.AOS", {{"bg01.bmp", Bytes("member")}, {"ui.bmp", Bytes("ui member")}});
  game.Write("GRP/Bg01.BMP", "loose");
  game.Write("grp/Sub/Face.bmp", "nested");
  Open();
  // Loops over member-function pointers, so both read paths are checked against the same cases.
  for (auto read : {&ResourceLookup::ReadGraphicFile, &ResourceLookup::LoadGraphicFile}) {
    EXPECT_EQ(Text((lookup.*read)("BG01.bmp")), "loose");
    // Backslashes and upper case in the request still reach the lower-case folder "grp/Sub". The
    // uppercase "GRP" folder holds only Bg01.BMP.
    EXPECT_EQ(Text((lookup.*read)("sub\\FACE.BMP")), "nested");
    EXPECT_EQ(Text((lookup.*read)("UI.bmp")), "ui member");
    EXPECT_EQ(Text((lookup.*read)("none.bmp")), "");
    EXPECT_EQ(Text((lookup.*read)("..\\GRP.AOS")), "");  // never outside grp/
  }
  // Deleting the loose file brings the member back, without reopening anything.
  game.Remove("GRP/Bg01.BMP");
  // Loose files are looked up on every call. Once the loose copy is gone, the archive member
  // answers again.
  EXPECT_EQ(Text(lookup.LoadGraphicFile("bg01.bmp")), "member");
  game.Write("grp/bg01.bmp", "loose again");
  EXPECT_EQ(Text(lookup.ReadGraphicFile("bg01.bmp")), "loose again");
}

TEST_F(LookupTest, ACmpOnlyMemberArrivesUnpackedThroughLoadGraphicFile) {
  // The "BM" prefix and long runs of one byte give a stream that is easy to pack. Halving the
  // packed copy leaves a stream that cannot decode.
  std::string picture = "BM" + std::string(3000, '\x10') + std::string(500, '\xFF');
  std::vector<uint8_t> damaged = HuffmanEncode(Bytes(picture));
  damaged.resize(damaged.size() / 2);
  game.WriteArchive("GRP.AOS",
                    {{"ev01.cmp", HuffmanEncode(Bytes(picture))}, {"broken.cmp", damaged}});
  game.Write("grp/loose.cmp", Text(HuffmanEncode(Bytes("x"))));
  Open();
  // A request for EV01.BMP finds the member ev01.cmp: the extension is replaced by .cmp, the name
  // is matched in any case, and the member is unpacked.
  EXPECT_EQ(Text(lookup.LoadGraphicFile("EV01.BMP")), picture);
  EXPECT_EQ(Text(lookup.LoadGraphicFile("ev01")), picture);  // no extension: .cmp appended
  EXPECT_EQ(Text(lookup.ReadGraphicFile("ev01.bmp")), "");   // only LoadGraphicFile unpacks
  // The .abm extension is also replaced by .cmp. The half-length stream yields nothing at all,
  // because a damaged image is all-or-nothing rather than a partial prefix.
  EXPECT_EQ(Text(lookup.LoadGraphicFile("broken.abm")), "");
  EXPECT_EQ(Text(lookup.LoadGraphicFile("loose.bmp")), "");  // a loose .cmp is not looked for
}

TEST_F(LookupTest, ScriptsComeFromTheFirstSourceThatExists) {
  auto packed = [](std::string_view text) { return HuffmanEncode(Bytes(text)); };
  game.WriteArchive("SCR.AOS", {{"A.SCR", packed("archive A")},
                                {"b.scr", packed("archive B")},
                                {"C.SCR", packed("archive C")}});
  game.Write("txt/A.TXT", "plain A");
  game.Write("scr/a.SCR", Text(packed("loose A")));
  game.Write("SCR/B.scr", Text(packed("loose B")));
  Open();
  struct Case {
    const char* stem;
    ScriptFile::Source source;
    const char* text;
  };
  // Sources are tried in this order: plain text in txt/, then a loose packed file in scr/, then
  // the SCR.AOS member. A has all three and gets the plain text. b has no text file, so the loose
  // SCR/B.scr beats the member. c exists only in the archive. D exists nowhere.
  for (const Case& c : {Case{"A", ScriptFile::Source::kPlainText, "plain A"},
                        Case{"b", ScriptFile::Source::kPackedFile, "loose B"},
                        Case{"c", ScriptFile::Source::kArchiveMember, "archive C"},
                        Case{"D", ScriptFile::Source::kNone, ""}}) {
    ScriptFile s = lookup.FindScript(c.stem);
    EXPECT_EQ(s.source, c.source) << c.stem;
    EXPECT_EQ(Text(s.text), c.text) << c.stem;
  }
  // FindScript itself posts no message, not even for the missing D. Reporting is left to
  // ReadScriptOrFallback.
  EXPECT_TRUE(box.Boxes().empty());
}

TEST_F(LookupTest, AMissingOrDamagedScriptIsReportedAndReplacedByTheFallback) {
  std::vector<uint8_t> damaged = HuffmanEncode(Bytes(std::string(400, 'a') + "::END\r\n"));
  // Dropping the last three bytes truncates the code stream. The file counts as damaged here, even
  // though a script decode would keep its valid leading text.
  damaged.resize(damaged.size() - 3);
  game.Write("SCR/BAD.scr", damaged);
  game.Write("txt/GOOD.TXT", "::START\r\n::END\r\n");
  Open();
  EXPECT_EQ(Text(lookup.ReadScriptOrFallback("GOOD", box, nullptr)), "::START\r\n::END\r\n");
  EXPECT_EQ(Text(lookup.ReadScriptOrFallback("LOST", box, nullptr)), kFallbackScript);
  EXPECT_EQ(Text(lookup.ReadScriptOrFallback("BAD", box, nullptr)), kFallbackScript);
  // A missing script and a damaged one give different messages, in call order. The good script
  // adds nothing.
  EXPECT_EQ(box.Lines(),
            (std::vector<std::string>{"[エラー] 「 LOST 」スクリプトファイルは存在しません。",
                                      "[エラー] 「 BAD 」スクリプトファイルが壊れています。"}));
}

// A name without a dot is cut to 27 bytes before each extension is added, so the result is at most
// 31 bytes. A name with a dot is used as-is for all three fields, cut to 31 bytes. The cut flag
// records any shortening.
TEST(SoundNames, StemsKeep27BytesAndNamesWithADot31) {
  struct Case {
    std::string name;
    std::string ogg, wav, cog;
    bool cut;
  };
  std::string s27(27, 's'), s31 = std::string(27, 'd') + ".ogg";
  // A double-byte character straddling the limit is dropped whole.
  std::string kanji = std::string(26, 'k') + "\x8A\xBF" + "x";
  for (const Case& c : {
           Case{"bgm01", "bgm01.ogg", "bgm01.wav", "bgm01.cog", false},
           Case{s27, s27 + ".ogg", s27 + ".wav", s27 + ".cog", false},
           Case{s27 + "X", s27 + ".ogg", s27 + ".wav", s27 + ".cog", true},
           Case{"se.wav", "se.wav", "se.wav", "se.wav", false},
           Case{s31, s31, s31, s31, false},
           Case{s31 + "x", s31, s31, s31, true},
           Case{kanji, std::string(26, 'k') + ".ogg", std::string(26, 'k') + ".wav",
                std::string(26, 'k') + ".cog", true},
       }) {
    SoundNames n = MakeSoundNames(c.name);
    EXPECT_EQ(n.ogg, c.ogg) << c.name;
    EXPECT_EQ(n.wav, c.wav) << c.name;
    EXPECT_EQ(n.cog, c.cog) << c.name;
    EXPECT_EQ(n.cut, c.cut) << c.name;
  }
}

TEST_F(LookupTest, SoundsAreFoundLooseThenInTheirArchiveOggBeforeWav) {
  std::string long27(27, 'm');
  game.WriteArchive(
      "BGM.AOS",
      {{"bgm01.ogg", Bytes("o")}, {"bgm02.wav", Bytes("w")}, {long27 + ".ogg", Bytes("l")}});
  game.WriteArchive("SE.AOS", {{"rain.ogg", Bytes("r")}, {"door.wav", Bytes("d")}});
  game.WriteArchive("CV.AOS", {{"aa0001.ogg", Bytes("v")}});
  game.Write("bgm/BGM01.wav", "loose wav");
  game.Write("Se/wind.OGG", "loose ogg");
  game.Write("env/storm.ogg", "never looked at");
  game.Write("cv/ab0002.wav", "loose voice");
  Open();
  // The voice archive is closed after Open (see the next test), so it must be reopened before kCv
  // lookups can reach CV.AOS.
  ASSERT_NE(lookup.ReopenVoiceArchive(), nullptr);
  struct Case {
    SoundKind kind;
    std::string name;
    Where where;
    std::string file;  // loose path relative to the game folder, or member
  };
  // kEnv is served by Se/ and SE.AOS, so env/storm.ogg is never found. The member name takes the
  // request's spelling ("DOOR.wav"). bgm01 is not found as kSe, because archives are not shared
  // across kinds.
  for (const Case& c : {
           Case{SoundKind::kBgm, "bgm01", Where::kLooseFile, "bgm/BGM01.wav"},
           Case{SoundKind::kBgm, "bgm02", Where::kArchiveMember, "bgm02.wav"},
           Case{SoundKind::kBgm, long27 + "XYZ", Where::kArchiveMember, long27 + ".ogg"},
           Case{SoundKind::kEnv, "rain", Where::kArchiveMember, "rain.ogg"},
           Case{SoundKind::kEnv, "wind", Where::kLooseFile, "Se/wind.OGG"},
           Case{SoundKind::kEnv, "storm", Where::kNotFound, ""},
           Case{SoundKind::kSe, "DOOR", Where::kArchiveMember, "DOOR.wav"},
           Case{SoundKind::kSe, "door.wav", Where::kArchiveMember, "door.wav"},
           Case{SoundKind::kSe, "bgm01", Where::kNotFound, ""},
           Case{SoundKind::kCv, "aa0001", Where::kArchiveMember, "aa0001.ogg"},
           Case{SoundKind::kCv, "ab0002", Where::kLooseFile, "cv/ab0002.wav"},
       }) {
    SoundLocation at = lookup.FindSound(c.kind, c.name, box, nullptr);
    EXPECT_EQ(at.where, c.where) << c.name;
    if (c.where == Where::kLooseFile) {
      EXPECT_EQ(at.path, game.Path(c.file)) << c.name;
    }
    if (c.where == Where::kArchiveMember) {
      EXPECT_EQ(at.member, c.file) << c.name;
      ASSERT_NE(at.archive, nullptr);
      // Every member written above is one byte long, so a size of 1 shows that at.archive really
      // holds that member.
      EXPECT_EQ(at.archive->SizeOf(at.member), 1) << c.name;
    }
  }
  // Only the over-long name and the two kNotFound cases produce warnings, in lookup order. The
  // long name is still cut to 27 bytes and found.
  EXPECT_EQ(box.Lines(), (std::vector<std::string>{
                             "[警告] ファイル名の指定が長すぎます\\n「 " + long27 + "XYZ 」",
                             "[警告] 「 storm 」　サウンドファイルオープンに失敗しました。",
                             "[警告] 「 bgm01 」　サウンドファイルオープンに失敗しました。"}));
}

TEST_F(LookupTest, TheVoiceArchiveIsClosedAfterStartAndReopenedOnDemand) {
  game.WriteArchive("CV.AOS", {{"aa0001.ogg", Bytes("v")}, {"aa0001.cog", Bytes("archive cog")}});
  game.Write("cv/aa0001.cog", "loose cog");
  Open();
  EXPECT_EQ(lookup.VoiceArchive(), nullptr);
  // Closing the voice archive keeps its directory, so its member count is still 2.
  EXPECT_EQ(lookup.archive(ArcKind::kCv).Count(), 2);  // directory kept while closed
  // Closed: the voice is skipped quietly and the lip-sync comes from the loose file.
  EXPECT_EQ(lookup.FindSound(SoundKind::kCv, "aa0001", box, nullptr).where,
            Where::kArchiveUnavailable);
  EXPECT_EQ(Text(lookup.ReadLipSync("aa0001.cog")), "loose cog");
  ASSERT_NE(lookup.ReopenVoiceArchive(), nullptr);
  EXPECT_EQ(Text(lookup.ReadLipSync("AA0001.COG")), "archive cog");
  // While the archive is open, only its members are read for lip-sync. The missing zz.cog is not
  // looked for among loose files.
  EXPECT_EQ(Text(lookup.ReadLipSync("zz.cog")), "");  // no loose fallback while open
  lookup.CloseVoiceArchive();
  EXPECT_EQ(lookup.VoiceArchive(), nullptr);
  EXPECT_TRUE(box.Boxes().empty());

  // A disc that is not there: nothing opens, voices stay unavailable.
  ResourceLookup noDisc(game.root());
  // The disc path names a folder that does not exist, so reopening the voice archive yields
  // nullptr.
  noDisc.OpenArchives(game.Path("nodisc/CV.AOS"), true);
  EXPECT_EQ(noDisc.ReopenVoiceArchive(), nullptr);
}

TEST(LooseFiles, ComponentsMatchInAnyCaseAndNothingEscapesTheRoot) {
  GameFolder game;
  game.Write("Grp/Sub/Bg.BMP", "x");
  // In the request the character is 0x95 0x5C, and 0x5C is the ASCII backslash. The trail byte
  // must not be taken as a separator when the name is matched against the UTF-8 name on disk.
  game.Write("grp/\xE8\xA1\xA8.bmp", "kanji");  // 表 (0x95 0x5C in Shift-JIS)
  game.Write("outside.txt", "x");
  struct Case {
    std::string path;
    std::string found;  // relative, or empty
  };
  for (const Case& c :
       {Case{"grp\\sub\\bg.bmp", "Grp/Sub/Bg.BMP"}, Case{"GRP/SUB/BG.BMP", "Grp/Sub/Bg.BMP"},
        Case{"grp\\\x95\x5C.bmp", "grp/\xE8\xA1\xA8.bmp"},
        Case{"grp\\sub", ""},  // a folder is not a file
        Case{"grp\\..\\outside.txt", ""}, Case{"/etc/passwd", ""}, Case{"grp\\nothing.bmp", ""}}) {
    std::optional<std::string> at = FindLooseFile(game.root(), c.path);
    // A match returns the full path in the letter case found on disk. A miss compares as "".
    EXPECT_EQ(at.value_or(""), c.found.empty() ? "" : game.Path(c.found)) << c.path;
  }
  // A cap of 0 bytes refuses even this one-byte file.
  EXPECT_EQ(ReadWholeFile(game.Path("outside.txt"), 0), std::nullopt);  // over the cap
}

}  // namespace
}  // namespace shiori::resource_lookup_test
