// Where each system screen plugs in. Until a screen's own work replaces its
// body here, it answers as if there were nothing to show. (The confirmation
// runs in mode_launch.cpp.)
#include <string>

#include "app/screens/screens_service_impl.h"
#include "app/trace.h"

namespace shiori {

std::unique_ptr<ScreensService> MakeScreensService(const ScreensNeeds& needs) {
  return std::make_unique<ScreensServiceImpl>(needs);
}

void ScreensServiceImpl::Launch(int which, int page) {
  switch (which) {
    case 1:
      OpenFromMenu(CSaveMode::kSaving);
      break;
    case 2:
      OpenFromMenu(CSaveMode::kLoading);
      break;
    case 3:
      cgMode_.animationMs = 33;
      RunGallery(cgMode_);
      break;
    case 4:
      RunGallery(sceneMode_);
      break;
    case 5:
      RunMusicRoom();
      break;
    case 6:
      RunEndingsList();
      break;
    case 7:
      needs_.host.QuickSave();
      break;
    case 8:
      needs_.host.QuickLoad();
      break;
    case 9:
      RunConfigScreen();
      break;
    case 10:
      needs_.trace.Add("screen", "status page " + std::to_string(page));
      RunStatusScreen(page);
      break;
    default:
      break;
  }
}

int ScreensServiceImpl::RunBrandLogo() {
  // The logo leaves the screen black for the first frame: nothing is put
  // back after it.
  CBlandLogo& logo = logoMode_;
  return RunMode(logo, {[&] { return logo.Prepare(needs_.shouldFail("screen.buffers")); },
                        [&] { logo.Finish(); }, 24, [] { return false; }});
}

void ScreensServiceImpl::InitialiseMovieScreen() {
  Waiting(Seam::kMovieScreenSetUp);
}

void ScreensServiceImpl::StopMovieDevice() {
  Waiting(Seam::kMovieDevice);
}

}  // namespace shiori
