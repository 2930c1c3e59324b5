/*
 * Shows a gallery of either pictures or scenes, chosen by kind_, split into categories (each read
 * from its own list file) and pages of thumbnails. Enter finds which categories' lists exist,
 * loads category 0, the chip sheet and the locked picture, and marks thumbnails unlocked from
 * persistent globals. It then draws the page into the screen and into backup_. Update and the
 * arrow keys move the hover. OnDecide switches category or page, opens the viewer on an unlocked
 * picture group, or picks a scene. Close and PickScene end the screen, and the scenes gallery
 * reports the chosen number through SetRegInt.
 */
#include "modes/gallery_mode.h"

#include <algorithm>
#include <cstdio>

#include "gfx/anti_font.h"
#include "gfx/blit.h"
#include "input/key_codes.h"

namespace shiori {
namespace {

// Thumbnail cell size, both on the screen and in a page's sheet, where cell i lies at column i %
// 3, row i / 3.
constexpr int kCellWidth = 256;
constexpr int kCellHeight = 144;
// cglist.datのファイルデータ取得に失敗しました。
constexpr char kMsgCgList[] =
    "cglist.dat\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B\x83\x66\x81\x5B\x83\x5E\x8E\xE6\x93\xBE"
    "\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// hmlist.datのファイルデータ取得に失敗しました。
constexpr char kMsgHmList[] =
    "hmlist.dat\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B\x83\x66\x81\x5B\x83\x5E\x8E\xE6\x93\xBE"
    "\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";

bool IsCategory(int item) {
  return item >= 0 && item < CGalleryMode::kCategories;
}
bool IsTab(int item) {
  return item >= CGalleryMode::kFirstTab && item < CGalleryMode::kFirstTab + CGalleryMode::kPages;
}
bool IsThumbnail(int item) {
  return item >= CGalleryMode::kFirstThumbnail &&
         item < CGalleryMode::kFirstThumbnail + CGalleryMode::kThumbnails;
}

bool DecodePicture(ImageSet& set, const std::vector<uint8_t>& file) {
  return !file.empty() && DecodeImageSet(set, file) && set.picture.pixels;
}

}  // namespace

// Categories stack 46 pixels apart from y 132 (category 2 at y 224), and page tabs run 48 pixels
// apart from x 790. The four chip positions of each button step across the chip sheet, one per
// state. Thumbnails have no chips because they are drawn from the page sheet.
const std::array<ButtonRect, CGalleryMode::kItemCount> CGalleryMode::kItems = [] {
  std::array<ButtonRect, kItemCount> t{};
  for (int i = 0; i < kCategories; ++i)
    t[static_cast<size_t>(i)] = {
        34, 132 + 46 * i, 144, 40, {0, 40 * i}, {144, 40 * i}, {288, 40 * i}, {432, 40 * i}, 0, 0};
  for (int j = 0; j < kPages; ++j)
    t[static_cast<size_t>(kFirstTab + j)] = {
        790 + 48 * j, 36, 48, 48, {48 * j, 400}, {48 * j, 448}, {48 * j, 496}, {48 * j, 544}, 0, 0};
  t[kReturn] = {34, 612, 144, 56, {480, 400}, {480, 456}, {480, 512}, {480, 568}, 0, 0};
  const int columns[3] = {240, 530, 820};
  const int rows[3] = {132, 329, 528};
  // Thumbnail 4 lands at column 1, row 1, so at x 530, y 329.
  for (int i = 0; i < kThumbnails; ++i)
    t[static_cast<size_t>(kFirstThumbnail + i)] = {
        columns[i % 3], rows[i / 3], kCellWidth, kCellHeight, {}, {}, {}, {}, 0, 0};
  return t;
}();

// ---- the launch

const char* CGalleryMode::Prepare(bool failBuffers) {
  // All three buffers are made or none; the name of the first one that fails is returned.
  return MakeWorkBuffers({{back_, kScreenWidth, kScreenHeight, "Back Surface "},
                          {chips_.picture, kSheetWidth, kSheetHeight, "Chip Surface "},
                          {backup_, kScreenWidth, kScreenHeight, "Backup Surface "}},
                         failBuffers);
}

void CGalleryMode::FreeBuffers() {
  for (CBuffer* b : {&back_, &backup_}) Release(*b);
  for (ImageSet* set : {&sheet_, &locked_, &chips_, &viewer_}) ReleaseImageSet(*set);
  // Emptying the list also drops the records' unlocked marks, which UnlockPage sets afresh.
  list_ = {};
}

// ---- the lists

bool CGalleryMode::LoadCategory(int category) {
  char name[32];
  // Category 3 of pictures reads cglist03.dat, and the same category of scenes reads hmlist03.dat.
  std::snprintf(name, sizeof name, "%slist%02d.dat", kind_ == kPictures ? "cg" : "hm", category);
  const std::vector<uint8_t> file = galleries_.ReadListFile(name);
  GalleryList list;
  std::string why;
  // An empty file only shows the message, while a file that fails to parse also traces the
  // parser's reason. Either way the category is marked missing so its button turns disabled, and
  // the current list and category stay as they were.
  if (file.empty() || !ParseGalleryList(file, list, &why)) {
    if (!file.empty()) host().Trace("gallery", std::string(name) + " refused: " + why);
    host().ShowMessage(kind_ == kPictures ? kMsgCgList : kMsgHmList);
    categoryExists_[static_cast<size_t>(category)] = false;
    return false;
  }
  list_ = std::move(list);
  category_ = category;
  return true;
}

void CGalleryMode::UnlockPage() {
  // Each thumbnail is reset before counting, so counts from the previous page or category never
  // carry over.
  thumbnails_.fill({});
  for (int i = 0; i < kThumbnails; ++i) {
    Thumbnail& t = thumbnails_[static_cast<size_t>(i)];
    const int index = page_ * kThumbnails + i;
    for (size_t r = 0; r < list_.records.size(); ++r) {
      GalleryRecord& record = list_.records[r];
      // A scene is one record a thumbnail; a picture thumbnail is a group.
      const bool member = kind_ == kScenes ? static_cast<int>(r) == index
                                           : record.group == index && index < list_.groupCount;
      if (!member) continue;
      if (t.firstRecord < 0) t.firstRecord = static_cast<int>(r);
      t.exists = true;
      ++t.total;
      // A record is unlocked when a persistent global of its name exists; the mark stays on the
      // record so the viewer can pick it out later.
      if (galleries_.GlobalExists(record.name)) {
        record.unlocked = 1;
        ++t.unlockedCount;
      }
    }
    // One unlocked record is enough to unlock the whole thumbnail.
    t.unlocked = t.unlockedCount > 0;
  }
}

bool CGalleryMode::LoadPictures() {
  char name[32];
  ImageSet background;
  // The background is named from the prefix, _bk and the category digit; category 1 gives
  // <prefix>_bk1.bmp.
  std::snprintf(name, sizeof name, "%s_bk%01d.bmp", Prefix(), category_);
  if (!DecodePicture(background, host().LoadPictureFile(name))) return false;
  BlitCopy(back_, 0, 0, kScreenWidth, kScreenHeight, background.picture, 0, 0);
  // The sheet is named from the prefix, the category digit and a two-digit page; category 1, page
  // 3 gives <prefix>103.bmp.
  std::snprintf(name, sizeof name, "%s%01d%02d.bmp", Prefix(), category_, page_);
  // A page without a sheet shows no thumbnails (its groups are all locked
  // or absent in a game that never made it).
  if (!DecodePicture(sheet_, host().LoadPictureFile(name))) Release(sheet_.picture);
  return true;
}

// ---- drawing

bool CGalleryMode::Enabled(int item) const {
  // A category is enabled while its list file was found at Enter and no later load has refused it.
  if (IsCategory(item)) return categoryExists_[static_cast<size_t>(item)];
  if (IsTab(item)) {
    // A tab is enabled only when its first thumbnail index (tab times kThumbnails) falls below the
    // number of scene records or picture groups.
    const int first = (item - kFirstTab) * kThumbnails;
    const int count = kind_ == kScenes ? static_cast<int>(list_.records.size()) : list_.groupCount;
    return first < count;
  }
  return true;
}

int CGalleryMode::State(int item, bool hovered) const {
  if (!Enabled(item)) return kItemDisabled;
  // The current category and the current page's tab always show pressed, whatever the hover.
  if ((IsCategory(item) && item == category_) || (IsTab(item) && item - kFirstTab == page_))
    return kItemPressed;
  return hovered ? kItemHover : kItemNormal;
}

void CGalleryMode::DrawItem(int item, bool hovered) {
  if (item == kNoItem || !screen) return;
  const ButtonRect& r = kItems[static_cast<size_t>(item)];
  // The background under the item is restored 24 pixels taller than the item, so that it also
  // covers the count text drawn under a picture thumbnail.
  BlitCopy(*screen, r.x, r.y, r.width, r.height + 24, back_, r.x, r.y);
  if (!IsThumbnail(item)) {
    const int state = State(item, hovered);
    const ChipPosition& chip = state == kItemHover      ? r.hover
                               : state == kItemPressed  ? r.pressed
                               : state == kItemDisabled ? r.disabled
                                                        : r.normal;
    BlitAlpha(*screen, r.x, r.y, r.width, r.height, chips_.picture, chip.x, chip.y);
    return;
  }
  const int i = item - kFirstThumbnail;
  const Thumbnail& t = thumbnails_[static_cast<size_t>(i)];
  if (!t.exists) return;
  if (!t.unlocked) {
    BlitAlpha(*screen, r.x, r.y, r.width, r.height, locked_.picture, 0, 0);
    return;
  }
  // Without a sheet, an unlocked thumbnail shows only the background beneath it.
  if (sheet_.picture.pixels)
    BlitCopy(*screen, r.x, r.y, r.width, r.height, sheet_.picture, kCellWidth * (i % 3),
             kCellHeight * (i / 3));
  if (kind_ == kPictures) {
    char count[24];
    std::snprintf(count, sizeof count, "%d/%d", t.unlockedCount, t.total);
    galleries_.Font().DrawString(count, static_cast<int>(sizeof count), r.x + 4, r.y + r.height + 4,
                                 kScreenTextWhite, *screen);
  }
}

void CGalleryMode::DrawPage() {
  if (!screen) return;
  CopyScreen(*screen, back_);
  for (int item = 0; item < kItemCount; ++item) DrawItem(item, item == hovered_);
  // The finished page is kept in backup_, which the fades on close and on scene pick start from.
  CopyScreen(backup_, *screen);
}

void CGalleryMode::PaintItem(int item) {
  const ButtonRect& r = kItems[static_cast<size_t>(item)];
  // One pixel wider and 25 taller than the item, to cover the count line under a thumbnail.
  Paint(r.x, r.y, r.width + 1, r.height + 25);
}

void CGalleryMode::ShowPage() {
  DrawPage();
  PaintAll();
}

void CGalleryMode::Enter() {
  category_ = page_ = 0;
  hovered_ = previous_ = kNoItem;
  viewing_ = false;
  m_bRunning = 1;
  m_nResult = 0;
  for (int c = 0; c < kCategories; ++c) {
    char name[32];
    std::snprintf(name, sizeof name, "%slist%02d.dat", kind_ == kPictures ? "cg" : "hm", c);
    categoryExists_[static_cast<size_t>(c)] = !galleries_.ReadListFile(name).empty();
  }
  char chips[16], locked[16];
  std::snprintf(chips, sizeof chips, "%s_cp.abm", Prefix());
  std::snprintf(locked, sizeof locked, "%s_no.abm", Prefix());
  // Any failure here ends the screen with result -1 before anything is drawn.
  if (!LoadCategory(0) || !DecodePicture(chips_, host().LoadPictureFile(chips)) ||
      !DecodePicture(locked_, host().LoadPictureFile(locked))) {
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  UnlockPage();
  if (!LoadPictures()) {
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  if (!screen) return;
  DrawPage();
  FadeIn(backup_);
}

void CGalleryMode::Update() {
  if (viewing_) return;
  hovered_ = HitTest(kItems, m_ptCursor);
  // Disabled buttons take no hover, but thumbnails take it even when locked or absent.
  if (hovered_ != kNoItem && !IsThumbnail(hovered_) && !Enabled(hovered_)) hovered_ = kNoItem;
  // Only a change of hover redraws anything: the old item goes back to its plain picture and the
  // new one is drawn hovered.
  if (hovered_ == previous_) return;
  for (int item : {previous_, hovered_}) {
    if (item == kNoItem) continue;
    DrawItem(item, item == hovered_);
    PaintItem(item);
  }
  previous_ = hovered_;
}

// ---- choosing

void CGalleryMode::OnDecide() {
  const int item = hovered_;
  if (item != kNoItem && !IsThumbnail(item)) {
    const ButtonRect& r = kItems[static_cast<size_t>(item)];
    // The pressed chip shows while the key is held; thumbnails have no chip, so they show nothing
    // here.
    BlitAlpha(*screen, r.x, r.y, r.width, r.height, chips_.picture, r.pressed.x, r.pressed.y);
    PaintItem(item);
  }
  WaitForRelease(KEY_OK);
  if (IsCategory(item) && item != category_ && Enabled(item)) {
    // A new category starts at page 0, and a background that cannot be loaded stops the screen. A
    // refused list keeps the old list, and the redraw then shows that category's button disabled.
    if (LoadCategory(item)) {
      page_ = 0;
      UnlockPage();
      if (!LoadPictures()) m_bRunning = 0;
    }
    ShowPage();
  } else if (IsTab(item) && Enabled(item)) {
    page_ = item - kFirstTab;
    UnlockPage();
    // If this background fails to load, back_ keeps the previous one and the page is still shown.
    LoadPictures();
    ShowPage();
  } else if (item == kReturn) {
    // The -1 reaches the game as the scene number only in the scenes gallery.
    Close(-1);
  } else if (IsThumbnail(item)) {
    const Thumbnail& t = thumbnails_[static_cast<size_t>(item - kFirstThumbnail)];
    if (t.unlocked && kind_ == kPictures) {
      View(item - kFirstThumbnail);
    } else if (t.unlocked) {
      PickScene(item - kFirstThumbnail);
    } else {
      // A locked thumbnail only redraws the page.
      ShowPage();
    }
  } else if (item != kNoItem) {
    // Any other press, such as the current category or a disabled button, is redrawn hovered so
    // that the pressed chip does not linger.
    DrawItem(item, true);
    PaintItem(item);
  }
  // Cleared so that the next Update repaints whatever is hovered after the press.
  previous_ = kNoItem;
  WaitForRelease(KEY_OK);
}

void CGalleryMode::OnCancel() {
  WaitForRelease(KEY_CANCEL);
  Close(-1);
  WaitForRelease(KEY_CANCEL);
}

void CGalleryMode::Close(int reg) {
  if (kind_ == kScenes) galleries_.SetRegInt(reg);
  if (screen) {
    CopyScreen(backup_, *screen);
    FadeOut(backup_);
  }
  m_bRunning = 0;
}

void CGalleryMode::PickScene(int thumbnail) {
  // The scene run is the scene field of the thumbnail's first record.
  const GalleryRecord& record =
      list_.records[static_cast<size_t>(thumbnails_[static_cast<size_t>(thumbnail)].firstRecord)];
  galleries_.SetRegInt(record.scene);
  // The music fades with the screen, and the scene starts in silence.
  if (screen) {
    CopyScreen(backup_, *screen);
    // Music volume follows the fade row: at row 0 it is 100, and at row 128 it is (256 - 128) *
    // 100 / 256 = 50.
    FadeOut(backup_, [this](int row) { galleries_.MusicFadeStep((256 - row) * 100 / 256); });
  }
  galleries_.StopMusic();
  m_bRunning = 0;
}

// ---- the viewer

bool CGalleryMode::ShowRecord(int record) {
  const std::string& name = list_.records[static_cast<size_t>(record)].name;
  // The previous picture and its frames are dropped first, then a .bmp file is tried before an
  // .abm file.
  Release(viewer_.picture);
  viewer_.frames.clear();
  if (!DecodePicture(viewer_, host().LoadPictureFile(name + ".bmp")) &&
      !DecodePicture(viewer_, host().LoadPictureFile(name + ".abm")))
    return false;
  viewedName_ = name;
  // The screen is cleared to black, and the picture is drawn from its top-left corner, cut to the
  // screen's size.
  FillColour(*screen, 0, 0, kScreenWidth, kScreenHeight, 0);
  BlitAlpha(*screen, 0, 0, std::min(kScreenWidth, viewer_.picture.Width()),
            std::min(kScreenHeight, viewer_.picture.Height()), viewer_.picture, 0, 0);
  PaintAll();
  return true;
}

void CGalleryMode::View(int thumbnail) {
  if (!screen) return;
  const Thumbnail& t = thumbnails_[static_cast<size_t>(thumbnail)];
  const int group = list_.records[static_cast<size_t>(t.firstRecord)].group;
  std::vector<int> records;
  // A group's records are taken as one contiguous run from the thumbnail's first record; the walk
  // stops at the first record of another group.
  for (size_t r = static_cast<size_t>(t.firstRecord);
       r < list_.records.size() && list_.records[r].group == group; ++r)
    if (list_.records[r].unlocked) records.push_back(static_cast<int>(r));
  viewing_ = true;
  size_t shown = 0;
  // An empty list, or a first picture that fails to load, closes the viewer at once.
  bool open = !records.empty() && ShowRecord(records[0]);
  uint32_t lastStep = host().Now();
  size_t frame = 0;
  while (open && PumpPass()) {
    host().SoundTick();
    // A picture of several frames plays them, no faster than the interval.
    if (!viewer_.frames.empty() && host().Now() - lastStep >= animationMs) {
      lastStep = host().Now();
      // Frames cycle in a loop: with 4 frames, each interval advances the frame through 1, 2, 3,
      // 0.
      frame = (frame + 1) % viewer_.frames.size();
      const FrameBlock& f = viewer_.frames[frame];
      CBuffer view;
      if (!f.pixels.empty() &&
          MakeView(view, f.w, 32, f.h, const_cast<uint8_t*>(f.pixels.data())) == kBufferOk) {
        BlitAlpha(*screen, f.x, f.y, f.w, f.h, view, 0, 0);
        Paint(f.x, f.y, f.w, f.h);
      }
    }
    if (Held(KEY_OK)) {
      WaitForRelease(KEY_OK);
      // Decide moves on to the next unlocked record; after the last one, or on a picture that
      // fails to load, the viewer closes.
      open = ++shown < records.size() && ShowRecord(records[shown]);
    } else if (Held(KEY_CANCEL)) {
      WaitForRelease(KEY_CANCEL);
      open = false;
    }
  }
  viewing_ = false;
  viewedName_.clear();
  Release(viewer_.picture);
  viewer_.frames.clear();
  // The page is redrawn only while the screen is still running.
  if (m_bRunning) ShowPage();
}

// ---- the arrows

void CGalleryMode::Arrow(Direction d) {
  // Indexed by direction; the key is waited on both before and after the move.
  static constexpr uint32_t kKeys[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
  const uint32_t key = kKeys[d];
  WaitForRelease(key);
  const int h = hovered_;
  int to = kNoItem;
  if (h == kNoItem) {
    // With nothing hovered, any arrow lands on the first thumbnail.
    to = kFirstThumbnail;
  } else if (IsThumbnail(h)) {
    const int i = h - kFirstThumbnail, column = i % 3, row = i / 3;
    // From the top row, up goes to the current page's tab; from the left column, left goes to the
    // current category's button.
    if (d == KEY_UP_DIR) to = row > 0 ? h - 3 : kFirstTab + page_;
    if (d == KEY_DOWN_DIR && row < 2) to = h + 3;
    if (d == KEY_LEFT_DIR) to = column > 0 ? h - 1 : category_;
    if (d == KEY_RIGHT_DIR && column < 2) to = h + 1;
  } else if (IsTab(h)) {
    if (d == KEY_LEFT_DIR && h > kFirstTab) to = h - 1;
    if (d == KEY_RIGHT_DIR && h < kFirstTab + kPages - 1) to = h + 1;
    if (d == KEY_DOWN_DIR) to = kFirstThumbnail;
  } else if (IsCategory(h)) {
    if (d == KEY_UP_DIR && h > 0) to = h - 1;
    // Down from the last category reaches the return button.
    if (d == KEY_DOWN_DIR) to = h < kCategories - 1 ? h + 1 : kReturn;
    if (d == KEY_RIGHT_DIR) to = kFirstThumbnail;
  } else if (h == kReturn) {
    if (d == KEY_UP_DIR) to = kCategories - 1;
    // Right from the return button lands on thumbnail 6, the first of the bottom row.
    if (d == KEY_RIGHT_DIR) to = kFirstThumbnail + 6;
  }
  // The pointer moves to the target's centre, and the hover follows on the next Update; a
  // direction that leads nowhere moves nothing.
  if (to != kNoItem) MovePointerTo(kItems[static_cast<size_t>(to)].Centre());
  WaitForRelease(key);
}

}  // namespace shiori
