/*
 * Runs the music room: four switch buttons and sixteen track buttons, drawn from two chip sheets
 * over a background. Enter remembers the game's music, fades the game's screen and its music out
 * together, and fades the room in. Leave fades back and restarts the remembered music. Each Update
 * redraws hover changes and reacts to the music being switched off. It also handles a finished
 * track by playing the next, keeping repeat looping through the loop flag, or clearing the
 * selection. track_ and playMode_ decide the picture DrawItem picks for each button.
 */
#include "modes/music_mode.h"

#include <algorithm>
#include <cstdio>

#include "gfx/blit.h"
#include "input/key_codes.h"

namespace shiori {
namespace {

constexpr int kChipSheetWidth = 816;
constexpr int kChipSheetHeight = 296;
constexpr int kTrackSheetWidth = 1256;
constexpr int kTrackSheetHeight = 959;
// The track sheet: hover 320 rows below the normal picture, pressed 640.
constexpr int kHoverRows = 320;
constexpr int kPressedRows = 640;

// The pictures sit side by side on row cy: normal at x 0, hover at w, pressed and disabled both at
// 2 w. The first switch, 192 wide, takes hover from (192, 0) and pressed from (384, 0).
ButtonRect Switch(int x, int y, int w, int h, int cy) {
  return {x, y, w, h, {0, cy}, {w, cy}, {2 * w, cy}, {2 * w, cy}, 0, 0};
}

// Every track button is 80 high. The track at (344, 0) takes hover from (344, 320) and pressed
// from (344, 640).
ButtonRect Track(int x, int y, int w, int px, int py) {
  return {x,
          y,
          w,
          80,
          {px, py},
          {px, py + kHoverRows},
          {px, py + kPressedRows},
          {px, py + kPressedRows},
          0,
          0};
}

}  // namespace

// The order fixes the item numbers: the switches are 0 ... 3 and the tracks are 4 ... 19, in two
// columns of eight.
const std::array<ButtonRect, CBGMMode::kItemCount> CBGMMode::kItems = {{
    Switch(46, 165, 192, 80, 0),   Switch(46, 314, 272, 80, 80),   Switch(46, 463, 200, 80, 160),
    Switch(34, 612, 144, 56, 240), Track(364, 28, 334, 0, 0),      Track(364, 108, 176, 344, 0),
    Track(364, 197, 128, 520, 0),  Track(364, 277, 376, 648, 0),   Track(364, 365, 128, 1024, 0),
    Track(364, 445, 272, 0, 80),   Track(364, 532, 216, 272, 80),  Track(364, 612, 216, 488, 80),
    Track(757, 28, 216, 704, 80),  Track(757, 108, 208, 920, 80),  Track(757, 197, 128, 1128, 80),
    Track(757, 277, 352, 0, 160),  Track(757, 365, 368, 352, 160), Track(757, 445, 400, 720, 160),
    Track(757, 532, 432, 0, 240),  Track(757, 612, 224, 432, 240),
}};

// [item][up, down, left, right]; kNoItem: nothing.
const int CBGMMode::kArrows[kItemCount][4] = {
    {kNoItem, 1, kNoItem, 4},
    {0, 2, kNoItem, 4},
    {1, 3, kNoItem, 4},
    {2, kNoItem, kNoItem, 4},
    {kNoItem, 5, 0, 12},
    {4, 6, 0, 13},
    {5, 7, 0, 14},
    {6, 8, 0, 15},
    {7, 9, 0, 16},
    {8, 10, 0, 17},
    {9, 11, 0, 18},
    {10, kNoItem, 0, 19},
    {kNoItem, 13, 4, kNoItem},
    {12, 14, 5, kNoItem},
    {13, 15, 6, kNoItem},
    {14, 16, 7, kNoItem},
    {15, 17, 8, kNoItem},
    {16, 18, 9, kNoItem},
    {17, 19, 10, kNoItem},
    {18, kNoItem, 11, kNoItem},
};

const char* CBGMMode::Prepare(bool failBuffers) {
  // game_ shares the name "Backup Surface " with backup_, so a failure of either reports the same
  // name.
  return MakeWorkBuffers(
      {{back_, kScreenWidth, kScreenHeight, "Back Surface "},
       {chips_.picture, kChipSheetWidth, kChipSheetHeight, "Chip Surface "},
       // BGMボタン Surface
       {tracks_.picture, kTrackSheetWidth, kTrackSheetHeight, "BGM\x83{\x83^\x83\x93 Surface "},
       {backup_, kScreenWidth, kScreenHeight, "Backup Surface "},
       {game_, kScreenWidth, kScreenHeight, "Backup Surface "}},
      failBuffers);
}

void CBGMMode::FreeBuffers() {
  for (CBuffer* b : {&back_, &backup_, &game_}) Release(*b);
  for (ImageSet* set : {&chips_, &tracks_}) ReleaseImageSet(*set);
}

bool CBGMMode::Load(ImageSet& set, const char* name) {
  const std::vector<uint8_t> file = host().LoadPictureFile(name);
  // Fails on a missing file, a failed decode or a picture without pixels.
  return !file.empty() && DecodeImageSet(set, file) && set.picture.pixels;
}

// ---- drawing

void CBGMMode::DrawItem(int item, bool pressed) {
  if (item == kNoItem || !screen) return;
  const ButtonRect& r = kItems[static_cast<size_t>(item)];
  const bool hovered = item == hovered_;
  // The pressed picture is used only while the pointer is on the item and `pressed` is set.
  int state = hovered ? (pressed ? kItemPressed : kItemHover) : kItemNormal;
  const ImageSet* sheet = &chips_;
  if (item >= kFirstTrack) {
    sheet = &tracks_;
    // The current track is always drawn pressed, and drawing it is what sets playing_.
    if (item - kFirstTrack == track_) {
      state = kItemPressed;
      playing_ = true;
    }
  } else if ((item == kContinuous && playMode_ == kContinuousPlay) ||
             (item == kRepeat && playMode_ == kRepeatPlay)) {
    state = kItemDisabled;  // the fourth picture: the active switch
  }
  const ChipPosition& chip = ChipOf(r, state);
  // The background under the button is restored first, so the alpha chip never blends over an old
  // chip.
  BlitCopy(*screen, r.x, r.y, r.width, r.height, back_, r.x, r.y);
  BlitAlpha(*screen, r.x, r.y, r.width, r.height, sheet->picture, chip.x, chip.y);
}

void CBGMMode::DrawAll() {
  for (int item = 0; item < kItemCount; ++item) DrawItem(item, false);
}

void CBGMMode::PaintItem(int item) {
  const ButtonRect& r = kItems[static_cast<size_t>(item)];
  // The painted rectangle is one pixel wider and taller than the button.
  Paint(r.x, r.y, r.width + 1, r.height + 1);
}

// The screen's fade-out with the music going down step by step to silence
// with it; the music channel stopped at the end.
void CBGMMode::FadeWithMusic(const CBuffer& picture) {
  const int s = music_.MusicAttenuationSetting();
  int k = 31;
  FadeOut(picture, [&](int) {
    // k grows by 32 each step, so with s = 0 the values are 12, 24, 37 and so on. On the eighth
    // step k = 255 and the value reaches 100. With s = 40 the first step gives 40 + 31 * 60 / 255
    // = 47.
    music_.SetMusicAttenuation(std::min(100, s + k * (100 - s) / 255));
    k += 32;
  });
  music_.StopMusicChannel();
}

// ---- opening and closing

void CBGMMode::Enter() {
  hovered_ = previous_ = track_ = kNoItem;
  playing_ = false;
  m_bRunning = 1;
  m_nResult = 0;
  playMode_ = kNormalPlay;
  ImageSet background;
  if (!Load(background, "bgmm_bk.bmp") || !Load(chips_, "bgmm_cp.abm") ||
      !Load(tracks_, "bgmm000.abm")) {
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  BlitCopy(back_, 0, 0, kScreenWidth, kScreenHeight, background.picture, 0, 0);
  remembered_ = music_.CurrentMusicName();
  // Without a screen the room runs with no fades or drawing.
  if (!screen) return;
  // The game's screen is kept so that Leave can fade back to it.
  CopyScreen(game_, *screen);
  FadeWithMusic(game_);
  CopyScreen(*screen, back_);
  DrawAll();
  // backup_ holds the room as drawn, which is the picture FadeIn brings up.
  CopyScreen(backup_, *screen);
  FadeIn(backup_);
}

void CBGMMode::Leave() {
  if (screen) {
    // The fade-out starts from the room as it is now, with its current hover and pressed buttons.
    CopyScreen(backup_, *screen);
    FadeWithMusic(backup_);
  }
  // The game's music again, looping. A game that had none stays silent.
  if (!remembered_.empty()) music_.PlayMusic(remembered_, true);
  if (screen) FadeIn(game_);
  m_bRunning = 0;
}

// ---- each pass

void CBGMMode::Update() {
  hovered_ = HitTest(kItems, m_ptCursor);
  if (hovered_ != previous_) {
    for (int item : {previous_, hovered_}) {
      if (item == kNoItem) continue;
      DrawItem(item, false);
      PaintItem(item);
    }
    previous_ = hovered_;
  }
  // When the music has been switched off elsewhere, the selection and play mode are reset and the
  // whole room is redrawn.
  if (!music_.MusicOn() && track_ != kNoItem) {
    music_.StopMusicChannel();
    track_ = kNoItem;
    playing_ = false;
    playMode_ = kNormalPlay;
    DrawAll();
    PaintAll();
  }
  bool changed = false;
  const int loop = music_.MusicLoopFlag();
  if (playMode_ == kRepeatPlay) {
    // Repeat mode holds the loop flag at 2, and the other modes hold it at 1.
    if (loop == 1) music_.SetMusicLoopFlag(2);
  } else {
    if (loop == 2) music_.SetMusicLoopFlag(1);
    if (playing_ && music_.MusicChannelIdle()) {
      if (playMode_ == kContinuousPlay) {
        // The last track wraps around to the first.
        PlayTrack((track_ + 1) % kTracks);
      } else {
        music_.StopMusicChannel();
        const int was = track_;
        track_ = kNoItem;
        playing_ = false;
        if (was != kNoItem) DrawItem(kFirstTrack + was, false);
      }
      changed = true;
    }
  }
  // The screen is painted only when a track change redrew something.
  if (changed) PaintAll();
}

void CBGMMode::PlayTrack(int track) {
  const int was = track_;
  track_ = track;
  char name[16];
  // Track 0 plays "bgm01".
  std::snprintf(name, sizeof name, "bgm%02d", track + 1);
  music_.PlayMusic(name, playMode_ == kRepeatPlay);
  // The previous track's button is redrawn unpressed, unless the same track was chosen again.
  if (was != kNoItem && was != track) DrawItem(kFirstTrack + was, false);
  DrawItem(kFirstTrack + track, false);
}

void CBGMMode::SetPlayMode(int mode) {
  // Choosing the active switch turns it off. With continuous on, continuous returns to normal play
  // and repeat switches to repeat.
  playMode_ = playMode_ == mode ? kNormalPlay : mode;
  DrawItem(kContinuous, false);
  DrawItem(kRepeat, false);
}

void CBGMMode::StopTrack() {
  music_.StopMusicChannel();
  track_ = kNoItem;
  playing_ = false;
  // The buttons are redrawn but not painted; OnDecide paints the screen afterwards.
  DrawAll();
}

void CBGMMode::OnDecide() {
  const int item = hovered_;
  if (item != kNoItem) {
    DrawItem(item, true);
    PaintItem(item);
  }
  WaitForRelease(KEY_OK);
  switch (item) {
    case kContinuous:
      SetPlayMode(kContinuousPlay);
      break;
    case kRepeat:
      SetPlayMode(kRepeatPlay);
      break;
    case kStop:
      StopTrack();
      break;
    case kReturn:
      Leave();
      break;
    case kNoItem:
      break;
    default:
      // Every other item is a track button, so its track index is its item number less
      // kFirstTrack.
      PlayTrack(item - kFirstTrack);
      break;
  }
  // After Leave the room has already faded back to the game, so nothing is painted.
  if (m_bRunning) PaintAll();
  WaitForRelease(KEY_OK);
}

void CBGMMode::OnCancel() {
  WaitForRelease(KEY_CANCEL);
  Leave();
  WaitForRelease(KEY_CANCEL);
}

void CBGMMode::Arrow(int direction) {
  static constexpr uint32_t kKeys[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
  WaitForRelease(kKeys[direction]);
  // With nothing hovered, any arrow goes to the first track. Otherwise the table decides; for
  // example, item 7 moves right to 15.
  const int to = hovered_ == kNoItem ? kFirstTrack : kArrows[hovered_][direction];
  if (to != kNoItem) MovePointerTo(kItems[static_cast<size_t>(to)].Centre());
  WaitForRelease(kKeys[direction]);
}

}  // namespace shiori
