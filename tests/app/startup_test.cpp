/*
 * Whole start-ups on the headless backend: each case builds an EngineDriver, arranges the backend
 * (injected faults, failing devices, timer resolution, game files) and calls Startup, EntryPoint,
 * MainLoop, FinalTeardown or the engine's Teardown, then inspects what the app and the backend
 * hold. Startup returns 1 on success and 0 on a failed step, and EntryPoint returns 0 both for a
 * failed step and for a second copy. The PersistentFiles cases run several starts over one
 * GameBuilder folder, so the files one start writes under save/ are what the next start reads.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/frame_loop.h"
#include "app/script/script_service.h"
#include "app/window.h"
#include "input/key_manager.h"
#include "res/arc_writer.h"
#include "save/read_marks_file.h"
#include "save/system_file.h"
#include "tests/support/engine_driver.h"

namespace shiori::startup_test {
namespace {

using testkit::EngineDriver;

TEST(Startup, BuildsTheShellAndShowsTheWindowWithTheHookChain) {
  EngineDriver e;
  // Startup alone is called here, so the window and the engine stay up for the checks below.
  ASSERT_EQ(Startup(e.app), 1);
  auto& window = e.backend.window();
  EXPECT_TRUE(window.Exists());
  EXPECT_TRUE(window.IsVisible());
  EXPECT_TRUE(window.IsActive());
  EXPECT_EQ(window.ClientWidth(), 1280);
  EXPECT_EQ(window.ClientHeight(), 720);
  EXPECT_EQ(window.TitleUtf8(), "Shiori");
  EXPECT_EQ(window.Style(), 0x82CB0000u);
  EXPECT_FALSE(window.Topmost());
  EXPECT_EQ(e.app.state, APP_ACTIVE);
  // Three hooks are expected in the window's chain after a normal start.
  EXPECT_EQ(e.app.window->Hooks().Count(), 3u);
  EXPECT_EQ(e.app.keyManager->AreaWidth(), 1280);
  EXPECT_TRUE(e.backend.boxes().Boxes().empty());
  // The wheel reaches the key manager, the last hook of the chain.
  e.app.window->Deliver(platform::kWmMouseWheel, platform::MakeWParam(0, 120), 0);
  // The key manager holds the wheel message's wParam as an int, unchanged, so the expected value
  // is the same MakeWParam(0, 120).
  EXPECT_EQ(e.app.keyManager->PendingWheel(), static_cast<int>(platform::MakeWParam(0, 120)));
}

TEST(Startup, OpensTheGamesArchivesAndFindsItsResources) {
  EngineDriver e;
  const auto archive = BuildArchive({{"BG01.BMP", {'B', 'M', 1, 2}}});
  // The archive is written as a loose file in the game folder before Startup, which must find and
  // open it by its name.
  std::ofstream(e.game.path + "/grp.aos", std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()),
             static_cast<std::streamsize>(archive.size()));
  ASSERT_EQ(Startup(e.app), 1);
  EXPECT_TRUE(e.app.vom->Resources().archive(ArcKind::kGrp).IsOpen());
  // No scr archive exists, and start-up still returns 1 with that archive closed.
  EXPECT_FALSE(e.app.vom->Resources().archive(ArcKind::kScr).IsOpen());
  // The member is stored as BG01.BMP and found as bg01.bmp, so the lookup does not depend on case.
  EXPECT_EQ(e.app.vom->Resources().LoadGraphicFile("bg01.bmp"),
            (std::vector<uint8_t>{'B', 'M', 1, 2}));
}

TEST(Startup, ASecondCopyEndsSilentlyUntilTheFirstHasGone) {
  EngineDriver first;
  ASSERT_EQ(Startup(first.app), 1);
  {
    EngineDriver second;
    // While the first app is up, EntryPoint of a second returns 0 without a window, engine or
    // message box.
    EXPECT_EQ(EntryPoint(second.app), 0);
    EXPECT_EQ(second.app.window, nullptr) << "nothing was made";
    EXPECT_FALSE(second.backend.window().Exists());
    EXPECT_TRUE(second.backend.boxes().Boxes().empty()) << "no message";
  }
  // Once the first has gone through FinalTeardown, a third start succeeds again.
  FinalTeardown(first.app);
  EngineDriver third;
  EXPECT_EQ(Startup(third.app), 1);
}

TEST(Startup, ChoosesTheClockFromTheTimerResolution) {
  struct Case {
    uint32_t minPeriod;
    int coarse;
    int begins;
  };
  // Periods of 1 and 9 give the fine clock and one Begin call; 10 and 16 give the coarse clock and
  // no Begin call.
  for (const Case c : {Case{1, 0, 1}, Case{9, 0, 1}, Case{10, 1, 0}, Case{16, 1, 0}}) {
    auto options = EngineDriver::Quiet();
    options.minTimerPeriod = c.minPeriod;
    EngineDriver e(options);
    ASSERT_EQ(Startup(e.app), 1);
    EXPECT_EQ(e.app.coarseTimer, c.coarse) << c.minPeriod;
    EXPECT_EQ(e.backend.clock().BeginCalls(), c.begins);
    FinalTeardown(e.app);
    EXPECT_EQ(e.backend.clock().EndCalls(), c.begins) << "the period is given back only if taken";
  }
}

TEST(Startup, AProcessorCheckOutOfRangeIsReportedAndStartUpGoesOn) {
  EngineDriver e;
  // The processor check fails, yet Startup still returns 1, with one box and processorFlags[1]
  // left at 0.
  e.backend.faults().Fail("startup.cpuid");
  ASSERT_EQ(Startup(e.app), 1);
  EXPECT_EQ(e.Boxes(), std::vector<std::string>{"[VOM] CPUID調査に失敗しました。"});
  EXPECT_EQ(e.app.processorFlags[1], 0);
}

// Every failing step shows its own message, start-up returns 0, the main
// loop never runs and the final teardown frees what was made.
TEST(Startup, EachFailedStepReportsAndTearsDown) {
  using Backend = platform::headless::HeadlessBackend;
  struct Case {
    const char* name;
    std::function<void(Backend&)> arrange;
    const char* message;
    bool ownedByWindow;
    // Set only for the key manager's three input failures, whose own box comes before the
    // engine's.
    const char* deviceMessage = nullptr;  // the key manager's own box, shown first
  };
  // Turns a fault point name into an arrange step that makes that point fail.
  auto fault = [](const char* point) { return [point](Backend& b) { b.faults().Fail(point); }; };
  // The steps run from the window object to the engine's work buffer; every case from the display
  // object on has its box owned by the window.
  const Case cases[] = {
      {"window object", fault("startup.window-object"), "Window Class の作成に失敗しました", false},
      {"window class", [](Backend& b) { b.window().FailCreateWith(1); },
       "ウィンドウの作成に失敗しました。", false},
      {"window", [](Backend& b) { b.window().FailCreateWith(2); },
       "ウィンドウの作成に失敗しました。", false},
      {"display object", fault("startup.display-device"), "DirectDrawクラスの作成に失敗しました。",
       true},
      {"display", [](Backend& b) { b.display().FailOpen(true); },
       "DirectDrawクラスの初期化に失敗しました。", true},
      {"keys object", fault("startup.key-manager"), "キーマネージャークラスの作成に失敗しました。",
       true},
      {"input system", [](Backend& b) { b.input().FailOpen(platform::kInputNoSystem); },
       "キーマネージャークラスの初期化に失敗しました。", true,
       "[CKeyManagerクラス] Direct Input Class の作成に失敗しました。"},
      {"keyboard", [](Backend& b) { b.input().FailOpen(platform::kInputNoKeyboard); },
       "キーマネージャークラスの初期化に失敗しました。", true,
       "[CKeyManagerクラス] キーボードデバイスの作成に失敗しました。"},
      {"mouse", [](Backend& b) { b.input().FailOpen(platform::kInputNoMouse); },
       "キーマネージャークラスの初期化に失敗しました。", true,
       "[CKeyManagerクラス] マウスデバイスの作成に失敗しました。"},
      {"lip sync", fault("startup.lip-sync"), "キャラ識別チェッククラスの作成に失敗しました。",
       true},
      {"draw rect", fault("startup.draw-rect"), "DrawRectクラスの作成に失敗しました。", true},
      {"engine", fault("startup.vom"), "VOMクラスの作成に失敗しました。", true},
      {"work buffer", fault("engine.work-buffer"),
       "各モードのセカンダリサーフェース生成に失敗しました", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh driver for each case, so one case's faults never reach the next.
    EngineDriver e;
    c.arrange(e.backend);
    EXPECT_EQ(EntryPoint(e.app), 0);
    auto boxes = e.backend.boxes().Boxes();
    if (c.deviceMessage) {
      ASSERT_FALSE(boxes.empty());
      // The driver's Boxes() gives the texts, while boxes holds the full records; the device box
      // is removed before the single engine box is checked.
      EXPECT_EQ(e.Boxes()[0], c.deviceMessage);
      boxes.erase(boxes.begin());
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].captionUtf8, "VOM");
    EXPECT_EQ(boxes[0].textUtf8, c.message);
    // The box is owned only once the window exists, so the window cases show an unowned box.
    EXPECT_EQ(boxes[0].owned, c.ownedByWindow);
    EXPECT_EQ(e.app.state, APP_NONE) << "the main loop must not have run";
    EXPECT_EQ(e.app.window, nullptr);
    EXPECT_EQ(e.app.vom, nullptr);
    EXPECT_EQ(e.app.keyManager, nullptr);
    EXPECT_EQ(e.app.drawRect, nullptr);
    EXPECT_FALSE(e.backend.window().Exists());
    EXPECT_FALSE(e.backend.display().IsOpen());
    EXPECT_FALSE(e.backend.input().IsOpen());
    // Every Begin on the clock was matched by an End, whichever step failed.
    EXPECT_EQ(e.backend.clock().EndCalls(), e.backend.clock().BeginCalls());
  }
}

TEST(Startup, AFailedWorkBufferRunsTheEngineTeardownBeforeReturning) {
  EngineDriver e;
  e.backend.faults().Fail("engine.work-buffer");
  // Startup is called without EntryPoint, so the engine object is still there after the failure
  // and its state can be checked.
  EXPECT_EQ(Startup(e.app), 0);
  ASSERT_NE(e.app.vom, nullptr);
  EXPECT_EQ(e.app.vom->Display().Display(), nullptr) << "screens are released by the teardown";
}

TEST(Startup, AMissingScreenIsReportedAndTheEngineRunsOn) {
  EngineDriver e;
  e.backend.faults().Fail("screen.create");
  ASSERT_EQ(Startup(e.app), 1);
  // Four boxes are shown for the missing screen, the library's error first, and Startup still
  // returns 1.
  EXPECT_EQ(e.Boxes().size(), 4u);
  EXPECT_EQ(e.Boxes()[0], "[vsライブラリエラー] VirtualScreen生成エラー");
  e.app.vom->Display().Repaint();  // drawing to a missing screen does nothing
  // Repaint presented nothing, since there is no screen to present.
  EXPECT_EQ(e.backend.window().PresentCount(), 0);
}

}  // namespace
}  // namespace shiori::startup_test
namespace shiori::startup_test {
namespace {

TEST(PersistentFiles, TheSettingsOutliveARunAndBadFilesAreKeptAside) {
  testkit::GameBuilder game;
  // Each run gets its own backend and app but shares game's folder; it returns textSpeed as
  // start-up loaded it, read before change runs, together with the box lines.
  auto run = [&](std::function<void(CVomBase&)> change) {
    platform::headless::HeadlessBackend backend(testkit::EngineDriver::Quiet());
    CAppBase app(backend.platform(), game.Options());
    // Three frames, so MainLoop returns on its own and FinalTeardown writes the files.
    app.options.frameLimit = 3;
    EXPECT_EQ(Startup(app), 1);
    const int speed = app.vom->persistence->Settings().textSpeed;
    if (change) change(*app.vom);
    MainLoop(*app.vom);
    FinalTeardown(app);
    return std::pair(speed, backend.boxes().Lines());
  };
  // First start: defaults, and the files appear at shutdown.
  auto [first, boxes] = run([](CVomBase& v) { v.persistence->Settings().textSpeed = 5; });
  // 3 is the default text speed, seen when no settings file exists yet.
  EXPECT_EQ(first, 3);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(std::filesystem::file_size(game.path + "/save/system.dat"), 1292u);
  EXPECT_TRUE(std::filesystem::exists(game.path + "/save/readal.dat"));
  // The next start reads what the last one wrote.
  EXPECT_EQ(run(nullptr).first, 5);
  // A damaged settings file: shown, the defaults used, the file kept aside.
  std::ofstream(game.path + "/save/system.dat", std::ios::binary | std::ios::trunc) << "short";
  auto [third, damaged] = run(nullptr);
  EXPECT_EQ(third, 3);
  ASSERT_EQ(damaged.size(), 1u);
  // The damaged file is kept beside the save folder's files as system.dat.bad, and one box reports
  // it.
  EXPECT_TRUE(std::filesystem::exists(game.path + "/save/system.dat.bad"));
}

TEST(PersistentFiles, ShutdownRecordsTheCurrentPositionWithTheReadMarks) {
  testkit::EngineDriver e;
  // wait(100000) holds the script at S2 of CH01 for the whole 20 frames, so the position is
  // stable.
  e.game.ScriptFile("CH01", "::START\r\n::S2\r\nvar%a\r\nwait(100000)\r\n::END\r\n");
  e.game.Script("START", "^gsb(CH01.S2)\r\n");
  ASSERT_EQ(Startup(e.app), 1);
  e.Play(20, testkit::kFrameBodies);
  const std::optional<save::ReadPosition> here = e.app.vom->script->Position();
  ASSERT_TRUE(here);
  ASSERT_EQ(here->currentFile, "CH01");
  ASSERT_EQ(here->currentSection, "S2");
  const save::ReadMark expected{save::ReadMarkKey(*here), here->lineNumber};
  // Only the shutdown can write the mark now: what the run recorded is gone.
  e.app.vom->persistence->ReadMarks() = save::ReadMarks{};
  e.app.vom->Teardown();  // the engine's shutdown
  std::ifstream in(e.game.path + "/save/readal.dat", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<save::ReadMark> marks;
  // ParseReadMarksFile returns an empty string when the file parses.
  ASSERT_EQ(save::ParseReadMarksFile(bytes, marks), "");
  EXPECT_NE(std::find(marks.begin(), marks.end(), expected), marks.end());
}

TEST(PersistentFiles, TheMenusContentVariantToggleIsKeptInTheSettings) {
  testkit::EngineDriver e;
  ASSERT_EQ(Startup(e.app), 1);
  // The content variant is 1 at start.
  ASSERT_EQ(e.app.vom->persistence->Settings().contentVariant, 1);
  // This menu command turns the frame loop's content variant to 0, and Teardown then writes it to
  // system.dat.
  e.app.vom->shell->OnMenuCommand(33003);
  EXPECT_EQ(e.app.vom->FrameLoop().contentVariant, 0);
  e.app.vom->Teardown();
  SystemSettings saved;
  std::ifstream in(e.game.path + "/save/system.dat", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(save::ParseSystemFile(bytes, saved), "");
  EXPECT_EQ(saved.contentVariant, 0) << "the next start comes up as it was left";
}

}  // namespace
}  // namespace shiori::startup_test
