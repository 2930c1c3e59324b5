/*
 * Runs the status screen in three phases. Prepare makes the work buffers and shows the scene.
 * Enter reads the gauge levels from script integers and loads the background, chip sheet, effect
 * animation and wipe mask. Update first draws the previously shown levels, then moves a counter
 * one step per 33 ms tick through stages that each animate one changed gauge into base_, and once
 * OnDecide or OnCancel sets phase 2 it shows the result and stops. base_ always holds the page as
 * it should look at that moment: cursor redraws and effect frames start from it. Finish writes the
 * levels back and frees everything.
 */
#include "modes/status_mode.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "gfx/animation_sequences.h"
#include "gfx/blit.h"
#include "input/key_codes.h"

namespace shiori {
namespace {

constexpr int kStatusSheetWidth = 1664;
constexpr int kStatusSheetHeight = 456;
// One tick of the stage counter; Enter also uses it as the fade step, so fades run at the same
// pace.
constexpr uint32_t kStageMs = 33;
// The counter stops at 161; the return button only reacts from 160, the start of the last stage.
constexpr int kLastStage = 161;
constexpr int kButtonsLive = 160;
constexpr size_t kMaskOffset = 54;
// One mask byte per screen pixel, 1280 × 720 = 921,600 bytes, starting 54 bytes into the file.
constexpr size_t kMaskBytes = static_cast<size_t>(kScreenWidth) * kScreenHeight;
// Each stage's first counter value: the pause, gauges 1 to 5, the end.
constexpr int kStageStart[7] = {0, 10, 40, 70, 100, 130, 160};
// Where the effect plays over gauges 1 to 3.
constexpr platform::Point kEffectAt[3] = {{-42, 226}, {126, 198}, {273, 220}};
// The variables of the three heroines.
constexpr const char* kHeroines[3] = {"iIlsa", "iMaren", "iSofel"};

// The stage is the last start the counter has reached. For example, counter 45 passes 10 and 40
// but not 70, so it is stage 2 (gauge index 1); 160 and 161 give stage 6.
int StageOf(int counter) {
  int s = 0;
  while (s < 6 && counter >= kStageStart[s + 1]) ++s;
  return s;
}

}  // namespace

// Normal at (384,0), hover at (384,32), pressed at (384,64); the disabled picture is the normal
// one.
const ButtonRect CStigmaMode::kReturn = {469,       543,       96,       32, {384, 0},
                                         {384, 32}, {384, 64}, {384, 0}, 0,  0};

// Rects are left, top, right, bottom. Their sizes (64 × 56, 80 × 176, 208 × 112) match the strides
// GaugeChip steps by.
const std::array<platform::Rect, CStigmaMode::kGauges> CStigmaMode::kGaugeAreas = {{
    {102, 398, 102 + 64, 398 + 56},
    {270, 370, 270 + 64, 370 + 56},
    {417, 392, 417 + 64, 392 + 56},
    {687, 263, 687 + 80, 263 + 176},
    {785, 429, 785 + 208, 429 + 112},
}};

const std::array<int, CStigmaMode::kGauges> CStigmaMode::kTopLevel = {5, 5, 5, 13, 7};

std::optional<ChipPosition> CStigmaMode::GaugeChip(int g, int level) {
  // Negative levels and levels above the top are rejected, so DrawGauge then leaves only the
  // background in the gauge's area.
  if (g < 0 || g >= kGauges || level < 0 || level > kTopLevel[static_cast<size_t>(g)])
    return std::nullopt;
  static constexpr ChipPosition kThird[6] = {{0, 112},   {64, 112},  {128, 112},
                                             {192, 112}, {192, 112}, {240, 112}};
  switch (g) {
    case 0:
      // Level 3 of gauge 0 is at (192, 0).
      return ChipPosition{64 * level, 0};
    case 1:
      return ChipPosition{64 * level, 56};
    case 2:
      return kThird[level];
    case 3:
      return ChipPosition{80 * level, 280};
    default:
      // Level 7 of gauge 4 is at x = 1456, and its 208-pixel width ends exactly at the sheet's
      // 1664.
      return ChipPosition{208 * level, 168};
  }
}

// ---- the launch

const char* CStigmaMode::Prepare(bool failBuffers) {
  // A non-null name from MakeWorkBuffers is passed straight back as Prepare's failure, before
  // anything is drawn.
  if (const char* failed =
          MakeWorkBuffers({{back_, kScreenWidth, kScreenHeight, "Back Surface "},
                           {chips_.picture, kStatusSheetWidth, kStatusSheetHeight, "Chip Surface "},
                           {base_, kScreenWidth, kScreenHeight, "Base Surface "},
                           {backup_, kScreenWidth, kScreenHeight, "Backup Surface "}},
                          failBuffers))
    return failed;
  // The scene without its windows while the screen opens.
  if (screen && scene) {
    CopyScreen(*screen, *scene);
    PaintAll();
  }
  return nullptr;
}

void CStigmaMode::FreeBuffers() {
  // Called from both Finish and the destructor.
  for (CBuffer* b : {&back_, &base_, &backup_}) Release(*b);
  for (ImageSet* set : {&chips_, &effect_}) ReleaseImageSet(*set);
  mask_.clear();
  // shrink_to_fit gives the 921,600-byte plane back, not just its contents.
  mask_.shrink_to_fit();
}

void CStigmaMode::Finish() {
  // The levels shown become the ones the next opening starts from; names
  // the script does not hold as integers are not created.
  if (loaded_) {
    // Each level goes into both _prm and _prm_o, so the next opening reads previous equal to level
    // and animates nothing until the variables change.
    for (int h = 0; h < 3; ++h) {
      const std::string name = kHeroines[h];
      for (const char* suffix : {"_prm", "_prm_o"})
        values_.SetRootInt(name + suffix, gauges_[static_cast<size_t>(h)].level);
    }
    for (const char* name : {"iTanwe_prm", "iTanwe_prm_o"})
      values_.SetRootInt(name, gauges_[3].level);
    for (const char* name : {"iVerek_prm", "iVerek_prm_o"})
      values_.SetRootInt(name, gauges_[4].level);
  }
  FreeBuffers();
}

void CStigmaMode::ReadValues() {
  // A missing variable counts as 0.
  auto read = [this](const std::string& name) { return values_.RootInt(name).value_or(0); };
  // Pages 1 and 2 compute the levels from the detailed variables; page 0 reads the stored _prm
  // values.
  const bool computed = page != 0;
  int together = 0;
  for (int h = 0; h < 3; ++h) {
    const std::string name = kHeroines[h];
    int sum = 0;
    // Reads _00 to _05. With _01 to _05 at 1, 0, 2, 0, 1 the heroine's level is 4.
    for (int i = 0; i <= 5; ++i) {
      char suffix[8];
      std::snprintf(suffix, sizeof suffix, "_%02d", i);
      const int v = read(name + suffix);
      if (i > 0) sum += v;  // the variable 00 does not count
    }
    Gauge& gauge = gauges_[static_cast<size_t>(h)];
    gauge.level = computed ? sum : read(name + "_prm");
    gauge.previous = read(name + "_prm_o");
    together += gauge.level;
  }
  // On computed pages this is the sum of the three heroine levels, e.g. 4 + 3 + 5 = 12.
  gauges_[3].level = computed ? together : read("iTanwe_prm");
  gauges_[3].previous = read("iTanwe_prm_o");
  const int verek = read("iVerek_00");
  gauges_[4].level = computed ? verek : read("iVerek_prm");
  gauges_[4].previous = read("iVerek_prm_o");
  // Set before Enter can end early, so Finish writes back even then.
  loaded_ = true;
}

// ---- opening

void CStigmaMode::Enter() {
  m_bRunning = 1;
  m_nResult = 0;
  // Every run starts from the first phase and stage with no hovered item.
  hovered_ = previous_ = kNoItem;
  phase_ = 0;
  counter_ = 0;
  position_ = 0;
  loaded_ = false;
  ReadValues();
  // Only gauges 3 and 4 are compared. gameEnd_ is not read yet, so gauge 4 counts here even before
  // the game is finished.
  if (page == 1 && gauges_[3].previous == gauges_[3].level &&
      gauges_[4].previous == gauges_[4].level) {
    // Nothing has changed since the last showing.
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  gameEnd_ = values_.RootInt("iGameEnd").value_or(0);
  char name[32];
  // sti_bk01.bmp once the game is finished, sti_bk00.bmp otherwise.
  std::snprintf(name, sizeof name, "sti_bk%02d.bmp", gameEnd_ != 0 ? 1 : 0);
  ImageSet background;
  std::vector<uint8_t> file = host().LoadPictureFile(name);
  // The background set is local: only its picture is copied into back_ at 495, after every check
  // has passed.
  const bool backOk =
      !file.empty() && DecodeImageSet(background, file) && background.picture.pixels;
  file = host().LoadPictureFile("sti_cp.abm");
  const bool chipsOk = !file.empty() && DecodeImageSet(chips_, file) && chips_.picture.pixels;
  file = host().LoadPictureFile("eff101a.abm");
  const bool effectOk = !file.empty() && DecodeImageSet(effect_, file) && effect_.picture.pixels;
  // The wipe's mask: its plane after the header, whole.
  file = host().LoadPictureFile("k_dwn00.msk");
  // This size check keeps the copy at 496 inside the file.
  const bool maskOk = file.size() >= kMaskOffset + kMaskBytes;
  // Any missing or undecodable file ends the run with -1 before anything is drawn.
  if (!backOk || !chipsOk || !effectOk || !maskOk) {
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  BlitCopy(back_, 0, 0, kScreenWidth, kScreenHeight, background.picture, 0, 0);
  mask_.assign(file.begin() + kMaskOffset, file.begin() + kMaskOffset + kMaskBytes);
  fadeStepMs = kStageMs;
}

// ---- drawing

void CStigmaMode::DrawGauge(int g, int level, CBuffer& target) {
  const platform::Rect& a = kGaugeAreas[static_cast<size_t>(g)];
  // The area is first restored from back_, so a new chip, or none for a level out of range, never
  // shows over the old one.
  BlitCopy(target, a.left, a.top, a.Width(), a.Height(), back_, a.left, a.top);
  if (const std::optional<ChipPosition> chip = GaugeChip(g, level))
    BlitAlpha(target, a.left, a.top, a.Width(), a.Height(), chips_.picture, chip->x, chip->y);
}

void CStigmaMode::Compose(CBuffer& target, bool current) {
  CopyScreen(target, back_);
  for (int g = 0; g < kGauges; ++g) {
    // Without a finished game, gauge 4's area keeps the plain background.
    if (g == 4 && gameEnd_ == 0) continue;
    const Gauge& gauge = gauges_[static_cast<size_t>(g)];
    DrawGauge(g, current ? gauge.level : gauge.previous, target);
  }
  BlitAlpha(target, kReturn.x, kReturn.y, kReturn.width, kReturn.height, chips_.picture,
            kReturn.normal.x, kReturn.normal.y);
}

// ---- the passes

void CStigmaMode::Update() {
  if (!screen) return;
  // Phase 0 draws the previous levels once: directly on page 0, as a fade-in otherwise.
  if (phase_ == 0) {
    if (page == 0) {
      Compose(*screen, false);
      PaintAll();
    } else {
      Compose(backup_, false);
      FadeIn(backup_);
    }
    // From here on base_ is the reference picture for redraws.
    CopyScreen(base_, *screen);
    phase_ = 1;
    counter_ = 0;
    lastStep_ = host().Now();
    return;
  }
  // Phase 2, set by a key: page 0 jumps to the current levels; other pages fade out from whatever
  // is on screen, which may be mid-animation.
  if (phase_ == 2) {
    if (page == 0) {
      Compose(*screen, true);
      PaintAll();
    } else {
      CopyScreen(backup_, *screen);
      FadeOut(backup_);
    }
    m_bRunning = 0;
    return;
  }
  RefreshCursor();
  const int hovered = kReturn.Contains(m_ptCursor) ? kReturnItem : kNoItem;
  // Nothing redraws until the counter reaches 160; after that only a change of hover does. The
  // button is restored from base_ before its chip is laid on.
  if (counter_ >= kButtonsLive && hovered != previous_) {
    const ChipPosition& chip = hovered == kReturnItem ? kReturn.hover : kReturn.normal;
    BlitCopy(*screen, kReturn.x, kReturn.y, kReturn.width, kReturn.height, base_, kReturn.x,
             kReturn.y);
    BlitAlpha(*screen, kReturn.x, kReturn.y, kReturn.width, kReturn.height, chips_.picture, chip.x,
              chip.y);
    PaintAll();
    previous_ = hovered;
  }
  hovered_ = hovered;
  // The unsigned difference stays correct when the 32-bit clock wraps.
  if (host().Now() - lastStep_ > kStageMs) {
    lastStep_ = host().Now();
    StageStep();
  }
}

bool CStigmaMode::Changed(int g) const {
  const Gauge& gauge = gauges_[static_cast<size_t>(g)];
  if (g == 4 && gameEnd_ == 0) return false;
  return gauge.previous != gauge.level;
}

void CStigmaMode::NextStage() {
  const int s = StageOf(counter_);
  // Jumps to the next stage's start, capped at 161. From stage 2 (counter 45) this gives 70; from
  // stage 6 it gives 160.
  counter_ = std::min(kLastStage, kStageStart[std::min(6, s + 1)]);
  position_ = 0;
}

void CStigmaMode::StageStep() {
  // A stage whose gauge has not changed is passed over at once.
  while (counter_ >= kStageStart[1] && counter_ < kStageStart[6] && !Changed(StageOf(counter_) - 1))
    NextStage();
  const int s = StageOf(counter_);
  if (s == 0) {
    // Stage 0 is a pause of 10 ticks, about 330 ms.
    ++counter_;
  } else if (s <= 3) {
    // The counter is not advanced here; EffectStep ends the stage through NextStage.
    EffectStep(s - 1, kEffectAt[s - 1]);
  } else if (s <= 5) {
    // n runs from 0 to 29 across the 30 ticks of a stage.
    BlendStep(s - 1, counter_ - kStageStart[s]);
    ++counter_;
  } else if (counter_ < kLastStage) {
    ++counter_;
  }
}

void CStigmaMode::EffectStep(int g, platform::Point at) {
  const std::optional<SequenceView> sequence = FindSequence(effect_.sequences, 0);
  const int length = sequence ? std::max(1, sequence->Count()) : 1;
  const int frames = std::max(1, effect_.frameCount);
  // Frames are stacked vertically, each picture height / frameCount pixels tall.
  const int frameHeight = effect_.picture.Height() / frames;
  const Gauge& gauge = gauges_[static_cast<size_t>(g)];
  // Halfway through the animation the new level goes into base_, so it shows under the remaining
  // frames.
  if (position_ == 20) DrawGauge(g, gauge.level, base_);
  CopyScreen(*screen, base_);
  const int frame =
      sequence && sequence->Count() > 0
          ? std::clamp(sequence->Frame(std::min(position_, sequence->Count() - 1)), 0, frames - 1)
          : 0;
  BlitAlpha(*screen, at.x, at.y, effect_.picture.Width(), frameHeight, effect_.picture, 0,
            frame * frameHeight);
  // Every other sequence entry is shown. With 41 entries the position reaches 40 after 20 ticks
  // and the stage ends.
  position_ += 2;
  const bool wrapped = position_ > length - 1;
  if (wrapped) position_ = 0;
  PaintAll();
  // The stage ends with the animation. (A sequence of even length never
  // stops on its last entry: it ends when it wraps; one too short to reach
  // entry 20 draws the new level as it ends.)
  if (position_ == length - 1 || wrapped) {
    // Drawn again so the new level is in base_ even when entry 20 was never reached.
    DrawGauge(g, gauge.level, base_);
    NextStage();
  }
}

void CStigmaMode::BlendStep(int g, int n) {
  if (n == 0) {
    // At n = 0 backup_ keeps the old page and base_ gets the new level; later ticks mix the two.
    CopyScreen(backup_, base_);
    DrawGauge(g, gauges_[static_cast<size_t>(g)].level, base_);
    return;
  }
  if (g == 3) {
    // The mask wipe: a pixel of mask value m turns from old to new while
    // the level runs from m to m + 256.
    const int level = std::clamp(2 * (n * 512 / 30), 1, 512);
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint8_t* m = &mask_[static_cast<size_t>(y) * kScreenWidth];
      const uint8_t* o = backup_.Row(y);
      const uint8_t* w = base_.Row(y);
      uint8_t* d = screen->Row(y);
      for (int x = 0; x < kScreenWidth; ++x) {
        const int t = m[x] - level + 256;
        const int weight = t < 0 ? 0 : std::min(128, t >> 1);
        for (int c = 0; c < 3; ++c) {
          const int oldByte = o[4 * x + c], newByte = w[4 * x + c];
          d[4 * x + c] = static_cast<uint8_t>(newByte + (((oldByte - newByte) * weight) >> 7));
        }
      }
    }
  } else {
    // n = 1 gives 16; from n = 15 on the level is 256, passed as 255.
    const int level = std::clamp(2 * (n * 256 / 30), 1, 256);
    CopyScreen(*screen, backup_);
    BlitAlphaConst(*screen, 0, 0, kScreenWidth, kScreenHeight, base_, 0, 0, std::min(level, 255));
  }
  PaintAll();
}

// ---- the keys

void CStigmaMode::OnDecide() {
  // The run only ends on the return button, after stage 160. Any other press just repaints and
  // waits for release.
  if (counter_ >= kButtonsLive && hovered_ == kReturnItem && screen) {
    BlitAlpha(*screen, kReturn.x, kReturn.y, kReturn.width, kReturn.height, chips_.picture,
              kReturn.pressed.x, kReturn.pressed.y);
    PaintAll();
    WaitForRelease(KEY_OK);
    phase_ = 2;
  }
  PaintAll();
  WaitForRelease(KEY_OK);
}

void CStigmaMode::OnCancel() {
  WaitForRelease(KEY_CANCEL);
  // Cancel ends the run at any stage, even mid-animation; the next Update handles phase 2.
  phase_ = 2;
  WaitForRelease(KEY_CANCEL);
}

}  // namespace shiori
