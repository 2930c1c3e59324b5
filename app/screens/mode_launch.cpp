// The run function every screen goes through, and the engine's side of a
// screen: the pump, the sounds, the pictures and the settings it asks for.
#include <string>

#include "app/screens/screens_service_impl.h"
#include "app/sound/sound_service.h"
#include "app/text_renderer.h"
#include "app/trace.h"
#include "app/window.h"
#include "common/captions.h"
#include "common/menu_ids.h"
#include "gfx/anti_font.h"
#include "gfx/blit.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "res/resource_lookup.h"
#include "save/system_settings.h"

namespace shiori {
namespace {

// の作成に失敗しました。
constexpr char kMsgCreateFailed[] =
    "\x82\xCC\x8D\xEC\x90\xAC\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";

}  // namespace

ScreensServiceImpl::ScreensServiceImpl(const ScreensNeeds& needs)
    : needs_(needs),
      parts_{*this, needs.presenter, needs.blendTables, needs.keyManager},
      logoMode_(parts_),
      saveMode_(parts_, *this),
      cgMode_(parts_, *this),
      bgmMode_(parts_, *this),
      sceneMode_(parts_, *this),
      endMode_(parts_, *this),
      messageMode_(parts_),
      configMode_(parts_, *this),
      statusMode_(parts_, *this) {}

int ScreensServiceImpl::RunMode(IProgMode& mode, const RunSteps& steps) {
  if (mode.m_bClosed) return -1;
  CBuffer* screen = needs_.presenter.Display();
  platform::CWinHookList* hooks = needs_.window ? &needs_.window->Hooks() : nullptr;
  if (hooks) hooks->Add(&mode);
  mode.screen = screen;
  // A screen opened from another (the configuration's question) must not
  // lose the game's picture that the outer screen puts back when it closes.
  CBuffer outerBackup;
  if (modesRunning_ > 0 && needs_.backup.pixels &&
      Create(outerBackup, BufferStorage::kHeap, kScreenWidth, kScreenHeight,
             needs_.backup.mmxSwitch) == kBufferOk)
    CopyScreen(outerBackup, needs_.backup);
  ++modesRunning_;
  if (screen && needs_.backup.pixels) CopyScreen(needs_.backup, *screen);

  int result = -1;
  if (const char* failed = steps.prepare ? steps.prepare() : nullptr) {
    ShowMessage((std::string(failed) + kMsgCreateFailed).c_str());
  } else {
    const int inFrame = needs_.inFrame;
    needs_.inFrame = 0;
    CAntiFont& font = needs_.textRenderer.Font();
    const FontDescription saved = font.font();
    if (steps.fontHeight > 0) {
      FontDescription own = saved;
      // ＭＳ ゴシック, the screens' face, unless the screen has its own.
      own.faceName = steps.faceName.empty() ? std::string(kDefaultFontName) : steps.faceName;
      own.height = steps.fontHeight;
      font.SetFont(own);
    }
    Trace("screen", std::string(mode.Name()) + " opens");
    result = mode.Run();
    Trace("screen", std::string(mode.Name()) + " closes with " + std::to_string(result));
    if (steps.fontHeight > 0) {
      // The renderer keeps its height at four times the size.
      FontDescription back = saved;
      back.height /= 4;
      font.SetFont(back);
    }
    if (steps.finish) steps.finish();
    if (screen && needs_.backup.pixels && steps.restore()) {
      CopyScreen(*screen, needs_.backup);
      mode.Paint(0, 0, kScreenWidth, kScreenHeight);
    }
    needs_.inFrame = inFrame;
  }
  if (hooks) hooks->Remove(&mode);
  mode.screen = nullptr;
  --modesRunning_;
  if (outerBackup.pixels) {
    CopyScreen(needs_.backup, outerBackup);
    Release(outerBackup);
  }
  // A close that came while the screen ran is the shell's to answer.
  platform::IWindow* os = needs_.window ? needs_.window->Handle() : nullptr;
  if (mode.m_bClosed && os && os->Exists()) os->PostMessage(platform::kWmClose, 0, 0);
  return result;
}

int ScreensServiceImpl::RunConfirmDialog(int kind) {
  if (confirmBusy_) return 2;
  confirmBusy_ = true;
  const bool wasActive = modeActive_;
  modeActive_ = true;
  needs_.setMenuItem(kMenuBackToTitle, false);
  needs_.setMenuItem(kMenuExit, false);

  CMsgMode& dialog = messageMode_;
  dialog.kind = kind;
  // The movie screen's player, once movies play (the movie screen's issue).
  dialog.movie = nullptr;
  const int result =
      RunMode(dialog, {[&] { return dialog.Prepare(needs_.shouldFail("screen.buffers")); },
                       [&] { dialog.Finish(); }, 18});
  modeActive_ = wasActive;
  needs_.setMenuItem(kMenuBackToTitle, !wasActive && !needs_.backlogShown());
  needs_.setMenuItem(kMenuExit, true);
  confirmBusy_ = false;
  return result;
}

// ---- IModeHost
void ScreensServiceImpl::SoundTick() {
  needs_.sound().Tick();
}

void ScreensServiceImpl::PlaySystemSound(std::string_view name) {
  needs_.sound().PlaySystemSound(name);
}

void ScreensServiceImpl::StopSystemSound() {
  needs_.sound().StopSystemSound();
}

bool ScreensServiceImpl::SystemSoundPlaying() {
  return needs_.sound().SystemSoundPlaying();
}

bool ScreensServiceImpl::NoScreenEffects() {
  return needs_.settings.noScreenEffects != 0;
}

std::vector<uint8_t> ScreensServiceImpl::LoadPictureFile(std::string_view name) {
  return needs_.resources.LoadGraphicFile(name);
}

void ScreensServiceImpl::ShowMessage(const char* sjisText) {
  needs_.box.Show(needs_.window ? needs_.window->Handle() : nullptr, sjisText, kCaptionMessage,
                  platform::kMbOk);
}

void ScreensServiceImpl::Trace(std::string_view what, std::string_view detail) {
  needs_.trace.Add(std::string(what).c_str(), std::string(detail));
}

}  // namespace shiori
