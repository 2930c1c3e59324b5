/*
 * Tests the frame loop: how FrameBody alternates script steps, repeats a step on runAgain and
 * stops on a title request or closing, runs its tick every 33 ms and hands on the mouse wheel. It
 * also tests how Pump takes one message and sleeps by activation, how window hooks see typed text,
 * how closing asks for confirmation, and whole headless runs through MainLoop and EntryPoint. The
 * headless backend's clock, window and message-box queue let the tests move time, post messages
 * and answer questions.
 */
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "app/window.h"
#include "input/key_manager.h"
#include "platform/messages.h"
#include "platform/png_file.h"
#include "platform/win_hook.h"
#include "tests/support/engine_driver.h"
#include "tests/support/script_stand_in.h"

namespace shiori::frame_loop_test {
namespace {

using namespace platform;
using testkit::EngineDriver;

struct StartedEngine : EngineDriver {
  StartedEngine() { EXPECT_TRUE(Start()); }
};

TEST(FrameBody, TheScriptStepsOnEverySecondFrame) {
  StartedEngine e;
  int steps = 0;
  e.vom().script = std::make_unique<testkit::ScriptStandIn>([&] { ++steps; });
  // Six bodies give three steps: stepToggle lets the script step on every other body.
  for (int i = 0; i < 6; ++i) e.vom().FrameBody();
  EXPECT_EQ(steps, 3);
}

TEST(FrameBody, RunAgainRepeatsTheStepWithinTheFrame) {
  struct Case {
    const char* name;
    int requestsAgain;                    // steps that set runAgain
    std::function<void(CVomBase&)> also;  // what the step does besides
    int expectedSteps;
  };
  // Four runAgain requests give five steps, the first plus four repeats; a title request, closing
  // or destruction during the first step stops the repetition after one step.
  const Case cases[] = {
      {"no repeat", 0, nullptr, 1},
      {"repeats until clear", 4, nullptr, 5},
      {"back to title cuts it", 4, [](CVomBase& v) { v.FrameLoop().titleRequested = 1; }, 1},
      {"closing cuts it", 4, [](CVomBase& v) { v.App().state = APP_CLOSING; }, 1},
      {"destroyed cuts it", 4, [](CVomBase& v) { v.App().state = APP_DESTROYED; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartedEngine e;
    int steps = 0;
    CVomBase& v = e.vom();
    v.script = std::make_unique<testkit::ScriptStandIn>([&] {
      // Each step runs inside the frame and sees runAgain cleared, so a repeat happens only when
      // the step itself asks for one again.
      EXPECT_EQ(v.FrameLoop().inFrame, 1);
      EXPECT_EQ(v.Flags().runAgain, 0) << "cleared before every step";
      if (steps++ < c.requestsAgain) v.Flags().runAgain = 1;
      if (c.also) c.also(v);
    });
    // Forcing stepToggle to 1 makes this body a stepping one, whatever the earlier bodies left.
    e.vom().Flags().stepToggle = 1;
    e.vom().FrameBody();
    EXPECT_EQ(steps, c.expectedSteps);
    // The body clears the title request, inFrame and runAgain before returning, even in the cases
    // that cut the repetition.
    EXPECT_EQ(e.vom().FrameLoop().titleRequested, 0);
    EXPECT_EQ(e.vom().Flags().runAgain, 0);
    EXPECT_EQ(e.vom().FrameLoop().inFrame, 0);
  }
}

TEST(FrameBody, TheTickRunsWhen33MillisecondsHavePassed) {
  StartedEngine e;
  auto& clock = e.backend.clock();
  const uint64_t before = e.vom().FrameCounts().frameTicks;
  // The tick baseline is set to the current clock, so the counted time starts at this loop.
  e.vom().FrameLoop().lastTick = clock.TickCount();
  for (uint32_t step : {10u, 10u, 12u, 1u, 32u, 1u}) {
    clock.Advance(step);
    e.vom().Flags().stepToggle = 1;
    e.vom().FrameBody();
  }
  // Ticks after 33 ms (10+10+12+1) and again 33 ms later (32+1).
  EXPECT_EQ(e.vom().FrameCounts().frameTicks - before, 2u);
}

TEST(FrameBody, HandsAPendingWheelToTheBacklogAndClearsIt) {
  StartedEngine e;
  // A wheel message is only stored by the key manager; the frame body then passes it on and sets
  // it back to zero.
  e.app.window->Deliver(kWmMouseWheel, MakeWParam(0, 120), 0);
  ASSERT_NE(e.app.keyManager->PendingWheel(), 0);
  e.vom().FrameBody();
  EXPECT_EQ(e.app.keyManager->PendingWheel(), 0);
}

TEST(MessagePump, TakesOneMessageAndSleepsByActivation) {
  StartedEngine e;
  auto& clock = e.backend.clock();
  auto& window = e.backend.window();
  Message m;
  // Draining the start-up messages leaves only the two wheel messages in the queue.
  while (window.PeekMessage(m)) {
  }
  window.PostMessage(kWmMouseWheel, 1, 0);
  window.PostMessage(kWmMouseWheel, 2, 0);
  uint64_t slept = clock.SleptTotal();
  EXPECT_EQ(e.vom().Pump(), 1);
  // The second pump's value is 2, not 1 + 2, so each pump handles just one wheel message.
  EXPECT_EQ(e.app.keyManager->PendingWheel(), 1) << "one message per pump";
  EXPECT_EQ(clock.SleptTotal() - slept, 1u) << "active: 1 ms";

  // A pump that comes more than 33 ms after the previous one does not sleep.
  clock.Advance(40);
  slept = clock.SleptTotal();
  e.vom().Pump();
  EXPECT_EQ(e.app.keyManager->PendingWheel(), 2);
  EXPECT_EQ(clock.SleptTotal() - slept, 0u);

  // Deactivation reaches the handler through the next pump, which sets the state to APP_INACTIVE
  // and uses the longer 30 ms sleep.
  window.Deactivate();
  slept = clock.SleptTotal();
  e.vom().Pump();
  EXPECT_EQ(clock.SleptTotal() - slept, 30u) << "inactive: 30 ms";
  EXPECT_EQ(e.app.state, APP_INACTIVE);
}

// What a text field would see: the key and text messages, with the text
// read through lParam while the message is delivered.
struct TypingHook : IWinHook {
  std::vector<std::string> seen;
  // Text and composition messages carry a C string in lParam that is read during delivery, so it
  // is copied into seen at once; every message is passed on with 0.
  intptr_t OnMessage(IWindow*, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    if (message == kWmTextInput || message == kWmTextEditing) {
      seen.push_back((message == kWmTextInput ? "text " : "compose ") + std::to_string(wParam) +
                     " [" + reinterpret_cast<const char*>(lParam) + "]");
    } else if (message == kWmKeyDown || message == kWmSysKeyDown) {
      seen.push_back((message == kWmKeyDown ? "key " : "syskey ") + std::to_string(wParam));
    }
    return 0;
  }
};

TEST(MessagePump, ScriptedTypingReachesTheHooksWithItsText) {
  StartedEngine e;
  // Passing the start-up messages first means the hook sees only the scripted input.
  e.Play(8, testkit::kPumpPasses);  // the window's start-up messages
  TypingHook hook;
  e.app.window->Hooks().Add(&hook);

  // Editing keys become key messages only while text input is on.
  const char* script =
      "at 1 key Backspace\n"
      "at 2 type a  b # c\n"
      "at 3 compose かな\n"
      "at 4 compose\n"
      "at 5 key Left\n"
      "at 5 key Tab\n"
      "at 5 key Z\n"
      "at 6 key-down Left Alt\n"
      "at 7 key Return\n"
      "at 8 key-up Left Alt\n";
  e.InputFromNow(script);
  e.Play(12, testkit::kPumpPasses);
  // With text input off, Backspace, Left, Tab and Z give no key messages, but typed text keeps its
  // double space and '#', and Alt with Return still gives the system key 13.
  EXPECT_EQ(hook.seen, (std::vector<std::string>{"text 0 [a  b # c]", "compose 2 [かな]",
                                                 "compose 0 []", "syskey 13"}));

  hook.seen.clear();
  // With text input on, the editing keys appear as key 8, 37 and 9 in script order; Z still gives
  // none.
  e.app.platform.window->EnableTextInput(true);
  e.InputFromNow(script);
  e.Play(12, testkit::kPumpPasses);
  EXPECT_EQ(hook.seen, (std::vector<std::string>{"key 8", "text 0 [a  b # c]", "compose 2 [かな]",
                                                 "compose 0 []", "key 37", "key 9", "syskey 13"}));
  // The hook is a local declared after the driver and is destroyed first, so it is removed from
  // the window before that.
  e.app.window->Hooks().Remove(&hook);
}

TEST(ExitConfirmation, AsksAndClosesOnlyOnYes) {
  StartedEngine e;
  auto& boxes = e.backend.boxes();
  // The answer is queued before the close so the box gets it when it asks; Cancel makes the close
  // return 1 and leaves the window, state and quit flag untouched.
  boxes.QueueAnswer(kIdCancel);
  EXPECT_EQ(e.app.window->Deliver(kWmClose, 0, 0), 1);
  ASSERT_EQ(boxes.Lines(), std::vector<std::string>{"[確認] 終了してもよろしいですか？"});
  // The low four bits of the box flags hold the button set, which must be OK and Cancel.
  EXPECT_EQ(boxes.Boxes()[0].flags & 0xF, kMbOkCancel);
  EXPECT_TRUE(e.backend.window().Exists());
  EXPECT_EQ(e.app.state, APP_ACTIVE);
  EXPECT_EQ(e.vom().FrameLoop().quitRequested, 0);

  boxes.QueueAnswer(kIdOk);
  EXPECT_EQ(e.app.window->Deliver(kWmClose, 0, 0), 0);
  EXPECT_FALSE(e.backend.window().Exists());
  EXPECT_EQ(e.app.state, APP_DESTROYED);
  EXPECT_EQ(e.vom().Pump(), 0);
}

TEST(ExitConfirmation, TheExitMenuCommandGoesThroughTheSameQuestion) {
  StartedEngine e;
  e.backend.boxes().QueueAnswer(kIdOk);
  e.app.window->Deliver(kWmCommand, 113, 0);
  // The confirmation is asked once; with the queued OK the run reaches destruction within the pump
  // passes.
  e.Play(10000, testkit::kPumpPasses);
  EXPECT_EQ(e.Boxes().size(), 1u);
  EXPECT_EQ(e.app.state, APP_DESTROYED);
}

TEST(HeadlessRun, RunsTheFramesClosesInOrderAndLeavesABlackScreen) {
  EngineDriver e;
  // A frame limit of 100 gives 100 bodies and, with the alternating step, 50 script steps, and a
  // counted run closes without asking.
  e.app.options.frameLimit = 100;
  const std::string shot = ::testing::TempDir() + "/shiori-frame-loop.png";
  e.app.options.screenshotPath = shot;
  ASSERT_EQ(Startup(e.app), 1);
  MainLoop(*e.app.vom);
  EXPECT_EQ(e.app.vom->FrameCounts().frameBodies, 100u);
  EXPECT_EQ(e.app.vom->FrameCounts().scriptSteps, 50u);
  EXPECT_EQ(e.app.state, APP_DESTROYED);
  EXPECT_TRUE(e.backend.boxes().Boxes().empty()) << "no confirmation for a counted run";
  // The first paint showed the whole black screen.
  EXPECT_GE(e.backend.window().PresentCount(), 1);
  // The window shows only black after the first paint, and the screenshot is 1280 x 720 with zero
  // colour and opaque alpha in every pixel.
  for (uint8_t byte : e.backend.window().Pixels()) ASSERT_EQ(byte, 0);
  PngImage image;
  ASSERT_TRUE(ReadPng(shot, image));
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    ASSERT_EQ(image.pixels[i] | image.pixels[i + 1] | image.pixels[i + 2], 0);
    ASSERT_EQ(image.pixels[i + 3], 255);
  }
  std::remove(shot.c_str());
}

TEST(HeadlessRun, RunsAreReproducible) {
  // EntryPoint runs the whole program on the headless clock, so the tick count and the record of
  // sleeps depend only on the input script.
  auto run = [] {
    EngineDriver e;
    e.app.options.frameLimit = 250;
    e.backend.player().Load(
        platform::headless::ParseInputScript("at 40 deactivate\nat 200 activate\n").events);
    EntryPoint(e.app);
    return std::pair(e.backend.clock().TickCount(), e.backend.clock().Sleeps());
  };
  const auto first = run();
  EXPECT_EQ(run(), first);
  // 250 pumps of 1 ms each, 160 of them inactive at 30 ms.
  EXPECT_GE(first.first, 90u + 160u * 30u);
}

}  // namespace
}  // namespace shiori::frame_loop_test
