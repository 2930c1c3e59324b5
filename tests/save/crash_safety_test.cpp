// A process killed (SIGKILL) at any moment while it saves must leave a
// global.dat or a slot file that loads and holds one complete state,
// earlier or later.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "save/global_file.h"
#include "save/save_image.h"
#include "save/save_slot.h"
#include "tests/save/save_test_support.h"

namespace shiori::save::crash_safety_test {
namespace {

using testkit::SaveDir;

// State number `k`: its size changes from state to state, so a file mixing
// two states or cut short does not pass for either.
GlobalList StateAt(int32_t k) {
  return {
      GlobalVariable::Int("round", k),
      GlobalVariable::String("text",
                             std::string(1 + (k * 7919) % 40000, static_cast<char>('a' + k % 26))),
      GlobalVariable::Float("half", static_cast<float>(k) * 0.5f),
      GlobalVariable::Int("check", ~k),
  };
}

// A saved game of state number `k`, its size changing from state to state.
SaveImage SlotStateAt(int32_t k) {
  SaveImage image;
  image.file = "START";
  image.line = k;
  image.pendingText = std::string(1 + (k * 7919) % 40000, static_cast<char>('a' + k % 26));
  SavedVariable check;
  check.name = "check";
  check.intValue = ~k;
  image.variables = {check};
  return image;
}

// Rounds of a child process that saves state after state until it is killed;
// after each kill `load` must find one whole state (returning its number) and
// at most one temporary of `file` may be left. The kills fall at even steps
// across the length of one save, measured first, so that a few rounds reach
// every stage of the write (the temporary made, written, flushed, renamed).
void KillMidSaves(SaveDir& dir, const char* file, const std::function<void(int32_t)>& save,
                  const std::function<int32_t()>& load) {
  constexpr int kTimedSaves = 3;
  const auto started = std::chrono::steady_clock::now();
  for (int k = 0; k < kTimedSaves; ++k) save(0);
  const auto oneSave = (std::chrono::steady_clock::now() - started) / kTimedSaves;
  int32_t last = 0;
  int leftTemporaries = 0;
  constexpr int kRounds = 12;
  const std::string temporary = std::string(file).append(".tmp-");
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const int32_t first = last + 1;
    // The child says when its first save is complete, and is killed a while
    // later: on a busy machine a fixed delay could end every round before
    // any save, and the test would prove nothing.
    int saved[2];
    ASSERT_EQ(pipe(saved), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(saved[0]);
      save(first);
      const char one = 1;
      if (write(saved[1], &one, 1) != 1) _exit(1);
      for (int32_t k = first + 1;; ++k) save(k);
    }
    close(saved[1]);
    char byte = 0;
    ASSERT_EQ(read(saved[0], &byte, 1), 1);
    close(saved[0]);
    // The next save began as the first ended; kill it at step `round`.
    std::this_thread::sleep_for(oneSave * (2 * round + 1) / (2 * kRounds));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const int32_t k = load();
    EXPECT_GE(k, last);
    last = k;
    // At most the one temporary of the save that was cut off.
    int temporaries = 0;
    for (const std::string& name : dir.Files()) temporaries += name.starts_with(temporary);
    EXPECT_LE(temporaries, 1);
    leftTemporaries += temporaries;
  }
  EXPECT_TRUE(dir.Boxes().empty());
  // Every child saved at least once (this is not a test of an idle loop).
  EXPECT_GE(last, kRounds);
  ::testing::Test::RecordProperty("states_saved", last);
  ::testing::Test::RecordProperty("kills_mid_write", leftTemporaries);
  // The next save clears what the killed writers left.
  save(last + 1);
  for (const std::string& name : dir.Files()) EXPECT_FALSE(name.starts_with(temporary)) << name;
}

TEST(CrashSafety, GlobalsSurviveSigkillMidSave) {
  SaveDir dir;
  KillMidSaves(
      dir, "global.dat", [&](int32_t k) { ASSERT_TRUE(SaveGlobals(dir.Folder(), StateAt(k))); },
      [&] {
        GlobalList loaded;
        EXPECT_TRUE(LoadGlobals(dir.Folder(), loaded));
        if (loaded.empty()) return -1;
        const int32_t k = loaded[0].intValue;
        EXPECT_EQ(loaded, StateAt(k));
        return k;
      });
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"global.dat"});
}

TEST(CrashSafety, SlotFilesSurviveSigkillMidSave) {
  SaveDir dir;
  KillMidSaves(
      dir, "file101.dat",
      [&](int32_t k) {
        ASSERT_TRUE(WriteSlotFiles(dir.Folder(), kQuickSlot, BuildSaveImage(SlotStateAt(k)), {}));
      },
      [&] {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ReadSlotFile(dir.Folder(), kQuickSlot, bytes), SlotReadStatus::kOk);
        SaveImage image;
        EXPECT_EQ(ParseSaveImage(bytes, {1, 1, 1, 1, 1}, image), ParseResult::kOk);
        EXPECT_EQ(image, SlotStateAt(image.line));
        return image.line;
      });
}

}  // namespace
}  // namespace shiori::save::crash_safety_test