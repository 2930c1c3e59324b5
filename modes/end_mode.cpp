/*
 * Builds the endings page and closes it again. Prepare makes three screen-sized heap buffers, and
 * Enter needs all three because it draws into each of them. Enter decodes the background picture,
 * fades the current screen out, draws each row's frame and text into the work buffer and fades
 * that in. Close fades back to the game's own picture. RowText checks each ending's global flag
 * and reads the game's names only once one flag is set, at most once per opening. FreeBuffers
 * releases the buffers on a failed Prepare, on Finish and on destruction.
 */
#include "modes/end_mode.h"

#include <cstdio>

#include "gfx/anti_font.h"
#include "gfx/blit.h"
#include "gfx/image_set.h"

namespace shiori {
namespace {

// エンディング情報画面
constexpr char kHeadingText[] =
    "\x83\x47\x83\x93\x83\x66\x83\x42\x83\x93\x83\x4F\x8F\xEE\x95\xF1\x89\xE6\x96\xCA";
// 　Unknown
constexpr char kUnknown[] = "\x81\x40Unknown";
// エンド
constexpr char kEnd[] = "\x83\x47\x83\x93\x83\x68";
// Global flag names for rows 0 ... 4, indexed by row; only a value of exactly 1 counts as that
// ending reached.
constexpr const char* kFlags[5] = {"end01", "end02", "end03", "end04", "end05"};
constexpr uint32_t kBlack = 0x000000;  // COLORREF

}  // namespace

// Five row frames, then the heading at index kHeading; the larger step from y 154 to 196 splits
// the first three rows from the last two.
const std::array<ButtonRect, CEndMode::kRows> CEndMode::kItems = {{
    {64, 98, 370, 24, {}, {}, {}, {}, 0, 0},
    {64, 126, 370, 24, {}, {}, {}, {}, 0, 0},
    {64, 154, 370, 24, {}, {}, {}, {}, 0, 0},
    {64, 196, 370, 24, {}, {}, {}, {}, 0, 0},
    {64, 224, 370, 24, {}, {}, {}, {}, 0, 0},
    {40, 52, 320, 24, {}, {}, {}, {}, 0, 0},
}};

// Buffers are made in order; the first failure, or any one when failBuffers is set, frees all of
// them and returns that buffer's name, so the caller has either all three or none.
const char* CEndMode::Prepare(bool failBuffers) {
  const int32_t* mmx = screen ? screen->mmxSwitch : nullptr;
  struct Made {
    CBuffer& buffer;
    const char* name;
  } buffers[] = {{work_, "Back DIB "}, {page_, "Back Surface "}, {background_, "Back DIB "}};
  for (Made& made : buffers) {
    if (failBuffers ||
        Create(made.buffer, BufferStorage::kHeap, kScreenWidth, kScreenHeight, mmx) != kBufferOk) {
      FreeBuffers();
      return made.name;
    }
  }
  return nullptr;
}

void CEndMode::FreeBuffers() {
  for (CBuffer* b : {&background_, &work_, &page_}) Release(*b);
}

std::string CEndMode::RowText(int row) {
  const std::optional<int32_t> flag = endings_.GlobalInt(kFlags[row]);
  // A missing global, a non-integer or any value other than 1 shows the row as unknown, and in
  // that case the names are not read.
  if (!flag || *flag != 1) return kUnknown;
  if (!namesRead_) {
    names_ = endings_.EndingNames();
    namesRead_ = true;
  }
  const std::string& name = names_[static_cast<size_t>(row)];
  if (name.empty()) {
    // A game that names no character: the ending's number instead.
    char fallback[24];
    std::snprintf(fallback, sizeof fallback, "\x81\x40No.%d", row + 1);
    return fallback;
  }
  return " " + name + kEnd;
}

void CEndMode::Enter() {
  namesRead_ = false;
  m_bRunning = 1;
  m_nResult = 0;
  ImageSet picture;
  const std::vector<uint8_t> file = host().LoadPictureFile("endm_bk.bmp");
  // A missing or undecodable background ends the screen at once with result -1, before any buffer
  // is drawn into.
  if (file.empty() || !DecodeImageSet(picture, file) || !picture.picture.pixels) {
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  BlitCopy(background_, 0, 0, kScreenWidth, kScreenHeight, picture.picture, 0, 0);
  if (!screen) return;
  // The current picture is copied into page_ so that the fade-out starts from what the player
  // sees.
  CopyScreen(page_, *screen);
  FadeOut(page_);
  // The page: each row's frame (a line down its left edge and one along
  // its foot) and its text.
  CopyScreen(work_, background_);
  CAntiFont& font = endings_.Font();
  for (int row = 0; row < kRows; ++row) {
    const ButtonRect& r = kItems[static_cast<size_t>(row)];
    FillColour(work_, r.x, r.y, 1, r.height, kBlack);
    FillColour(work_, r.x, r.y + r.height, r.width, 1, kBlack);
    const std::string text = row == kHeading ? std::string(kHeadingText) : RowText(row);
    font.DrawString(text, static_cast<int>(text.size()), r.x + 4, r.y + 4, kBlack, work_);
  }
  FadeIn(work_);
  CopyScreen(*screen, work_);
  PaintAll();
}

void CEndMode::Close(uint32_t key) {
  // Waiting for release both before and after the fades keeps the closing press from reaching
  // whatever runs next.
  WaitForRelease(key);
  if (screen) {
    CopyScreen(page_, *screen);
    FadeOut(page_);
    // The game's picture as it was when the screen opened.
    if (const CBuffer* game = endings_.GameScreen()) FadeIn(*game);
  }
  m_bRunning = 0;
  WaitForRelease(key);
}

}  // namespace shiori
