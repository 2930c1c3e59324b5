/*
 * Runs the yes/no question. Prepare makes four full-screen buffers and snapshots the screen into
 * the first. Enter builds a backdrop from either the paused movie's frame or the snapshot
 * darkened, lays the question picture's panel and buttons over it and cross-fades that in. Update
 * redraws only the buttons whose hover changed. OnDecide and OnCancel set the result, fade back to
 * the snapshot and end the loop. Finish resumes any movie this dialog paused and frees the
 * buffers.
 */
#include "modes/msg_mode.h"

#include <algorithm>
#include <span>

#include "gfx/blit.h"
#include "input/key_codes.h"

namespace shiori {
namespace {

// Indexed by kind, which Prepare clamps to 0 ... 3.
constexpr const char* kPictures[4] = {"qload_yn.abm", "end_yn.abm", "title_yn.abm", "cfini_yn.abm"};
// The centre of the yes button: 436 + 168 / 2 = 520 and 365 + 80 / 2 = 405.
constexpr platform::Point kYesCentre = {520, 405};
constexpr uint32_t kLingerMs = 100;

// v - floor(128 v / 256) on every colour byte; alpha stays.
void Darken(const CBuffer& from, CBuffer& to) {
  // Only the area both buffers share is written.
  const int rows = std::min(from.Height(), to.Height());
  const int width = std::min(from.Width(), to.Width());
  for (int y = 0; y < rows; ++y) {
    const uint8_t* s = from.pixels + static_cast<ptrdiff_t>(y) * from.pitch;
    uint8_t* d = to.pixels + static_cast<ptrdiff_t>(y) * to.pitch;
    for (int x = 0; x < width; ++x, s += 4, d += 4) {
      // The int arithmetic cannot overflow and roughly halves each value, rounding up: 201 - 25728
      // / 256 = 201 - 100 = 101, and 255 becomes 128.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(s[c] - (128 * s[c]) / 256);
      d[3] = s[3];
    }
  }
}

}  // namespace

// Item 0 is the panel, taken from the sheet's origin. The disabled picture of each button repeats
// its normal one.
const std::array<ButtonRect, 3> CMsgMode::kItems = {{
    {0, 4, 1280, 632, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 0},
    {436, 365, 168, 80, {0, 632}, {0, 712}, {0, 792}, {0, 632}, 0, 0},
    {706, 365, 136, 80, {168, 632}, {168, 712}, {168, 792}, {168, 632}, 0, 0},
}};

const char* const CMsgMode::kSounds[4][4] = {
    {"aa_sys07", "aa_sys03", "aa_sys04", "nonfile"},
    {"ab_sys07", "ab_sys03", "ab_sys04", "nonfile"},
    {"aa_sys07", "aa_sys03", "aa_sys04", "nonfile"},
    {"ab_sys07", "ab_sys03", "ab_sys04", "nonfile"},
};

const char* CMsgMode::Prepare(bool failBuffers) {
  // A kind outside the table is pulled to its nearest end, so 7 becomes 3 and -1 becomes 0.
  kind = std::clamp(kind, 0, 3);
  soundRow_ = SoundRowFromClock();
  struct Made {
    CBuffer& buffer;
    const char* name;
  } buffers[] = {{screenCopy_, "Back DIB "},
                 {backdrop_, "m_SecondaryDIB "},
                 {fadeFrom_, "m_SecondaryDIB_tmp DIB "},
                 {dialog_, "Back Surface "}};
  for (Made& made : buffers) {
    if (failBuffers || Create(made.buffer, BufferStorage::kHeap, kScreenWidth, kScreenHeight,
                              screen ? screen->mmxSwitch : nullptr) != kBufferOk) {
      // The first buffer that fails frees every buffer, including those already made.
      FreeBuffers();
      return made.name;
    }
    // The snapshot is taken as soon as its buffer exists, so it holds the screen as the caller
    // left it.
    if (&made.buffer == &screenCopy_ && screen) CopyScreen(screenCopy_, *screen);
  }
  return nullptr;
}

void CMsgMode::FreeBuffers() {
  for (CBuffer* b : {&screenCopy_, &backdrop_, &fadeFrom_, &dialog_}) Release(*b);
  ReleaseImageSet(sheet_);
}

void CMsgMode::Finish() {
  // The movie is resumed only if this dialog paused it; a movie that was already paused stays
  // paused.
  if (movie && moviePaused_) {
    movie->Resume();
    moviePaused_ = false;
  }
  host().StopSystemSound();
  FreeBuffers();
}

void CMsgMode::Enter() {
  hovered_ = previous_ = kNoItem;
  m_bRunning = 1;
  m_nResult = 0;
  moviePaused_ = false;
  // The backdrop: the paused movie's frame as it is, else the screen darkened.
  if (movie && movie->IsPlaying()) {
    movie->Pause();
    moviePaused_ = true;
    movie->GrabFrame(backdrop_);
    // The snapshot is replaced by the movie frame, so the closing fade returns to that frame.
    CopyScreen(screenCopy_, backdrop_);
  } else {
    Darken(screenCopy_, backdrop_);
  }
  const std::vector<uint8_t> file = host().LoadPictureFile(kPictures[kind]);
  if (file.empty() || !DecodeImageSet(sheet_, file) || !sheet_.picture.pixels) {
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  // The exit question plays nothing when it opens; its sound plays on yes.
  if (kind == kConfirmLoad) PlaySystemSound(kSounds[soundRow_][0]);
  if (kind == kConfirmTitle) PlaySystemSound(kSounds[soundRow_][2]);
  if (kind == kConfirmReset) PlaySystemSound(kSounds[soundRow_][3]);

  // dialog_ is composed once and then serves DrawItem as the clean picture under each button.
  CopyScreen(dialog_, backdrop_);
  for (const ButtonRect& item : kItems) {
    BlitAlpha(dialog_, item.x, item.y, item.width, item.height, sheet_.picture, item.normal.x,
              item.normal.y);
  }
  if (screen) {
    CopyScreen(fadeFrom_, *screen);
    CrossFade(fadeFrom_, dialog_);
  }
  GlidePointerTo(kYesCentre);
}

void CMsgMode::DrawItem(int item, const ChipPosition& chip, bool paint) {
  if (item == kNoItem || !screen) return;
  const ButtonRect& r = kItems[item];
  // The rectangle is restored from dialog_ first, so the new chip's alpha is not blended over the
  // old chip.
  BlitCopy(*screen, r.x, r.y, r.width, r.height, dialog_, r.x, r.y);
  BlitAlpha(*screen, r.x, r.y, r.width, r.height, sheet_.picture, chip.x, chip.y);
  if (paint) Paint(r.x, r.y, r.width, r.height);
}

void CMsgMode::Update() {
  hovered_ = HitTest(kItems, m_ptCursor, kYes, kNo);
  // On a change, the button left goes back to normal and the button entered gets its hover
  // picture.
  if (hovered_ != previous_) {
    if (previous_ != kNoItem) DrawItem(previous_, kItems[previous_].normal);
    if (hovered_ != kNoItem) DrawItem(hovered_, kItems[hovered_].hover);
  }
  previous_ = hovered_;
}

void CMsgMode::FadeOutToScreen() {
  if (!screen) return;
  CopyScreen(fadeFrom_, *screen);
  CrossFade(fadeFrom_, screenCopy_);
}

void CMsgMode::Linger() {
  uint32_t silentSince = host().Now();
  // The loop ends once no system sound has played for 100 ms, so the exit question's yes sound
  // plays out first. Ctrl, cancel, OK for the exit question, or an ending program cut it short.
  while (host().Now() - silentSince < kLingerMs) {
    if (host().SystemSoundPlaying()) silentSince = host().Now();
    if (Held(KEY_CTRL) || Held(KEY_CANCEL) || (kind == kConfirmExit && Held(KEY_OK))) break;
    if (!host().Pump()) break;
    host().SoundTick();
  }
}

void CMsgMode::OnDecide() {
  if (hovered_ != kNoItem) DrawItem(hovered_, kItems[hovered_].pressed);
  WaitForRelease(KEY_OK);
  // Only yes to the exit question keeps a sound playing; every other answer silences the dialog's
  // sound, except no to exit, which leaves it alone.
  if (hovered_ == kYes) {
    m_nResult = 1;
    if (kind == kConfirmExit) {
      PlaySystemSound(kSounds[soundRow_][1]);
    } else {
      host().StopSystemSound();
    }
  } else if (hovered_ == kNo) {
    m_nResult = 2;
    if (kind != kConfirmExit) host().StopSystemSound();
  } else {
    // A press on neither button changes nothing, and the dialog stays open.
    WaitForRelease(KEY_OK);
    return;
  }
  FadeOutToScreen();
  Linger();
  m_bRunning = 0;
  WaitForRelease(KEY_OK);
}

void CMsgMode::OnCancel() {
  WaitForRelease(KEY_CANCEL);
  m_nResult = 2;
  FadeOutToScreen();
  m_bRunning = 0;
  WaitForRelease(KEY_CANCEL);
}

void CMsgMode::MoveTo(int item) {
  MovePointerTo(kItems[item].Centre());
}

void CMsgMode::Arrow(uint32_t key, int fromNothing, int fromYes, int fromNo) {
  WaitForRelease(key);
  // With nothing hovered, any arrow goes to no. Right moves from yes to no, left moves from no to
  // yes, and up or down stays put.
  const int to = hovered_ == kYes ? fromYes : hovered_ == kNo ? fromNo : fromNothing;
  if (to != kNoItem) MoveTo(to);
  WaitForRelease(key);
}

void CMsgMode::OnUp() {
  Arrow(KEY_UP, kNo, kNoItem, kNoItem);
}
void CMsgMode::OnDown() {
  Arrow(KEY_DOWN, kNo, kNoItem, kNoItem);
}
void CMsgMode::OnLeft() {
  Arrow(KEY_LEFT, kNo, kNoItem, kYes);
}
void CMsgMode::OnRight() {
  Arrow(KEY_RIGHT, kNo, kNo, kNoItem);
}

}  // namespace shiori
