// The status screen's launch: the page it opens on and the scene shown
// behind it while it opens.
#include "app/screens/screens_service_impl.h"
#include "common/menu_ids.h"
#include "gfx/presenter.h"

namespace shiori {
namespace {

constexpr int kStatusFontHeight = 24;
// The scene without its message windows (the presenter's second screen).
constexpr int kSceneScreenIndex = 1;

}  // namespace

int ScreensServiceImpl::RunStatusScreen(int page) {
  modeActive_ = true;
  needs_.setMenuItem(kMenuBackToTitle, false);
  CStigmaMode& screen = statusMode_;
  screen.page = page == 0 || page == 1 ? page : 2;
  screen.scene = needs_.presenter.Screen(kSceneScreenIndex);
  const int result =
      RunMode(screen, {[&] { return screen.Prepare(needs_.shouldFail("screen.buffers")); },
                       [&] { screen.Finish(); }, kStatusFontHeight});
  modeActive_ = false;
  needs_.setMenuItem(kMenuBackToTitle, !needs_.backlogShown());
  // A page 1 with nothing changed (-1) showed nothing, and says so.
  return result > 0 ? 1 : 0;
}

}  // namespace shiori
