// The galleries' launch and the engine's side of them: their list files
// beside the scripts, and the music fading with the scene gallery.
#include "app/screens/screens_service_impl.h"
#include "app/sound/sound_service.h"
#include "common/menu_ids.h"
#include "res/resource_lookup.h"

namespace shiori {
namespace {

constexpr int kGalleryFontHeight = 16;

}  // namespace

void ScreensServiceImpl::RunGallery(CGalleryMode& gallery) {
  modeActive_ = true;
  needs_.setMenuItem(kMenuBackToTitle, false);
  RunMode(gallery, {[&] { return gallery.Prepare(needs_.shouldFail("screen.buffers")); },
                    [&] { gallery.Finish(); }, kGalleryFontHeight});
  modeActive_ = false;
  needs_.setMenuItem(kMenuBackToTitle, !needs_.backlogShown());
}

std::vector<uint8_t> ScreensServiceImpl::ReadListFile(std::string_view name) {
  return needs_.resources.ReadScriptData(name);
}

void ScreensServiceImpl::MusicFadeStep(int percent) {
  needs_.sound().MusicFadeStep(percent);
}

void ScreensServiceImpl::StopMusic() {
  needs_.sound().StopMusic();
}

}  // namespace shiori
