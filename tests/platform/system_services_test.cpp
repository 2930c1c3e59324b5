/*
 * Checks the platform services against real processes and a real file system: the file-based
 * instance lock held by a forked child, the lock shared within one process, the parsing of a mount
 * table into disc mount points, and case-insensitive path lookup. Tests that touch the disk work
 * in a fresh folder from TempFolder and remove it at the end.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file_lookup.h"
#include "platform/instance_lock.h"
#include "platform/optical_drives.h"
#include "platform/posix_file_service.h"

namespace shiori::platform::system_services_test {
namespace {

namespace fs = std::filesystem;

// mkdtemp creates the folder and writes its unique name over the six X's in place, so each call
// returns a new, empty folder.
std::string TempFolder() {
  std::string pattern = ::testing::TempDir() + "/shiori-sys-XXXXXX";
  return mkdtemp(pattern.data());
}

TEST(InstanceLock, ASecondProcessIsRefusedUntilTheFirstEnds) {
  const std::string folder = TempFolder();
  // toParent carries the child's result; toChild keeps the child, and so its lock, alive until the
  // parent has made its own attempts.
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixFileService files;
    FileInstanceLock lock(files, folder);
    const char held = lock.Acquire("_V_O_M_4_0_") ? 'y' : 'n';
    (void)!write(toParent[1], &held, 1);
    char go;
    (void)!read(toChild[0], &go, 1);  // hold the lock until told
    // _exit ends the child without calling Release, so the third lock below shows that the lock
    // goes away with the process.
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(toParent[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  PosixFileService files;
  FileInstanceLock second(files, folder);
  EXPECT_FALSE(second.Acquire("_V_O_M_4_0_"));
  // Locks are per name: the same folder still grants a different name.
  EXPECT_TRUE(second.Acquire("another name"));
  second.Release();
  (void)!write(toChild[1], "g", 1);
  int status = 0;
  // Waiting for the child makes sure it has ended before the third attempt.
  waitpid(child, &status, 0);
  // The first copy has ended (without releasing by hand): the lock is free.
  FileInstanceLock third(files, folder);
  EXPECT_TRUE(third.Acquire("_V_O_M_4_0_"));
  fs::remove_all(folder);
}

TEST(InstanceLock, WithinOneProcessForHeadlessRuns) {
  ProcessInstanceLock a, b;
  EXPECT_TRUE(a.Acquire("x"));
  EXPECT_FALSE(b.Acquire("x"));
  a.Release();
  EXPECT_TRUE(b.Acquire("x"));
}

TEST(OpticalDrives, ListsDiscMountsInTableOrder) {
  const char* table =
      "/dev/vda1 / ext4 rw 0 0\n"
      "/dev/sr1 /media/cdrom1 iso9660 ro 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sr0 /media/My\\040Disc udf ro 0 0\n"
      "broken-line\n";
  // Only the two disc mounts are kept, in table order; the line without fields is skipped, and the
  // escape \040 in a mount point becomes a space.
  EXPECT_EQ(ParseOpticalMounts(table),
            (std::vector<std::string>{"/media/cdrom1", "/media/My Disc"}));
}

TEST(FileLookup, FindsEachPartIgnoringCase) {
  const std::string root = TempFolder();
  fs::create_directories(root + "/grp/Sub");
  std::ofstream(root + "/grp/Sub/bg01.bmp") << "x";
  std::ofstream(root + "/grp/exact.BMP") << "x";
  std::ofstream(root + "/grp/exact.bmp") << "x";
  struct Case {
    const char* ask;
    std::optional<std::string> found;
  };
  // Backslashes count as separators and each part is matched ignoring case; "exact.BMP" comes
  // first by name because 'B' sorts before 'b', and a path with ".." finds nothing.
  const Case cases[] = {
      {"GRP\\sub\\Bg01.BMP", root + "/grp/Sub/bg01.bmp"},
      {"grp/Sub/bg01.bmp", root + "/grp/Sub/bg01.bmp"},
      {"grp/exact.bmp", root + "/grp/exact.bmp"},  // an exact match wins
      {"grp/EXACT.bmp", root + "/grp/exact.BMP"},  // else the first by name
      {"grp/missing.bmp", std::nullopt},
      {"grp/../grp/exact.bmp", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindCaseInsensitive(root, c.ask), c.found) << c.ask;
  fs::remove_all(root);
}

}  // namespace
}  // namespace shiori::platform::system_services_test
