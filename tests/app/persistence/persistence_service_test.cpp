// The persistence service's contract: what it saves comes back in the next
// run, the script's position counts as read, and a slot that cannot be
// written stops the save there with one message.
#include <gtest/gtest.h>

#include "app/path_holder.h"
#include "app/persistence/persistence_service.h"
#include "app/trace.h"
#include "tests/save/save_test_support.h"

namespace shiori::persistence_service_test {
namespace {

using save::testkit::SaveDir;

struct EngineRun {
  EngineRun(SaveDir& dir, std::string folder,
            std::optional<save::ReadPosition> position = std::nullopt)
      : saveDir(std::move(folder)),
        service(MakePersistenceService({dir.files(), dir.box(), trace, saveDir, exePath,
                                        [] { return nullptr; }, [position] { return position; }, {}})) {
  }
  TraceLog trace;
  PathHolder exePath;
  std::string saveDir;
  std::unique_ptr<PersistenceService> service;
};

TEST(PersistenceService, WhatOneRunSavesTheNextRunLoads) {
  SaveDir dir;
  {
    EngineRun first(dir, dir.path());
    first.service->Settings().textSpeed = 3;
    first.service->Settings().fontSize = 24;
    first.service->Globals() = {save::GlobalVariable::Int("seen", 7)};
    first.service->ReadMarks().RecordReadPosition({"START", "", "", 5});
    first.service->SaveSettings();
    first.service->SaveGlobals();
    first.service->SaveReadMarks();
  }
  EngineRun next(dir, dir.path());
  int textSize = 0;
  next.service->LoadSettings(textSize);
  next.service->LoadGlobals();
  next.service->LoadReadMarks();
  EXPECT_EQ(next.service->Settings().textSpeed, 3);
  EXPECT_EQ(textSize, 24);
  EXPECT_EQ(next.service->Globals(), save::GlobalList{save::GlobalVariable::Int("seen", 7)});
  EXPECT_EQ(next.service->ReadMarks().LineRead(save::ReadMarkKey({"START", "", "", 5})), 5);
  EXPECT_TRUE(dir.Boxes().empty());
}

TEST(PersistenceService, TheScriptsPositionIsSavedAsRead) {
  SaveDir dir;
  const save::ReadPosition here{"START", "SCENE1", "", 12};
  EngineRun(dir, dir.path(), here).service->SaveReadMarks();
  EngineRun next(dir, dir.path());
  next.service->LoadReadMarks();
  EXPECT_EQ(next.service->ReadMarks().LineRead(save::ReadMarkKey(here)), 12);
}

TEST(PersistenceService, ASlotThatCannotBeWrittenStopsTheSaveWithItsMessage) {
  SaveDir dir;
  // A file where the save folder should be: nothing can be written there.
  dir.Write("blocked", {1});
  EngineRun run(dir, dir.Path("blocked"));
  const std::vector<uint8_t> image(64, 0);
  EXPECT_FALSE(run.service->WriteGame(1, image, {}));
  // Neither the globals nor the read marks were tried after it.
  EXPECT_EQ(dir.Boxes(), std::vector<std::string>{"[確認] セーブに失敗しました。"});
}

}  // namespace
}  // namespace shiori::persistence_service_test