/*
 * Shows the two start logos. Enter loads the first picture into the one work buffer, fades it in,
 * plays a jingle picked from the clock, holds until the jingle has been silent for a second and
 * fades out. It then loads the second picture, fades it in and holds it one second without waiting
 * on sound. Every fade step and hold pumps the engine: Ctrl cuts the current fade or hold short,
 * and cancel clears m_bRunning, which each later stage checks before going on. Prepare must make
 * the buffer before Enter runs, and Finish frees it.
 */
#include "modes/logo_mode.h"

#include "gfx/blit.h"
#include "gfx/image_set.h"
#include "input/key_codes.h"

namespace shiori {
namespace {

constexpr uint32_t kLogoStepMs = 15;
constexpr uint32_t kHoldMs = 1000;

}  // namespace

const char* const CBlandLogo::kJingles[4] = {"aa_sys00", "ab_sys00", "aa_sys00", "ab_sys00"};

const char* CBlandLogo::Prepare(bool failBuffers) {
  // failBuffers takes the failure path without trying; the buffer is released either way and its
  // name returned for the launcher to report.
  if (failBuffers || Create(picture_, BufferStorage::kHeap, kScreenWidth, kScreenHeight,
                            screen ? screen->mmxSwitch : nullptr) != kBufferOk) {
    Release(picture_);
    return "Back Surface ";
  }
  return nullptr;
}

void CBlandLogo::Finish() {
  host().StopSystemSound();
  Release(picture_);
}

bool CBlandLogo::Load(const char* name) {
  ImageSet set;
  const std::vector<uint8_t> file = host().LoadPictureFile(name);
  if (file.empty() || !DecodeImageSet(set, file) || !set.picture.pixels) return false;
  FillColour(picture_, 0, 0, kScreenWidth, kScreenHeight, 0);
  BlitCopy(picture_, 0, 0, kScreenWidth, kScreenHeight, set.picture, 0, 0);
  return true;
}

// One step of a logo fade: drawn, painted, at least 15 ms long. Ctrl ends
// the fade; cancel ends the screen.
bool CBlandLogo::Step(int row, const CBuffer& from) {
  const uint32_t began = host().Now();
  host().Trace("screen", "fade step");
  DrawFadeLevel(from, row);
  PaintAll();
  // Each step lasts at least 15 ms from its start, so FadeIn's 31 levels (8 to 248 by 8) take at
  // least 465 ms.
  PumpUntil(began, kLogoStepMs);
  // Cancel ends the whole screen; Ctrl only ends this fade, because m_bRunning stays set.
  if (Held(KEY_CANCEL)) m_bRunning = 0;
  return m_bRunning && !Held(KEY_CTRL);
}

bool CBlandLogo::FadeIn() {
  if (!screen) return true;
  for (int row = 8; row <= 248; row += 8)
    if (!Step(row, picture_)) break;
  // After a Ctrl break the full picture is still copied to the screen; after cancel the half-faded
  // frame is left.
  if (!m_bRunning) return false;
  CopyScreen(*screen, picture_);
  PaintAll();
  return true;
}

bool CBlandLogo::FadeOut() {
  if (!screen) return true;
  // The fade-out starts from what is on screen now, which may be a picture cut short by Ctrl. Its
  // 15 levels run from 240 down to 16.
  CopyScreen(picture_, *screen);
  for (int row = 240; row >= 16; row -= 16)
    if (!Step(row, picture_)) break;
  // The screen is cleared to black even when the fade was broken off.
  FillColour(*screen, 0, 0, kScreenWidth, kScreenHeight, 0);
  PaintAll();
  return m_bRunning != 0;
}

bool CBlandLogo::Hold(uint32_t ms, bool untilJingleEnds) {
  uint32_t since = host().Now();
  // Unsigned subtraction keeps the wait correct across a clock wrap.
  while (host().Now() - since < ms) {
    // A false pump means the program is ending; m_bRunning is left as it is.
    if (!PumpPass()) return false;
    host().SoundTick();
    if (Held(KEY_CTRL)) return true;
    if (Held(KEY_CANCEL)) {
      m_bRunning = 0;
      return false;
    }
    // Restarting the count while the jingle plays makes the hold end `ms` after the sound stops; a
    // 3 s jingle gives roughly 4 s.
    if (untilJingleEnds && host().SystemSoundPlaying()) since = host().Now();
  }
  return true;
}

void CBlandLogo::Enter() {
  m_bRunning = 1;
  m_nResult = 0;
  if (!Load("ld_logo.bmp")) {
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  if (!FadeIn()) return;
  // The row is kept so that JingleRow can report which jingle played.
  jingleRow_ = SoundRowFromClock();
  PlaySystemSound(kJingles[jingleRow_]);
  if (!Hold(kHoldMs, true) || !FadeOut()) return;
  if (!Load("ld_logo2.bmp")) {
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  if (!FadeIn()) return;
  Hold(kHoldMs, false);
}

void CBlandLogo::Update() {
  // The second logo goes once nothing plays.
  if (!host().SystemSoundPlaying()) OnDecide();
  if (m_bRunning && Held(KEY_CANCEL)) {
    host().StopSystemSound();
    m_bRunning = 0;
  }
}

void CBlandLogo::OnDecide() {
  if (!m_bRunning) return;
  // Waiting before and after the fade stops the same OK press from reaching the next screen.
  WaitForRelease(KEY_OK);
  host().StopSystemSound();
  FadeOut();
  m_bRunning = 0;
  WaitForRelease(KEY_OK);
}

void CBlandLogo::OnSkip() {
  host().StopSystemSound();
  FadeOut();
  m_bRunning = 0;
}

}  // namespace shiori
