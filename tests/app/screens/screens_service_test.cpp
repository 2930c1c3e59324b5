// The screens service's contract with the engine core: each number of
// `float` reaches its screen (or the core's quick save and load) and nothing
// else, and a screen that is not built yet never passes silently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/screens_service.h"
#include "app/trace.h"

namespace shiori::screens_service_test {
namespace {

class CountingHost final : public IScreensHost {
 public:
  int QuickSave() override { return ++quickSaves; }
  int QuickLoad() override { return ++quickLoads; }
  int quickSaves = 0;
  int quickLoads = 0;
};

struct Screens {
  Screens() { trace.Enable(true); }
  CountingHost host;
  TraceLog trace;
  uint64_t waiting = 0;
  std::unique_ptr<ScreensService> service = MakeScreensService({host, trace, waiting});
};

TEST(ScreensService, EachFloatNumberReachesItsScreenOnly) {
  struct Case {
    int which;
    std::vector<std::string> traced;
    int quickSaves;
    int quickLoads;
  };
  const Case cases[] = {
      {1, {"not built yet: save screen"}, 0, 0},
      {2, {"not built yet: load screen"}, 0, 0},
      {3, {"not built yet: CG gallery"}, 0, 0},
      {4, {"not built yet: scene gallery"}, 0, 0},
      {5, {"not built yet: music room"}, 0, 0},
      {6, {"not built yet: endings list"}, 0, 0},
      {7, {}, 1, 0},
      {8, {}, 0, 1},
      {9, {"not built yet: configuration screen"}, 0, 0},
      {10, {"not built yet: status screen"}, 0, 0},
      {0, {}, 0, 0},
      {11, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    Screens s;
    s.service->Launch(c.which, 1);
    EXPECT_EQ(s.trace.Lines(), c.traced);
    EXPECT_EQ(s.waiting, c.traced.size());
    EXPECT_EQ(s.host.quickSaves, c.quickSaves);
    EXPECT_EQ(s.host.quickLoads, c.quickLoads);
  }
}

// Until their screens exist, the answers are those of a screen that could
// not be shown: nothing saved or loaded, no answer to the question, no logo.
TEST(ScreensService, ScreensNotBuiltAnswerAsIfNotShown) {
  Screens s;
  EXPECT_EQ(s.service->OpenSaveScreen(), 0);
  EXPECT_EQ(s.service->OpenLoadScreen(), 0);
  EXPECT_EQ(s.service->RunConfirmDialog(1), -1);
  EXPECT_EQ(s.service->RunBrandLogo(), -1);
  EXPECT_EQ(s.waiting, 4u);
}

}  // namespace
}  // namespace shiori::screens_service_test