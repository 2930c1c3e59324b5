// The music room's launch and the engine's side of it: the music channel
// the room plays its tracks on.
#include "app/screens/screens_service_impl.h"
#include "app/sound/sound_service.h"
#include "common/menu_ids.h"

namespace shiori {
namespace {

constexpr int kMusicRoomFontHeight = 16;

}  // namespace

// Runs the music room through RunMode with a 16-pixel font. modeActive_ and the greyed
// back-to-title item bracket the run. Afterwards the item comes back only while the backlog is not
// shown.
void ScreensServiceImpl::RunMusicRoom() {
  modeActive_ = true;
  needs_.setMenuItem(kMenuBackToTitle, false);
  CBGMMode& room = bgmMode_;
  RunMode(room, {[&] { return room.Prepare(needs_.shouldFail("screen.buffers")); },
                 [&] {
                   // The finish step stops any playing voice before the room's own Finish runs.
                   needs_.sound().StopVoice();
                   room.Finish();
                 },
                 kMusicRoomFontHeight});
  modeActive_ = false;
  needs_.setMenuItem(kMenuBackToTitle, !needs_.backlogShown());
}

// This and the music-channel calls below pass straight through to the sound service, with their
// arguments and results unchanged.
void ScreensServiceImpl::PlayMusic(std::string_view name, bool loop) {
  needs_.sound().PlayMusic(name, loop);
}

int ScreensServiceImpl::MusicLoopFlag() {
  return needs_.sound().MusicLoopFlag();
}

void ScreensServiceImpl::SetMusicLoopFlag(int flag) {
  needs_.sound().SetMusicLoopFlag(flag);
}

bool ScreensServiceImpl::MusicChannelIdle() {
  return needs_.sound().MusicChannelIdle();
}

void ScreensServiceImpl::SetMusicAttenuation(int attenuation) {
  needs_.sound().SetMusicAttenuation(attenuation);
}

void ScreensServiceImpl::StopMusicChannel() {
  needs_.sound().StopMusicChannel();
}

}  // namespace shiori
