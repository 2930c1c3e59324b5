#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/headless/input_script.h"
#include "tests/support/engine_driver.h"

namespace shiori::input_dispatch_test {
namespace {

using testkit::EngineDriver;

// Runs the main loop's body for `frames` passes with scripted input (frames
// counted from the call) and returns the input actions the dispatch took.
struct DispatchRun : EngineDriver {
  DispatchRun() {
    EXPECT_TRUE(Start());
    app.vom->Trace().Enable(true);
    // Let the window's start-up messages (paint, activation) go by first.
    EngineDriver::Play(8, testkit::kPumpPasses);
  }
  std::vector<std::string> Play(const char* script, int frames) {
    InputFromNow(script);
    app.vom->Trace().Clear();
    EngineDriver::Play(frames);
    return Trace();
  }
};

using Lines = std::vector<std::string>;

TEST(InputDispatch, ActsWhenTheKeyGoesUp) {
  struct Case {
    const char* name;
    int textMode;
    const char* script;
    Lines expected;
  };
  const Case cases[] = {
      {"enter advances", 1, "at 5 key Return", {"input: ok-press", "input: ok-release"}},
      {"click advances", 1, "at 5 click 100 100", {"input: ok-press", "input: ok-release"}},
      {"no text mode, no advance", 0, "at 5 key Return", {}},
      {"mode 3, no advance", 3, "at 5 key Return", {}},
      {"cancel", 0, "at 5 key Space", {"input: cancel"}},
      {"right click", 0, "at 5 rclick 10 10", {"input: cancel"}},
      {"up", 0, "at 5 key Keypad 8", {"input: key 4"}},
      {"page down", 0, "at 5 key PageDown", {"input: key 512"}},
      {"left blocks page up", 0, "at 5 key-down Left\nat 6 key PageUp", {}},
      {"right blocks home", 0, "at 5 key-down Right\nat 6 key Home", {}},
      {"shift blocks end", 0, "at 5 key-down Left Shift\nat 6 key End", {}},
      {"z without a message window", 0, "at 5 key Z", {}},
      {"x outside a text wait", 0, "at 5 key X", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DispatchRun run;
    run.app.vom->Flags().textMode = c.textMode;
    EXPECT_EQ(run.Play(c.script, 20), c.expected);
  }
}

TEST(InputDispatch, EnterInsideTheCtrlWaitGoesThroughTheReducedDispatch) {
  DispatchRun run;
  run.app.vom->Flags().textMode = 1;
  run.app.vom->Flags().skipState = kSkipCtrlHeld;
  // Ctrl held from frame 3 to 12; Enter tapped at 6; Shift with Page Up at 8:
  // the reduced dispatch does not test Shift, so Page Up is handled.
  const Lines lines = run.Play(
      "at 3 key-down Left Ctrl\n"
      "at 6 key Return\n"
      "at 8 key-down Left Shift\n"
      "at 8 key PageUp\n"
      "at 11 key-up Left Shift\n"
      "at 12 key-up Left Ctrl\n",
      30);
  EXPECT_EQ(lines, (Lines{"input: key 128", "skip: hold", "input: ok-press", "input: ok-release",
                          "input: key 256"}));
  EXPECT_EQ(run.app.vom->Flags().skipState, 1) << "a skip the Ctrl started returns to allowed";
}

TEST(InputDispatch, CAtATextWaitOpensTheBacklogThroughTheWheel) {
  DispatchRun run;
  run.app.vom->Flags().waitState = kWaitTextClick;
  // The posted wheel step reaches the backlog through the next frame body.
  EXPECT_EQ(run.Play("at 5 key C", 10), (Lines{"input: backlog", "frame: wheel 65536"}));
  EXPECT_EQ(run.app.keyManager->PendingWheel(), 0);
}

TEST(InputDispatch, VTogglesAutoOnlyWhereSkippingIsAllowed) {
  for (int skip : {0, 1}) {
    DispatchRun run;
    run.app.vom->Flags().waitState = kWaitPage;
    run.app.vom->Flags().skipState = skip;
    EXPECT_EQ(run.Play("at 5 key V", 10), skip ? (Lines{"input: auto", "auto: on"}) : Lines{});
  }
}

TEST(InputDispatch, TheFrameKeepsThePointerWhereAHeldClickWasPressed) {
  struct Case {
    uint32_t code;
    int button;
  };
  for (const Case c :
       {Case{KEY_OK, platform::kLeftButton}, Case{KEY_CANCEL, platform::kRightButton}}) {
    SCOPED_TRACE(c.code);
    DispatchRun run;
    auto& input = run.backend.input();
    input.MovePointer({100, 120});
    input.SetButton(c.button, true);
    EXPECT_EQ(run.app.keyManager->IsPressed(c.code), 1);
    input.MovePointer({600, 400});
    run.EngineDriver::Play(1, testkit::kFrameBodies);
    EXPECT_EQ(run.app.vom->FrameLoop().mouseX, 100);
    EXPECT_EQ(run.app.vom->FrameLoop().mouseY, 120);
    // Let go: the pointer follows again.
    input.SetButton(c.button, false);
    EXPECT_EQ(run.app.keyManager->IsPressed(c.code), 0);
    run.EngineDriver::Play(1, testkit::kFrameBodies);
    EXPECT_EQ(run.app.vom->FrameLoop().mouseX, 600);
  }
}

TEST(InputDispatch, TheFramesGoOnWhileAKeyIsHeld) {
  DispatchRun run;
  const uint64_t before = run.app.vom->FrameCounts().frameBodies;
  run.Play("at 2 key-down Space\nat 40 key-up Space", 3);
  // The dispatch of frame 2 waited inside for the release at frame 40.
  EXPECT_GE(run.app.vom->FrameCounts().frameBodies - before, 38u);
}

}  // namespace
}  // namespace shiori::input_dispatch_test