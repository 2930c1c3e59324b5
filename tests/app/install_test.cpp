/*
 * Tests how start-up settles the installation and its folders: reading the setup file,
 * PathHolder's splitting and length limit, registered values from the user store, discs as a
 * fallback, the voice archive, a file-backed user store, the save folder and the display checks.
 * Installed returns the Startup result instead of asserting on it, so each case can seed the
 * store, files, discs or desktop first and then check what start-up chose and which message boxes
 * it showed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/install/setup_file.h"
#include "app/path_holder.h"
#include "app/startup.h"
#include "save/system_file.h"
#include "tests/support/engine_driver.h"

namespace shiori::install_test {
namespace {

namespace fs = std::filesystem;
using testkit::EngineDriver;
using testkit::GameBuilder;

// The tests seed their registered values under this key; the store-unusable case shows that a
// setup file with SubKey=ShioriTest leads to it.
constexpr char kKey[] = "Software\\Ternoq\\ShioriTest";

// Parent folders are created first, and the file is written in binary so the text reaches disk
// byte for byte.
void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(SetupFile, ReadsAValueLikeTheSystemDoes) {
  struct Case {
    const char* text;
    std::optional<std::string> value;
  };
  // Section and key names match regardless of case and surrounding spaces, and quotes around a
  // value are removed; a key before the section, a line commented with ';' or an empty text give
  // no value.
  const Case cases[] = {
      {"[Reg]\r\nSubKey=Game1\r\n", "Game1"},
      {"[other]\nSubKey=no\n[ reg ]\n  subkey =  \"My Game\" \n", "My Game"},
      {"SubKey=outside\n[Reg]\nKey=1\n", std::nullopt},
      {"[Reg]\n; SubKey=commented\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadIniValue(c.text, "Reg", "SubKey"), c.value) << c.text;
  // The fourth argument caps the value's length, so "abcdef" comes back as "abc".
  EXPECT_EQ(ReadIniValue("[Reg]\nSubKey=abcdef\n", "Reg", "SubKey", 3), "abc");
}

// Folder keeps its trailing slash and Ext its dot; AppendFolder goes between the folder and the
// file name, and SetFileName keeps only the last part of a path it is given.
TEST(PathHolder, SplitsAndRejoins) {
  PathHolder p;
  p.Set("/games/demo/shiori.bin");
  EXPECT_EQ(p.Folder(), "/games/demo/");
  EXPECT_EQ(p.FileName(), "shiori.bin");
  EXPECT_EQ(p.Ext(), ".bin");
  EXPECT_EQ(p.AppendFolder("save"), 1);
  EXPECT_EQ(p.Full(), "/games/demo/save/shiori.bin");
  EXPECT_EQ(p.SetFileName("x/y/file.dat"), 1);
  EXPECT_EQ(p.Full(), "/games/demo/save/file.dat");
  EXPECT_EQ(p.SetFileName("noext"), 1);
  EXPECT_EQ(p.FileName(), "noext");
}

TEST(PathHolder, APathPastThePlatformLimitLeavesTheHolderUnchanged) {
  PathHolder p;
  p.Set("/a/file.txt");
  // Up to the limit exactly is fine; one more byte is refused.
  const std::string fits(
      kMaxPathLength - std::string("/a/").size() - 1 - std::string("file.txt").size(), 'x');
  EXPECT_EQ(p.AppendFolder(fits), 1);
  EXPECT_EQ(p.Full().size(), kMaxPathLength);
  const std::string before = p.Full();
  // Any change that would pass the limit returns 0 and leaves the full path and its parts as they
  // were.
  EXPECT_EQ(p.AppendFolder("y"), 0);
  EXPECT_EQ(p.Full(), before);
  EXPECT_EQ(p.Folder() + p.FileName(), before) << "the parts come back from the full path";
  EXPECT_EQ(p.SetFileName("longer-name.txt"), 0);
  EXPECT_EQ(p.Full(), before);
}

struct Installed : EngineDriver {
  int Start() { return Startup(app); }
  CVomBase& vom() { return *app.vom; }
  platform::IUserStore& store() { return backend.userStore(); }
};

TEST(InstallPaths, TheRegisteredValuesDecideTheInstallation) {
  struct Case {
    const char* name;
    std::optional<std::string> path;
    std::optional<uint32_t> instType;
    std::optional<std::string> exe;
    std::string expectedInstall;  // relative to the game folder unless absolute
    int expectedType;
  };
  // InstType 1 gives type 0 while 0 or an unknown 7 gives 1; a Path with or without its slash
  // gives the same folder, and a registered Exe replaces the executable name "shiori" in the
  // install path.
  const Case cases[] = {
      {"nothing registered", {}, {}, {}, "<game>/shiori", 1},
      {"folder", "/opt/game/", {}, {}, "/opt/game/shiori", 1},
      {"folder without a slash", "/opt/game", {}, {}, "/opt/game/shiori", 1},
      {"voices on the disc", {}, 1, {}, "<game>/shiori", 0},
      {"voices installed", {}, 0, {}, "<game>/shiori", 1},
      {"unknown type", {}, 7, {}, "<game>/shiori", 1},
      {"executable", "/opt/game/", {}, "game.exe", "/opt/game/game.exe", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installed e;
    e.app.options.exeName = "shiori";
    if (c.path) e.store().SetString(kKey, "Path", *c.path);
    if (c.instType) e.store().SetNumber(kKey, "InstType", *c.instType);
    if (c.exe) e.store().SetString(kKey, "Exe", *c.exe);
    ASSERT_EQ(e.Start(), 1);
    std::string expected = c.expectedInstall;
    // The prefix test swaps the six characters of "<game>" for the game folder, which is only
    // known once the driver exists.
    if (expected.rfind("<game>", 0) == 0) expected = e.game.path + expected.substr(6);
    EXPECT_EQ(e.vom().install->InstallPath().Full(), expected);
    EXPECT_EQ(e.vom().install->InstallType(), c.expectedType);
    EXPECT_EQ(e.vom().install->RegisteredExe(), c.exe.value_or("shiori"));
    EXPECT_TRUE(e.backend.boxes().Boxes().empty());
  }
}

TEST(InstallPaths, SetupFileProblemsAreShownAndTheGameFolderIsUsed) {
  struct Case {
    const char* name;
    const char* setupText;  // null: no setup file at all
    bool storeFails;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"no setup file", nullptr, false, {"[VOM] 初期化ファイルが開けませんでした。"}},
      {"no key", "[Reg]\n", false, {"[VOM] 初期化ファイルのレジストリ指定で失敗しました。"}},
      {"key 0",
       "[Reg]\nSubKey=0\n",
       false,
       {"[VOM] 初期化ファイルのレジストリ指定で失敗しました。"}},
      {"store unusable", "[Reg]\nSubKey=ShioriTest\n", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installed e;
    // The game folder's own setup file is removed so each case starts with none; the cases with
    // text write their own.
    fs::remove(e.game.path + "/setup.ini");
    if (c.setupText) WriteFile(e.game.path + "/setup.ini", c.setupText);
    if (c.storeFails) {
      // The default store must be the memory store, which can be made to fail opening after a Path
      // has been seeded that must then not be used.
      auto* memory = dynamic_cast<platform::MemoryUserStore*>(&e.store());
      ASSERT_NE(memory, nullptr);
      memory->SetString(kKey, "Path", "/elsewhere/");
      memory->FailOpen(true);
    }
    ASSERT_EQ(e.Start(), 1) << "start-up goes on";
    EXPECT_EQ(e.Boxes(), c.boxes);
    // Whatever goes wrong, the installation falls back to the game folder with type 1.
    EXPECT_EQ(e.vom().install->InstallPath().Full(), e.game.path + "/shiori");
    EXPECT_EQ(e.vom().install->InstallType(), 1);
  }
}

TEST(InstallPaths, ADiscSetupFileIsUsedWhenTheGameFolderHasNone) {
  GameBuilder disc;
  fs::remove(disc.path + "/setup.ini");
  WriteFile(disc.path + "/SETUP.INI", "[Reg]\nSubKey=FromDisc\n");
  Installed e;
  fs::remove(e.game.path + "/setup.ini");
  // The first mount does not exist; the second holds SETUP.INI in capitals, and its key leads to
  // the registered folder without any box.
  e.backend.discs().Set({"/no/such/mount", disc.path});
  e.store().SetString("Software\\Ternoq\\FromDisc", "Path", "/from/disc/");
  ASSERT_EQ(e.Start(), 1);
  EXPECT_EQ(e.vom().install->SetupFilePath(), disc.path + "/SETUP.INI");
  EXPECT_EQ(e.vom().install->InstallPath().Folder(), "/from/disc/");
  EXPECT_TRUE(e.backend.boxes().Boxes().empty());
}

TEST(InstallPaths, TheGameFoldersSetupFileWinsOverADisc) {
  GameBuilder disc;
  WriteFile(disc.path + "/setup.ini", "[Reg]\nSubKey=FromDisc\n");  // replaces the test's own
  Installed e;
  // The disc holds a setup file too, but the game folder's own is the one used.
  e.backend.discs().Set({disc.path});
  ASSERT_EQ(e.Start(), 1);
  EXPECT_EQ(e.vom().install->SetupFilePath(), e.game.path + "/setup.ini");
}

TEST(InstallPaths, TheVoiceArchiveIsInstalledOrOnTheDisc) {
  GameBuilder disc;
  WriteFile(disc.path + "/cv.aos", "");
  struct Case {
    uint32_t instType;
    bool discPresent;
    std::string expected;
  };
  // Type 0 looks for CV.AOS in the game folder, type 1 uses the disc's cv.aos, and type 1 without
  // a disc gives an empty path.
  const Case cases[] = {
      {0, true, "<game>/CV.AOS"},
      {1, true, disc.path + "/cv.aos"},
      {1, false, ""},  // no disc: voices are skipped
  };
  for (const Case& c : cases) {
    Installed e;
    e.store().SetNumber(kKey, "InstType", c.instType);
    if (c.discPresent) e.backend.discs().Set({disc.path});
    ASSERT_EQ(e.Start(), 1);
    std::string expected = c.expected;
    if (expected.rfind("<game>", 0) == 0) expected = e.game.path + expected.substr(6);
    EXPECT_EQ(e.vom().install->VoiceArchivePath(), expected) << c.instType << " " << c.discPresent;
  }
}

TEST(InstallPaths, TheRegistryKeyIsATextFileCreatedWhenMissing) {
  GameBuilder config;
  auto options = EngineDriver::Quiet();
  options.userStoreFolder = config.path;
  {
    // The first engine runs in its own scope so it is gone before the key file it created is
    // edited.
    EngineDriver withFiles(options);
    ASSERT_EQ(Startup(withFiles.app), 1);
  }
  EXPECT_TRUE(fs::exists(config.path + "/Software/Ternoq/ShioriTest.ini"));
  // A person edits it; the engine reads it.
  WriteFile(config.path + "/Software/Ternoq/ShioriTest.ini",
            "# hand-written\nPath = /srv/ゲーム/\nInstType=1\n");
  EngineDriver again(options);
  ASSERT_EQ(Startup(again.app), 1);
  EXPECT_EQ(again.app.vom->install->InstallPath().Folder(), "/srv/ゲーム/");
  EXPECT_EQ(again.app.vom->install->InstallType(), 0);
  platform::FileUserStore store(config.path);
  // A key that climbs out with ".." gets no file.
  EXPECT_EQ(store.KeyFile("Software\\..\\x"), "") << "a key never leaves its folder";
}

TEST(SaveFolder, IsCreatedWithItsPictureFolder) {
  Installed e;
  ASSERT_EQ(e.Start(), 1);
  EXPECT_TRUE(fs::is_directory(e.game.path + "/save"));
  EXPECT_TRUE(e.vom().persistence->EnsureFolder("bmp"));
  // The save folder under the game folder exists after start, and EnsureFolder makes subfolders
  // inside it on request.
  EXPECT_TRUE(fs::is_directory(e.game.path + "/save/bmp"));
}

TEST(SaveFolder, AFolderThatCannotBeMadeIsShown) {
  Installed e;
  // A file where the save folder would go makes creating the folder fail, which is shown in a box
  // with its path while start-up still returns 1.
  WriteFile(e.game.path + "/blocker", "a file where the folder should go");
  e.app.options.saveDir = e.game.path + "/blocker/save";
  ASSERT_EQ(e.Start(), 1) << "saving fails later; start-up goes on";
  ASSERT_GE(e.Boxes().size(), 1u);
  EXPECT_EQ(e.Boxes()[0],
            "[エラー] 指定のフォルダ " + e.game.path + "/blocker/save が作成できません。");
}

TEST(StartupChecks, DisplayRules) {
  struct Case {
    platform::DisplayMode desktop;
    int savedMode;
    int started;
    int mode;
    std::vector<std::string> boxes;
  };
  // On 1920 x 1080 the window mode stays; on 1280 x 1024 a saved window mode becomes mode 1 while
  // a saved 2 is kept; an 8-bit desktop stops start-up with 0 and a box.
  const Case cases[] = {
      {{1920, 1080, 32, 60}, 0, 1, 0, {}},
      {{1280, 1024, 32, 60}, 0, 1, 1, {}},  // the window with its frame would not fit
      {{1280, 1024, 32, 60}, 2, 1, 2, {}},
      {{1920, 1080, 8, 60}, 0, 0, 0, {"[中止] 65536色以上のカラーモードでお楽しみ下さい。"}},
  };
  for (const Case& c : cases) {
    Installed e;
    e.backend.display().SetDesktop(c.desktop);
    // The saved mode comes from the settings file.
    fs::create_directories(e.game.path + "/save");
    SystemSettings saved;
    saved.displayMode = c.savedMode;
    // The settings are written to the save folder before start so that start-up reads the saved
    // mode from them.
    ASSERT_TRUE(save::SaveSystemSettings(
        {e.game.path + "/save", e.backend.files(), e.backend.boxes()}, saved));
    EXPECT_EQ(e.Start(), c.started);
    // Even a stopped start-up has created the vom.
    ASSERT_NE(e.app.vom, nullptr);
    EXPECT_EQ(e.Boxes(), c.boxes);
    if (c.started) {
      EXPECT_EQ(e.vom().persistence->Settings().displayMode, c.mode);
      EXPECT_EQ(e.vom().install->Startup().screenWidth, c.desktop.width);
    }
  }
}

}  // namespace
}  // namespace shiori::install_test
