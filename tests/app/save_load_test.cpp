// Quick save and quick load in whole headless runs: the slot files, the
// state brought back and the script going on after the saved line, and
// every refusal leaving the running game and the player's file as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/messages/messages_service_impl.h"
#include "app/script/script_service.h"
#include "save/save_image.h"
#include "script/script_node.h"
#include "tests/support/engine_driver.h"

namespace shiori::save_load_test {
namespace {

namespace fs = std::filesystem;

// By frame 40 the quick slot file101.dat exists, written after %n=5 and before %n=6, so a load
// brings back 5 and playing on gives 6 again.
struct SaveGame {
  testkit::EngineDriver e;
  CVomBase* vom = nullptr;
  SaveGame() {
    e.game.Script("START",
                  "var%n\r\n%n=5\r\nvar$who\r\n$who=\"hero\"\r\n"
                  "float(7)\r\n%n=%n+1\r\nwait(100000)\r\n");
    EXPECT_TRUE(e.Start());
    vom = e.app.vom;
  }
  void Play(int n) { e.Play(n); }
  script::ScriptNode* Var(const char* name) { return e.Variable(name); }
  // A missing variable gives -1, so a lost n fails the equality checks instead of dereferencing
  // null.
  int N() { return Var("n") ? script::NodeInt(*Var("n")) : -1; }
  std::string SlotPath(const char* name) { return e.app.options.saveDir + "/" + name; }
  // Reads the whole file in binary; a file that cannot be opened gives an empty string.
  std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Boxes() { return e.Boxes(); }
};

TEST(QuickSave, WritesTheQuickSlotAndLoadingBringsTheGameBack) {
  SaveGame g;
  g.Play(40);
  ASSERT_EQ(g.N(), 6) << "the script went on after the save";
  EXPECT_TRUE(fs::exists(g.SlotPath("file101.dat")));
  // The companion file101c.dat holds 560 x 315 pixels at 4 bytes each, 705,600 bytes in all.
  EXPECT_EQ(fs::file_size(g.SlotPath("file101c.dat")), 560u * 315u * 4u);

  script::SetNodeInt(*g.Var("n"), 100);
  script::SetNodeString(*g.Var("who"), "someone else");
  // The load asks for confirmation first; the queued OK answers it, and that box is the only one
  // shown.
  g.e.backend.boxes().QueueAnswer(platform::kIdOk);
  ASSERT_EQ(g.vom->savedGames->QuickLoad(), 1);
  ASSERT_EQ(g.Boxes().size(), 1u);
  EXPECT_NE(g.Boxes()[0].find("ロードします。よろしいですか？"), std::string::npos);
  EXPECT_EQ(g.N(), 5) << "the variables as they were saved";
  EXPECT_EQ(script::NodeString(*g.Var("who")), "hero");
  EXPECT_EQ(std::string(g.vom->script->Position()->currentFile), "START");
  // After the half-second cross-fade the game goes on from the line after
  // the save, not from the start.
  g.Play(600);
  EXPECT_EQ(g.N(), 6);
}

TEST(QuickSave, RefusedLoadsLeaveTheGameAndTheFileAlone) {
  struct Case {
    const char* name;
    std::function<void(SaveGame&)> damage;  // done to the saved slot
    int answer;
    const char* box;  // the second box after the confirmation ("" none)
  };
  // Parses the slot, applies one change, rebuilds it and overwrites the file, so each case damages
  // a single field of an otherwise valid save.
  auto rewrite = [](SaveGame& g, const std::function<void(save::SaveImage&)>& change) {
    const std::string bytes = g.Bytes(g.SlotPath("file101.dat"));
    save::SaveImage image;
    ASSERT_EQ(save::ParseSaveImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                   {256, 4096, 4096, 4096, 15}, image),
              save::ParseResult::kOk);
    change(image);
    const std::vector<uint8_t> out = save::BuildSaveImage(image);
    std::ofstream(g.SlotPath("file101.dat"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  };
  const Case cases[] = {
      {"declined", [](SaveGame&) {}, platform::kIdCancel, ""},
      {"cut short", [](SaveGame& g) { fs::resize_file(g.SlotPath("file101.dat"), 300); },
       platform::kIdOk, "ロードに失敗しました。"},
      {"no game in it",
       [](SaveGame& g) {
         // Zeroes the first four bytes in place and keeps the file's length, which the load
         // reports as a slot with nothing saved.
         std::fstream f(g.SlotPath("file101.dat"), std::ios::binary | std::ios::in | std::ios::out);
         f.write("\0\0\0\0", 4);
       },
       platform::kIdOk, "データがセーブされていません。"},
      {"its script is gone",
       [&](SaveGame& g) { rewrite(g, [](save::SaveImage& i) { i.file = "NOSUCH"; }); },
       platform::kIdOk, "ロードできませんでした。"},
      {"more sprites than the game can hold",
       [&](SaveGame& g) {
         rewrite(g, [](save::SaveImage& i) { i.sprites.resize(kMaxSprites + 1); });
       },
       platform::kIdOk, "ロードに失敗しました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveGame g;
    g.Play(40);
    c.damage(g);
    // The bytes are read after the damage, so the later comparison shows that the refused load
    // wrote nothing back to the file.
    const std::string before = g.Bytes(g.SlotPath("file101.dat"));
    // 100 marks the running state: a load that got partway would leave 5 or 6 instead.
    script::SetNodeInt(*g.Var("n"), 100);
    g.e.backend.boxes().QueueAnswer(c.answer);
    EXPECT_EQ(g.vom->savedGames->QuickLoad(), 0);
    const std::vector<std::string> boxes = g.Boxes();
    // The first box is the confirmation; a refusal after it adds exactly one more, and the
    // declined case adds none.
    ASSERT_EQ(boxes.size(), c.box[0] ? 2u : 1u);
    if (c.box[0]) {
      EXPECT_NE(boxes[1].find(c.box), std::string::npos) << boxes[1];
    }
    EXPECT_EQ(g.N(), 100) << "the running game is untouched";
    EXPECT_EQ(g.Bytes(g.SlotPath("file101.dat")), before) << "the player's file stays as it was";
    // Twenty more frames show that nothing resumes from the slot after a refusal.
    g.Play(20);
    EXPECT_EQ(g.N(), 100);
  }
}

TEST(QuickSave, NumbersOutOfRangeInAFileAreNotUsedAsIndexes) {
  SaveGame g;
  g.Play(40);
  const std::string bytes = g.Bytes(g.SlotPath("file101.dat"));
  save::SaveImage image;
  ASSERT_EQ(save::ParseSaveImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                 {256, 4096, 4096, 4096, 15}, image),
            save::ParseResult::kOk);
  // The load still succeeds with these values: the window index comes back as -1 and the weather
  // is off, as the checks below require.
  image.currentWindow = -5;
  image.screen[5] = 1;           // weather falling
  image.screen[6] = 0x7FFFFFFF;  // of no kind there is
  const std::vector<uint8_t> out = save::BuildSaveImage(image);
  std::ofstream(g.SlotPath("file101.dat"), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  g.e.backend.boxes().QueueAnswer(platform::kIdOk);
  ASSERT_EQ(g.vom->savedGames->QuickLoad(), 1);
  EXPECT_EQ(static_cast<MessagesServiceImpl&>(*g.vom->messages).State().currentWindow, -1);
  EXPECT_EQ(g.vom->savedGames->CollectSaveImage().screen[5], 0) << "no weather falling";
  // Playing on runs frames with the loaded state, so any later use of the bad numbers would show
  // up here.
  g.Play(100);
}

TEST(QuickSave, NothingHappensWhileSavingOrLoadingIsNotAllowed) {
  SaveGame g;
  g.Play(40);
  // An older, larger slot file: saving over it leaves none of its bytes.
  const std::string old(200000, 'x');
  std::ofstream(g.SlotPath("file101.dat"), std::ios::binary | std::ios::trunc) << old;
  // A refused save returns 0 and leaves the older file byte for byte.
  g.vom->script->SetSaveAllowed(false);
  EXPECT_EQ(g.vom->savedGames->QuickSave(), 0);
  EXPECT_EQ(g.Bytes(g.SlotPath("file101.dat")), old);
  g.vom->script->SetSaveAllowed(true);
  ASSERT_EQ(g.vom->savedGames->QuickSave(), 1);
  // The file's size matches a freshly built image, so none of the 200,000 old bytes are left past
  // the new end.
  EXPECT_EQ(fs::file_size(g.SlotPath("file101.dat")),
            save::BuildSaveImage(g.vom->savedGames->CollectSaveImage()).size());
  g.vom->script->SetLoadAllowed(false);
  EXPECT_EQ(g.vom->savedGames->QuickLoad(), 0);
  // With loading refused the call returns 0 before any confirmation box appears.
  EXPECT_TRUE(g.Boxes().empty()) << "not even asked";
}

}  // namespace
}  // namespace shiori::save_load_test
