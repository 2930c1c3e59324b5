/*
 * Runs the save and load screen; `mode` chooses the picture files, which rows act, and whether the
 * quick-save row shows. Prepare makes the work buffers and draws the sound row. Enter loads the
 * pictures, fills rows_ for the page of the most recent save, draws it and fades it in. Update
 * follows the pointer, redrawing items and the preview. OnDecide switches pages or opens the
 * yes/no panel. RunPanel runs its own loop (PanelLoop, PanelKeys) over backup_ until outcome_ is
 * set, and PanelYes writes or reads the slot. While saving, a comment field takes text through
 * OnMessage, and Finish hides it and frees the buffers.
 */
#include "modes/save_mode.h"

#include <algorithm>
#include <cstdio>

#include "gfx/anti_font.h"
#include "gfx/blit.h"
#include "gfx/stretch.h"
#include "input/key_codes.h"
#include "platform/local_time.h"
#include "platform/messages.h"

namespace shiori {
namespace {

// Size of a stored thumbnail. CaptureThumbnail halves a 1120 x 630 game screen, or quarters a 2240
// x 1260 one, to reach it.
constexpr int kSavedThumbWidth = 560;
constexpr int kSavedThumbHeight = 315;
constexpr int kChipWidth = 624;
constexpr int kChipHeight = 360;
constexpr int kYesNoHeight = 872;
// Centre of the yes button: it spans x 436 to 604 and y 365 to 445, so the centre is (520, 405).
constexpr platform::Point kPanelYesCentre = {520, 405};
constexpr size_t kCommentLimit = 32;
// The caret is on for the first 500 ms of each 1000 ms counted from caretSince_.
constexpr uint32_t kCaretPeriodMs = 1000;
constexpr char kNoDate[] = "----/--/-- --:--";

// The quick slot reads "QSave:". Other slots show slot + 1, so slot 12 gives "No.13", and slot 99
// gives "No.00".
std::string Label(int slot) {
  char label[16];
  if (slot == CSaveMode::kQuickSlot) return "QSave:";
  std::snprintf(label, sizeof label, "No.%02d", slot == 99 ? 0 : slot + 1);
  return label;
}

// Save times are kept in nanoseconds; BuildRows divides by this to get seconds for ToLocalTime.
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

// clang-format off
const std::array<ButtonRect, 31> CSaveMode::kItems = [] {
  // Page rows are stacked 64 px apart from y 71, so row 3 sits at y 263. Their normal, hover and
  // pressed chips are at sheet y 0, 64 and 128.
  std::array<ButtonRect, 31> items{};
  for (int i = 0; i < kRows; ++i)
    items[i] = {657, 71 + 64 * i, 608, 64, {0, 0}, {0, 64}, {0, 128}, {0, 0}, 0, 0};
  // Tabs are 48 px wide from x 770, and tab j's chips sit in sheet column 48·j.
  for (int j = 0; j < kPages; ++j)
    items[kFirstTab + j] = {770 + 48 * j, 15, 48, 48, {48 * j, 192}, {48 * j, 240}, {48 * j, 288},
                            {48 * j, 192}, 0, 0};
  items[kReturn] = {248, 642, 144, 56, {480, 192}, {480, 248}, {480, 304}, {480, 192}, 0, 0};
  // The marker's x and y are an offset: DrawItem adds them to the row's own position.
  items[kMarker] = {505, 3, 56, 24, {0, 336}, {0, 336}, {0, 336}, {0, 336}, 0, 0};
  // The preview is only an area. It has no chips and is filled by ShowThumbnail and ShowCaptured.
  items[kPreview] = {43, 157, kSavedThumbWidth, kSavedThumbHeight, {}, {}, {}, {}, 0, 0};
  items[kQuickRow] = {16, 530, 608, 64, {0, 0}, {0, 64}, {0, 128}, {0, 0}, 0, 0};
  // Each panel takes three items: the panel itself, yes at panel+1 and no at panel+2. Both modes
  // share the geometry and differ only by the sheet loaded.
  for (int panel : {kSavePanel, kLoadPanel}) {
    items[panel] = {0, 4, 1280, 632, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 0};
    items[panel + 1] = {436, 365, 168, 80, {0, 632}, {0, 712}, {0, 792}, {0, 632}, 0, 0};
    items[panel + 2] = {706, 365, 136, 80, {168, 632}, {168, 712}, {168, 792}, {168, 632}, 0, 0};
  }
  items[kComment] = {384, 314, 512, 40, {}, {}, {}, {}, 0, 0};
  return items;
}();

// Row soundRow_ is used. Column 0 plays on opening the save panel, 1 on confirming a save, and 2
// on opening the load panel.
const char* const CSaveMode::kSounds[4][3] = {
    {"aa_sys05", "aa_sys06", "aa_sys07"},
    {"ab_sys05", "ab_sys06", "ab_sys07"},
    {"aa_sys05", "aa_sys06", "aa_sys07"},
    {"ab_sys05", "ab_sys06", "ab_sys07"},
};
// clang-format on

// ---- the launch

const char* CSaveMode::Prepare(bool failBuffers) {
  soundRow_ = SoundRowFromClock();
  loaded_ = false;
  // If any buffer cannot be made, the returned name is the one for the failure message.
  return MakeWorkBuffers({{back_, kScreenWidth, kScreenHeight, "Back Surface "},
                          {chips_.picture, kChipWidth, kChipHeight, "Chip Surface "},
                          {yesNo_.picture, kScreenWidth, kYesNoHeight, "YesNo Surface "},
                          {capture_, kSavedThumbWidth, kSavedThumbHeight, "Capture Surface "},
                          {backup_, kScreenWidth, kScreenHeight, "Backup Surface "}},
                         failBuffers);
}

void CSaveMode::FreeBuffers() {
  for (CBuffer* b : {&back_, &backup_, &capture_}) Release(*b);
  for (ImageSet* set : {&chips_, &yesNo_}) ReleaseImageSet(*set);
}

void CSaveMode::Finish() {
  // The field is hidden before FocusField runs, so FocusField switches text input off, and only
  // then are the buffers freed.
  field_.Show(false);
  FocusField(false);
  panelOpen_ = false;
  FreeBuffers();
}

void CSaveMode::DisplayModeChanged() {
  // The field's area is handed to the input method again after the display mode changes.
  if (field_.Visible()) saves_.TextInput(true, field_.Area());
}

// ---- the screen

bool CSaveMode::LoadPictures() {
  const bool saving = mode == kSaving;
  const char* names[3] = {saving ? "save_bk.bmp" : "load_bk.bmp",
                          saving ? "save_cp.abm" : "load_cp.abm",
                          saving ? "save_yn.abm" : "load_yn.abm"};
  // The background is decoded into a local set and copied into back_. The chip and yes/no sheets
  // are decoded straight into their sets.
  ImageSet background;
  std::vector<uint8_t> file = host().LoadPictureFile(names[0]);
  // A missing or undecodable file of any of the three fails the whole load.
  if (file.empty() || !DecodeImageSet(background, file) || !background.picture.pixels) return false;
  BlitCopy(back_, 0, 0, kScreenWidth, kScreenHeight, background.picture, 0, 0);
  for (int i = 1; i < 3; ++i) {
    ImageSet& set = i == 1 ? chips_ : yesNo_;
    file = host().LoadPictureFile(names[i]);
    if (file.empty() || !DecodeImageSet(set, file) || !set.picture.pixels) return false;
  }
  return true;
}

void CSaveMode::Enter() {
  page_ = 0;
  hovered_ = previous_ = panelHovered_ = panelPrevious_ = kNoItem;
  outcome_ = 0;
  enterPressed_ = false;
  m_bRunning = 1;
  m_nResult = 0;
  recent_ = saves_.MostRecentSlot();
  // Opens on the page of the most recent save: slot 23 gives page 2.
  if (recent_ != kNoItem) page_ = recent_ / 10;
  BuildRows();
  if (!LoadPictures()) {
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  // Without a screen the mode still runs, but draws nothing.
  if (!screen) return;
  DrawPage();
  // backup_ takes the drawn page so that the fade-in ends on it.
  CopyScreen(backup_, *screen);
  FadeIn(backup_);
}

int CSaveMode::SlotOfItem(int item) const {
  if (item == kQuickRow) return kQuickSlot;
  // For example, page 2 and item 3 give slot 23.
  return page_ * 10 + item;
}

void CSaveMode::BuildRows() {
  // The loop runs one past the page rows. Index kRows holds the quick slot, so rows_ needs kRows +
  // 1 entries.
  for (int row = 0; row <= kRows; ++row) {
    const int slot = row == kRows ? kQuickSlot : page_ * 10 + row;
    const ISaveScreenHost::Slot stored = saves_.ReadSlot(slot);
    Row& r = rows_[row];
    r.exists = stored.exists;
    if (stored.exists) {
      const platform::LocalTime t = platform::ToLocalTime(stored.writeTime / kNanosecondsPerSecond);
      char date[40];
      std::snprintf(date, sizeof date, "%04d/%02d/%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                    t.minute);
      // The label, a space, then the time in year/month/day hour:minute form.
      r.line = Label(slot) + " " + date;
      r.memo = stored.memo;
      r.comment = stored.comment;
    } else {
      r.line = Label(slot) + " " + kNoDate;
      r.memo.clear();
      r.comment.clear();
    }
  }
}

int CSaveMode::NormalState(int item) const {
  // The open page's tab stays pressed.
  return item == kFirstTab + page_ ? kItemPressed : kItemNormal;
}

void CSaveMode::DrawItem(int item, int state) {
  if (item == kNoItem || !screen) return;
  const ButtonRect& r = kItems[item];
  // The background is restored under the item first, so the chip blends over a clean area rather
  // than over its previous state.
  BlitCopy(*screen, r.x, r.y, r.width, r.height, back_, r.x, r.y);
  const ChipPosition& chip = ChipOf(r, state);
  BlitAlpha(*screen, r.x, r.y, r.width, r.height, chips_.picture, chip.x, chip.y);
  // Only page rows and the quick row carry text and the marker.
  if (item >= kRows && item != kQuickRow) return;
  const Row& row = rows_[RowIndex(item)];
  CAntiFont& font = saves_.Font();
  font.DrawString(row.line, static_cast<int>(row.line.size()), r.x + 64, r.y + 10, kScreenTextWhite,
                  *screen);
  // The comment line is drawn only for slots that exist; empty slots show just the placeholder
  // date.
  if (row.exists)
    font.DrawString(row.comment, static_cast<int>(row.comment.size()), r.x + 118, r.y + 28,
                    kScreenTextWhite, *screen);
  // The recent-save marker goes on a page row whose slot matches recent_, never on the quick row.
  if (item != kQuickRow && SlotOfItem(item) == recent_) {
    const ButtonRect& marker = kItems[kMarker];
    BlitAlpha(*screen, r.x + marker.x, r.y + marker.y, marker.width, marker.height, chips_.picture,
              marker.normal.x, marker.normal.y);
  }
}

void CSaveMode::DrawPage() {
  if (!screen) return;
  CopyScreen(*screen, back_);
  for (int item = 0; item <= kReturn; ++item)
    DrawItem(item, item == hovered_ ? kItemHover : NormalState(item));
  // The quick row is drawn only while loading; saving has no quick-save row.
  if (mode == kLoading) DrawItem(kQuickRow, hovered_ == kQuickRow ? kItemHover : kItemNormal);
}

void CSaveMode::ShowThumbnail(int slot) {
  if (!screen) return;
  const ButtonRect& r = kItems[kPreview];
  std::vector<uint8_t> pixels;
  if (saves_.ReadThumbnail(slot, pixels)) {
    CBuffer view;
    MakeView(view, kSavedThumbWidth, 32, kSavedThumbHeight, pixels.data());
    BlitCopy(*screen, r.x, r.y, r.width, r.height, view, 0, 0);
  } else {
    BlitCopy(*screen, r.x, r.y, r.width, r.height, back_, r.x, r.y);
  }
  Paint(r.x, r.y, r.width, r.height);
}

void CSaveMode::ShowCaptured() {
  if (!screen) return;
  const ButtonRect& r = kItems[kPreview];
  // Not painted here: RunPanel's final PaintAll shows it.
  BlitCopy(*screen, r.x, r.y, r.width, r.height, capture_, 0, 0);
}

void CSaveMode::Update() {
  // The quick row lies outside the tested range, so it is hit-tested on its own, and only while
  // loading.
  hovered_ = HitTest(kItems, m_ptCursor, 0, kReturn);
  if (hovered_ == kNoItem && mode == kLoading && kItems[kQuickRow].Contains(m_ptCursor))
    hovered_ = kQuickRow;
  // Nothing is drawn unless the hovered item changed.
  if (hovered_ == previous_) return;
  if (previous_ != kNoItem) {
    DrawItem(previous_, NormalState(previous_));
    const ButtonRect& r = kItems[previous_];
    Paint(r.x, r.y, r.width + 1, r.height + 1);
  }
  if (hovered_ != kNoItem) {
    DrawItem(hovered_, kItemHover);
    const ButtonRect& r = kItems[hovered_];
    Paint(r.x, r.y, r.width + 1, r.height + 1);
    // Hovering a row (page or quick) also shows that slot's thumbnail.
    if (hovered_ < kRows || hovered_ == kQuickRow) ShowThumbnail(SlotOfItem(hovered_));
  }
  previous_ = hovered_;
}

void CSaveMode::OnDecide() {
  // The item is taken before the wait, so releasing elsewhere still acts on the item that was
  // pressed.
  const int item = hovered_;
  if (item != kNoItem) {
    DrawItem(item, kItemPressed);
    const ButtonRect& r = kItems[item];
    Paint(r.x, r.y, r.width + 1, r.height + 1);
  }
  WaitForRelease(KEY_OK);
  if (item == kReturn) {
    m_bRunning = 0;
  } else if (item >= kFirstTab && item < kFirstTab + kPages) {
    // A tab switches the page, so the rows are re-read before redrawing.
    page_ = item - kFirstTab;
    BuildRows();
    DrawPage();
    PaintAll();
  } else if (item < kRows || item == kQuickRow) {
    const Row& row = rows_[RowIndex(item)];
    // In save mode any page row opens the panel, empty or not. The quick row only redraws there,
    // and loading needs an existing slot.
    if (mode == kSaving && item != kQuickRow) {
      PlaySystemSound(kSounds[soundRow_][0]);
      RunPanel(item);
      // After a successful load the screen is left as the panel left it, for the launcher.
      if (!loaded_) DrawItem(item, kItemNormal);
    } else if (mode == kLoading && row.exists) {
      PlaySystemSound(kSounds[soundRow_][2]);
      RunPanel(item);
      if (loaded_) {
        m_bRunning = 0;
      } else {
        DrawItem(item, kItemNormal);
      }
    } else {
      DrawItem(item, kItemNormal);
    }
    // The row is no longer shown hovered: the next pass highlights it again.
    previous_ = kNoItem;
  }
  if (!loaded_) PaintAll();
  // A second wait catches a key still held when the panel closed.
  WaitForRelease(KEY_OK);
}

void CSaveMode::OnCancel() {
  WaitForRelease(KEY_CANCEL);
  m_bRunning = 0;
  WaitForRelease(KEY_CANCEL);
}

void CSaveMode::MoveTo(int item) {
  // The pointer jumps to the item's centre, and the next Update highlights it.
  MovePointerTo(kItems[item].Centre());
}

void CSaveMode::Arrow(uint32_t key, int target) {
  WaitForRelease(key);
  if (target != kNoItem) MoveTo(target);
  WaitForRelease(key);
}

void CSaveMode::OnUp() {
  const int h = hovered_;
  int to = kNoItem;
  if (h == kNoItem) {
    to = 0;
  } else if (h < kRows) {
    // Up from the first row goes to the open page's tab.
    to = h == 0 ? kFirstTab + page_ : h - 1;
  } else if (h == kReturn) {
    to = kRows - 1;
  } else if (h == kQuickRow) {
    to = kFirstTab + page_;
  }
  Arrow(KEY_UP, to);
}

void CSaveMode::OnDown() {
  const int h = hovered_;
  int to = kNoItem;
  if (h == kNoItem) {
    to = 0;
  } else if (h < kRows) {
    // Down from the last row goes to Return.
    to = h == kRows - 1 ? kReturn : h + 1;
  } else if (h >= kFirstTab && h < kFirstTab + kPages) {
    to = 0;
  }
  Arrow(KEY_DOWN, to);
}

void CSaveMode::OnLeft() {
  const int h = hovered_;
  int to = kNoItem;
  if (h == kNoItem) {
    to = 0;
  } else if (h < kRows) {
    // Left from a row reaches the quick row only while loading; while saving it does nothing.
    to = mode == kLoading ? kQuickRow : kNoItem;
  } else if (h > kFirstTab && h < kFirstTab + kPages) {
    to = h - 1;
  }
  Arrow(KEY_LEFT, to);
}

void CSaveMode::OnRight() {
  const int h = hovered_;
  int to = kNoItem;
  // Right from the quick row goes back to row 0.
  if (h == kNoItem || h == kQuickRow) {
    to = 0;
  } else if (h >= kFirstTab && h < kFirstTab + kPages - 1) {
    to = h + 1;
  }
  Arrow(KEY_RIGHT, to);
}

// ---- window messages: the comment field's keys and text

intptr_t CSaveMode::OnMessage(platform::IWindow* window, uint32_t message, uintptr_t wParam,
                              intptr_t lParam) {
  // Tab focuses the field only while saving and unfocused; otherwise it takes the focus away.
  if (message == platform::kWmKeyDown && wParam == platform::kVkTab) {
    // Tab moves the focus between the field and the screen.
    FocusField(mode == kSaving && !field_.HasFocus());
  } else if (message == platform::kWmKeyDown && wParam == platform::kVkReturn &&
             field_.HasFocus()) {
    // Only sets a flag: PanelLoop acts on it in the next pass.
    enterPressed_ = true;
  } else if (field_.HasFocus() && field_.OnMessage(message, wParam, lParam)) {
    // An edit restarts the blink, so the caret shows while typing.
    caretSince_ = host().Now();
  }
  // Every message still reaches the base, so painting and WM_CLOSE are handled even during typing.
  return IProgMode::OnMessage(window, message, wParam, lParam);
}

void CSaveMode::FocusField(bool focus) {
  // A hidden field never takes focus, but it can always lose it.
  if (focus && !field_.Visible()) return;
  field_.SetFocus(focus);
  caretSince_ = host().Now();
  // The input method stays on while the field shows, so that the keys that
  // move the focus keep reaching the screen as key messages.
  saves_.TextInput(field_.Visible(), field_.Area());
}

void CSaveMode::DrawField() {
  if (!screen || !field_.Visible()) return;
  // For example, 1300 ms after caretSince_ gives 300 < 500, so the caret is on; 1700 ms gives 700,
  // so it is off.
  const bool caretOn =
      field_.HasFocus() && (host().Now() - caretSince_) % kCaretPeriodMs < kCaretPeriodMs / 2;
  // Redraws only when the text changed or the caret flipped, to avoid painting the field every
  // pass.
  if (!field_.Dirty() && caretOn == caretShown_) return;
  caretShown_ = caretOn;
  field_.Draw(*screen, saves_.Font(), caretOn);
  const platform::Rect& a = field_.Area();
  Paint(a.left, a.top, a.Width(), a.Height());
}

// ---- the yes/no panel

bool CSaveMode::InField(platform::Point p) const {
  const platform::Rect& a = field_.Area();
  return field_.Visible() && p.x >= a.left && p.x < a.right && p.y >= a.top && p.y < a.bottom;
}

void CSaveMode::DrawPanelItem(int item, int state) {
  if (item == kNoItem || !screen) return;
  // Over the screen as it was: the panel's own picture, then the item's.
  const ButtonRect& r = kItems[item];
  const ButtonRect& panel = kItems[mode == kSaving ? kSavePanel : kLoadPanel];
  BlitCopy(*screen, r.x, r.y, r.width, r.height, backup_, r.x, r.y);
  // The panel picture is read at the item's offset inside the panel. The yes item at (436, 365),
  // with the panel at (0, 4) and chip (0, 0), reads sheet (436, 361).
  BlitAlpha(*screen, r.x, r.y, r.width, r.height, yesNo_.picture, panel.normal.x + r.x - panel.x,
            panel.normal.y + r.y - panel.y);
  if (item == kSavePanel || item == kLoadPanel) return;
  const ChipPosition& chip = ChipOf(r, state);
  BlitAlpha(*screen, r.x, r.y, r.width, r.height, yesNo_.picture, chip.x, chip.y);
}

void CSaveMode::PaintItem(int item) {
  const ButtonRect& r = kItems[item];
  Paint(r.x, r.y, r.width + 1, r.height + 1);
}

void CSaveMode::RunPanel(int item) {
  if (!screen) return;
  panelOpen_ = true;
  outcome_ = 0;
  enterPressed_ = false;
  panelHovered_ = panelPrevious_ = kNoItem;
  const int panel = mode == kSaving ? kSavePanel : kLoadPanel;
  // backup_ keeps the page under the panel. Panel items are drawn over it, and it is restored when
  // the panel closes.
  CopyScreen(backup_, *screen);
  for (int i = panel; i < panel + 3; ++i) DrawPanelItem(i, kItemNormal);
  PaintAll();
  GlidePointerTo(kPanelYesCentre);
  if (mode == kSaving) {
    // The comment to edit: the slot's own, or the story's memo when the
    // slot has none of its own.
    const Row& row = rows_[RowIndex(item)];
    // The memo is offered when the slot's comment is empty or equals its memo.
    const bool useMemo = row.comment.empty() || row.comment == row.memo;
    const ButtonRect& box = kItems[kComment];
    field_.Place({box.x, box.y, box.x + box.width, box.y + box.height});
    field_.SetLimit(kCommentLimit);
    field_.Show(true);
    field_.SetText(useMemo ? saves_.CurrentMemo() : row.comment);
    FocusField(true);
    caretShown_ = false;
    DrawField();
  }
  PanelLoop(item);
  field_.Show(false);
  FocusField(false);
  panelOpen_ = false;
  // After a load or a WM_CLOSE the page is not restored.
  if (loaded_ || m_bClosed) return;
  CopyScreen(*screen, backup_);
  // After a successful save the rows are re-read, and the new thumbnail from capture_ fills the
  // preview.
  if (mode == kSaving && outcome_ == 1) {
    BuildRows();
    DrawPage();
    ShowCaptured();
  }
  PaintAll();
}

void CSaveMode::PanelLoop(int item) {
  const int yes = (mode == kSaving ? kSavePanel : kLoadPanel) + 1;
  const int no = yes + 1;
  // If the screen ends first, outcome_ becomes 2, as for "no".
  while (outcome_ == 0 && PumpPass()) {
    if (enterPressed_ && field_.HasFocus()) {
      // Enter in the field: on to the yes button (the same press does not
      // also press it).
      FocusField(false);
      GlidePointerTo(kPanelYesCentre);
      WaitForRelease(KEY_OK);
    }
    enterPressed_ = false;
    RefreshCursor();
    // Only yes and no are hit-tested inside the panel.
    panelHovered_ = HitTest(kItems, m_ptCursor, yes, no);
    if (panelHovered_ != panelPrevious_) {
      if (panelPrevious_ != kNoItem) {
        DrawPanelItem(panelPrevious_, kItemNormal);
        PaintItem(panelPrevious_);
      }
      if (panelHovered_ != kNoItem) {
        DrawPanelItem(panelHovered_, kItemHover);
        PaintItem(panelHovered_);
      }
      panelPrevious_ = panelHovered_;
    }
    DrawField();
    host().SoundTick();
    PanelKeys(item, yes, no);
    if (m_bPresent && presenter().displayMode == kModeFullScaled &&
        presenter().HasScaledPresenter())
      presenter().PresentPending();
  }
  if (outcome_ == 0) outcome_ = 2;
}

void CSaveMode::PanelKeys(int item, int yes, int no) {
  if (field_.HasFocus()) {
    // Typing goes to the field: keys only wait for their release. A click
    // outside the field leaves it; the click then counts for the panel.
    // Enter leaves it through its key message only, so that the same press
    // does not also press yes: a real window shows the key held a pass
    // before that message arrives, and a held Enter only waits here.
    CKeyManager* keys = keyManager();
    // A click outside the field only drops the focus. Since the button is still held, the next
    // pass handles it as a panel click.
    if (Held(KEY_OK) && keys && keys->IsButtonDown(platform::kLeftButton) == 1 &&
        !InField(m_ptCursor)) {
      FocusField(false);
      return;
    }
    for (uint32_t key : {KEY_OK, KEY_CANCEL, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}) {
      if (Held(key)) {
        WaitForRelease(key);
        return;
      }
    }
    return;
  }
  // A press on a button shows it pressed; a press inside the field gives the field focus.
  if (Held(KEY_OK)) {
    const int pressed = panelHovered_;
    if (pressed != kNoItem) {
      DrawPanelItem(pressed, kItemPressed);
      PaintItem(pressed);
    } else if (InField(m_ptCursor)) {
      FocusField(true);
    }
    WaitForRelease(KEY_OK);
    if (pressed == yes) PanelYes(item);
    if (pressed == no) outcome_ = 2;
    // If the panel stays open, the pressed button goes back to hover.
    if (pressed != kNoItem && outcome_ == 0) {
      DrawPanelItem(pressed, kItemHover);
      PaintItem(pressed);
    }
    return;
  }
  if (Held(KEY_CANCEL)) {
    WaitForRelease(KEY_CANCEL);
    outcome_ = 2;
    return;
  }
  const struct {
    uint32_t key;
    int target;
  } arrows[] = {{KEY_UP, yes}, {KEY_DOWN, no}, {KEY_LEFT, yes}, {KEY_RIGHT, no}};
  for (const auto& arrow : arrows) {
    if (Held(arrow.key)) {
      WaitForRelease(arrow.key);
      MovePointerTo(kItems[arrow.target].Centre());
      WaitForRelease(arrow.key);
      return;
    }
  }
}

void CSaveMode::CaptureThumbnail() {
  // The game as it was when the screen opened is in the engine's backup.
  const CBuffer* game = saves_.GameScreen();
  if (!game) return;
  const int w = game->Width(), h = game->Height();
  // An exact double size uses Downscale2 and an exact quadruple uses Downscale4; any other size is
  // stretched.
  if (w == kSavedThumbWidth * 2 && h == kSavedThumbHeight * 2) {
    Downscale2(capture_, 0, 0, kSavedThumbWidth, kSavedThumbHeight, *game, 0, 0);
  } else if (w == kSavedThumbWidth * 4 && h == kSavedThumbHeight * 4) {
    Downscale4(capture_, 0, 0, kSavedThumbWidth, kSavedThumbHeight, *game, 0, 0);
  } else {
    StretchBlit(capture_, 0, 0, kSavedThumbWidth, kSavedThumbHeight, *game, 0, 0, w, h, false);
  }
}

void CSaveMode::PanelYes(int item) {
  const int slot = SlotOfItem(item);
  if (mode == kSaving) {
    PlaySystemSound(kSounds[soundRow_][1]);
    saves_.SetSaveComment(field_.Text());
    CaptureThumbnail();
    // capture_'s rows are packed at 4 bytes per pixel: 560 × 315 × 4 = 705600 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(kSavedThumbWidth) * kSavedThumbHeight * 4);
    for (int y = 0; y < kSavedThumbHeight; ++y)
      std::copy_n(capture_.Row(y), kSavedThumbWidth * 4,
                  &pixels[static_cast<size_t>(y) * kSavedThumbWidth * 4]);
    if (saves_.WriteSaveFile(slot, pixels.data(), kSavedThumbWidth, kSavedThumbHeight) == 1) {
      recent_ = slot;
      outcome_ = 1;
    } else {
      // The panel stays for another try; the message box may have covered it.
      PaintAll();
    }
    return;
  }
  // When the launcher gave a transitionSource, it gets the current screen before the read.
  if (transitionSource && screen) CopyScreen(*transitionSource, *screen);
  if (saves_.ReadSaveFile(slot) == 1) {
    // A quick-slot load returns 101; a page-row load keeps the 0 set by Enter.
    if (item == kQuickRow) m_nResult = 101;
    loaded_ = true;
    outcome_ = 1;
  } else {
    // A failed read closes the panel as "no", and the screen stays open.
    outcome_ = 2;
  }
}

}  // namespace shiori
