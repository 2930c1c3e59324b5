/*
 * Runs the settings screen, which has two pages of items in one fixed table. Items 0 and 1 are the
 * tabs and show on both pages; items up to 23 belong to page 0 and the rest to page 1. Edits go
 * into `working_`, a copy of the engine's settings taken in `Enter`, and most of them are also
 * written to the live settings at once. The exceptions are the font name and the window opacity,
 * which stay in `working_`. `knob_` holds each slider's knob offset in pixels and each switch's
 * 0/1 state, and `Hit`, `Chosen` and `DrawItem` all read from it. `Prepare` must make the work
 * buffers before `Enter` decodes the pictures and draws; `Update` then follows the hovered item,
 * and the `On*` key handlers act on it.
 */
#include "modes/config_mode.h"

#include <algorithm>
#include <cstdio>

#include "common/speaker_controls.h"
#include "gfx/anti_font.h"
#include "gfx/blit.h"
#include "input/key_codes.h"
#include "res/sjis_name.h"

namespace shiori {
namespace {

// Pixel length of the main sliders' tracks. `Knob` stores it in the fourth picture's x, where
// `TrackLength` reads it back.
constexpr int kSliderTrack = 306;
constexpr int kSpeakerTrack = 186;
// The same button appears as item 22 on page 0 and item 56 on page 1, because `t[56]` is a copy of
// `t[22]`; 23 and 57 relate in the same way.
constexpr int kResetButton[2] = {22, 56};
constexpr int kReturnButton[2] = {23, 57};
// Text height shared by the font-name display and the preview sample.
constexpr int kConfigTextHeight = 24;
// 文字の見本です。Sample
constexpr char kSampleText[] =
    "\x95\xB6\x8E\x9A\x82\xCC\x8C\xA9\x96\x7B\x82\xC5\x82\xB7\x81\x42Sample";

// The choices: the items of a group and the value each stands for.
struct ChoiceItem {
  // `item` indexes `kItems`; `value` is what the group's setting must equal for this item to show
  // as chosen.
  int item;
  int group;
  int value;
};
// `kFilterA` and `kFilterB` are bits 0 and 1 of the single `voiceFilter` setting.
enum Group {
  kDisplayMode,
  kNoScreenEffects,
  kPointerGlide,
  kTextSpeed,
  kSkipReadOnly,
  kStopVoice,
  kDucking,
  kFilterA,
  kFilterB,
};
// Items of a group exclude each other. The table order is not the value order: item 6 sets pointer
// glide to 1 and item 7 sets it to 0.
constexpr ChoiceItem kChoices[] = {
    {2, kDisplayMode, 0},     {3, kDisplayMode, 1},   {4, kNoScreenEffects, 0},
    {5, kNoScreenEffects, 1}, {6, kPointerGlide, 1},  {7, kPointerGlide, 0},
    {8, kTextSpeed, 0},       {9, kTextSpeed, 1},     {10, kTextSpeed, 2},
    {11, kTextSpeed, 3},      {16, kSkipReadOnly, 1}, {17, kSkipReadOnly, 0},
    {18, kStopVoice, 1},      {19, kStopVoice, 0},    {30, kDucking, 1},
    {31, kDucking, 0},        {32, kFilterA, 1},      {33, kFilterA, 0},
    {34, kFilterB, 1},        {35, kFilterB, 0},
};

// Linear search that returns null for an item that is not a choice. `KindOf` relies on this null,
// while `Chosen` and `Choose` dereference the result and so need a choice item.
const ChoiceItem* ChoiceOf(int item) {
  for (const ChoiceItem& c : kChoices)
    if (c.item == item) return &c;
  return nullptr;
}

// The default case serves `kFilterB`. With `voiceFilter` 3, both filter groups read 1; with 2,
// only B reads 1.
int GroupValue(const SystemSettings& s, int group) {
  switch (group) {
    case kDisplayMode:
      return s.displayMode;
    case kNoScreenEffects:
      return s.noScreenEffects;
    case kPointerGlide:
      return s.pointerGlide;
    case kTextSpeed:
      return s.textSpeed;
    case kSkipReadOnly:
      return s.skipReadOnly;
    case kStopVoice:
      return s.stopVoiceOnAdvance;
    case kDucking:
      return s.duckingOption;
    case kFilterA:
      return s.voiceFilter & 1;
    default:
      return (s.voiceFilter >> 1) & 1;
  }
}

// The filter groups expect a value of 0 or 1, which is ORed into its bit. For example,
// `voiceFilter` 1 with B set to 1 gives (1 & ~2) | 2 = 3.
void SetGroupValue(SystemSettings& s, int group, int value) {
  switch (group) {
    case kDisplayMode:
      s.displayMode = value;
      break;
    case kNoScreenEffects:
      s.noScreenEffects = value;
      break;
    case kPointerGlide:
      s.pointerGlide = value;
      break;
    case kTextSpeed:
      s.textSpeed = value;
      break;
    case kSkipReadOnly:
      s.skipReadOnly = value;
      break;
    case kStopVoice:
      s.stopVoiceOnAdvance = value;
      break;
    case kDucking:
      s.duckingOption = value;
      break;
    case kFilterA:
      s.voiceFilter = (s.voiceFilter & ~1) | value;
      break;
    default:
      s.voiceFilter = (s.voiceFilter & ~2) | (value << 1);
      break;
  }
}

// What the reset puts back: every setting of the screen, as a first start
// has it.
void CopyDefaults(SystemSettings& s) {
  // A default-constructed `SystemSettings` supplies the first-start values. Only the fields listed
  // here are overwritten; every other field of `s` is left as it is.
  const SystemSettings d;
  s.fontName = d.fontName;
  s.displayMode = d.displayMode;
  s.musicOn = d.musicOn;
  s.voiceOn = d.voiceOn;
  s.effectsOn = d.effectsOn;
  s.noScreenEffects = d.noScreenEffects;
  s.skipReadOnly = d.skipReadOnly;
  s.musicAttenuation = d.musicAttenuation;
  s.voiceAttenuation = d.voiceAttenuation;
  s.effectsAttenuation = d.effectsAttenuation;
  s.speakerAttenuation = d.speakerAttenuation;
  s.speakerOn = d.speakerOn;
  s.textSpeed = d.textSpeed;
  s.autoPerCharMs = d.autoPerCharMs;
  s.autoBaseSeconds = d.autoBaseSeconds;
  s.autoMinSeconds = d.autoMinSeconds;
  s.windowOpacity = d.windowOpacity;
  s.pointerGlide = d.pointerGlide;
  s.fadeOption = d.fadeOption;
  s.duckingOption = d.duckingOption;
  s.stopVoiceOnAdvance = d.stopVoiceOnAdvance;
  s.voiceFilter = d.voiceFilter;
}

// The first speaker an item's slider or switch stands for.
int FirstSpeakerOf(int item) {
  // Returns -1 when no speaker maps to the item; `ReadControls` turns that into speaker 0.
  for (int speaker = 0; speaker < kSpeakerCount; ++speaker)
    if (SpeakerSliderItem(speaker) == item || SpeakerSwitchItem(speaker) == item) return speaker;
  return -1;
}

// Sheet layout: the normal picture sits at the item's own screen position, the hover picture 720
// rows below it and the pressed picture 1440 rows below. The fourth picture equals the normal one.
ButtonRect Plain(int x, int y, int w, int h) {
  return {x, y, w, h, {x, y}, {x, y + 720}, {x, y + 1440}, {x, y}, 0, 0};
}

// A slider's knob at the left end of its track; the length stands in the
// fourth picture's x, the direction in the last integer.
ButtonRect Knob(int x, int y, int track, bool rightToLeft) {
  // A knob is 16 x 40 pixels, and its x is the left end of the track.
  ButtonRect r = Plain(x, y, 16, 40);
  r.disabled = {track, 0};
  r.state1 = rightToLeft ? 1 : 0;
  return r;
}

// The pictures of a page-1 item, on the sheet's right half (a knob's fourth
// picture stands for its track).
ButtonRect OnPage1(ButtonRect r) {
  // A knob is recognised by its fourth picture differing from the normal one, since that slot
  // holds the track length and not a picture. Its track is therefore not shifted, while a plain
  // item's fourth picture moves by 1280 like the others. For example, `Plain(58, 148, …)` takes
  // its normal picture from x 1338.
  const bool knob = r.disabled.x != r.normal.x || r.disabled.y != r.normal.y;
  for (ChipPosition* c : {&r.normal, &r.hover, &r.pressed}) c->x += 1280;
  if (!knob) r.disabled.x += 1280;
  return r;
}

}  // namespace

// Built once at static initialisation; the index is the item number that every other method uses.
const std::array<ButtonRect, CConfigMode::kItemCount> CConfigMode::kItems = [] {
  std::array<ButtonRect, kItemCount> t{};
  t[0] = Plain(645, 40, 608, 72);
  t[1] = Plain(28, 39, 608, 72);
  t[2] = Plain(128, 154, 48, 48);
  t[3] = Plain(338, 154, 48, 48);
  t[4] = Plain(175, 249, 48, 48);
  t[5] = Plain(385, 249, 48, 48);
  t[6] = Plain(788, 249, 48, 48);
  t[7] = Plain(998, 249, 48, 48);
  const int speedX[4] = {97, 236, 368, 482};
  for (int i = 0; i < 4; ++i) t[8 + i] = Plain(speedX[i], 342, 48, 48);
  // Item 12's knob runs right to left, so its left end means 100; item 21's knob runs left to
  // right, so there 100 is at the right.
  t[12] = Knob(174, 442, kSliderTrack, true);
  t[13] = Plain(182, 538, 330, 40);
  t[14] = Plain(109, 532, 40, 40);
  t[15] = Plain(533, 532, 40, 40);
  t[16] = Plain(998, 342, 48, 48);
  t[17] = Plain(788, 342, 48, 48);
  t[18] = Plain(765, 154, 48, 48);
  t[19] = Plain(975, 154, 48, 48);
  t[20] = Plain(754, 448, 372, 80);
  t[21] = Knob(787, 539, kSliderTrack, false);
  t[22] = Plain(329, 610, 216, 56);
  t[23] = Plain(792, 610, 124, 56);
  // Rows of page 1's sound controls: each row pairs a slider (24, 26, 28) with the switch after it
  // (25, 27, 29). Per row, the slider's y comes first and the switch's y second.
  const int soundY[3][2] = {{154, 148}, {249, 245}, {343, 340}};
  for (int i = 0; i < 3; ++i) {
    t[24 + 2 * i] = OnPage1(Knob(127, soundY[i][0], kSliderTrack, true));
    t[25 + 2 * i] = OnPage1(Plain(58, soundY[i][1], 48, 48));
  }
  t[30] = OnPage1(Plain(96, 437, 48, 48));
  t[31] = OnPage1(Plain(278, 437, 48, 48));
  t[32] = OnPage1(Plain(52, 531, 48, 48));
  t[33] = OnPage1(Plain(143, 531, 48, 48));
  t[34] = OnPage1(Plain(272, 531, 48, 48));
  t[35] = OnPage1(Plain(363, 531, 48, 48));
  // Ten speaker pairs in two columns of five, with the slider on the even item and the switch on
  // the odd one. For i = 7 this gives column 1, row 2: `t[50]` is a knob at (1015, 344) and
  // `t[51]` a switch at (956, 339).
  const int sliderY[5] = {153, 249, 344, 440, 532};
  const int switchY[5] = {147, 244, 339, 436, 528};
  for (int i = 0; i < 10; ++i) {
    const int column = i / 5, row = i % 5;
    t[36 + 2 * i] = OnPage1(Knob(column ? 1015 : 630, sliderY[row], kSpeakerTrack, true));
    t[37 + 2 * i] = OnPage1(Plain(column ? 956 : 570, switchY[row], 48, 48));
  }
  // Page 1's reset and return buttons sit where page 0's do, with their pictures taken from the
  // sheet's right half.
  t[56] = OnPage1(t[22]);
  t[57] = OnPage1(t[23]);
  return t;
}();

// ---- the items

CConfigMode::Kind CConfigMode::KindOf(int item) {
  // The order of these tests matters: a choice item is classified before the slider and switch
  // tests are tried.
  if (item <= 1) return kTab;
  if (ChoiceOf(item)) return kChoice;
  if (TrackLength(item) > 0) return kSlider;
  // Switches are the three sound switches plus each odd item from the first speaker slider up to
  // the item just after the last one, that is, the switch following each speaker slider.
  if (item == kMusicSwitch || item == kVoiceSwitch || item == kEffectsSwitch ||
      (item >= kFirstSpeakerSlider && item <= kLastSpeakerSlider + 1 && item % 2 == 1))
    return kToggle;
  if (item == kFontName || item == kPreview) return kDisplay;
  if (item == kPreviousFont || item == kNextFont) return kArrow;
  return kButton;
}

// Non-zero only for slider items, so `KindOf`'s slider test and the knob arithmetic agree.
// Out-of-range items give 0 instead of reading past the table.
int CConfigMode::TrackLength(int item) {
  if (item < 0 || item >= kItemCount) return 0;
  const bool slider = item == kAutoSpeed || item == kOpacity || item == kMusicVolume ||
                      item == kVoiceVolume || item == kEffectsVolume ||
                      (item >= kFirstSpeakerSlider && item <= kLastSpeakerSlider && item % 2 == 0);
  return slider ? kItems[static_cast<size_t>(item)].disabled.x : 0;
}

// Turns a knob offset in pixels into 0..100, truncating. On a 306 px track, offset 100 gives 10000
// / 306 = 32 left to right and (306 − 100) × 100 / 306 = 67 right to left; offset 0 on a
// right-to-left track gives 100.
int CConfigMode::SliderValue(int item, int offset) {
  const int length = TrackLength(item);
  if (length <= 0) return 0;
  offset = std::clamp(offset, 0, length);
  const bool rightToLeft = kItems[static_cast<size_t>(item)].state1 == 1;
  return (rightToLeft ? length - offset : offset) * 100 / length;
}

// The inverse of `SliderValue`. For example, value 50 on a 306 px track gives along = 153, which
// is the offset in either direction.
int CConfigMode::KnobOffset(int item, int value) {
  const int length = TrackLength(item);
  const int along = std::clamp(value, 0, 100) * length / 100;
  return kItems[static_cast<size_t>(item)].state1 == 1 ? length - along : along;
}

// The tabs show on both pages; every other item belongs to exactly one page.
bool CConfigMode::OnPage(int item) const {
  if (item <= 1) return true;
  return page_ == 0 ? item <= 23 : item >= 24;
}

// The first item in table order that contains the point wins. A slider's rectangle is moved to its
// knob, so its track itself cannot be hit.
int CConfigMode::Hit(platform::Point p) const {
  for (int item = 0; item < kItemCount; ++item) {
    if (!OnPage(item)) continue;
    ButtonRect r = kItems[static_cast<size_t>(item)];
    // Sliders are hit at their knob.
    if (KindOf(item) == kSlider) r.x += knob_[static_cast<size_t>(item)];
    if (r.Contains(p)) return item;
  }
  return kNoItem;
}

// A tab's item number is its page number, which is why it is compared directly with `page_`.
bool CConfigMode::Chosen(int item) const {
  switch (KindOf(item)) {
    case kTab:
      return item == page_;
    case kChoice: {
      const ChoiceItem* c = ChoiceOf(item);
      return GroupValue(working_, c->group) == c->value;
    }
    case kToggle:
      return knob_[static_cast<size_t>(item)] != 0;
    default:
      return false;
  }
}

// ---- the launch

const char* CConfigMode::Prepare(bool failBuffers) {
  // `back_` holds the page background used to erase items, the chip buffer receives the picture
  // sheet, and `backup_` is the copy the fade-in starts from.
  return MakeWorkBuffers({{back_, kScreenWidth, kScreenHeight, "Back Surface "},
                          {chips_.picture, kSheetWidth, kSheetHeight, "Chip Surface "},
                          {backup_, kScreenWidth, kScreenHeight, "Backup Surface "}},
                         failBuffers);
}

void CConfigMode::FreeBuffers() {
  for (CBuffer* b : {&back_, &backup_}) Release(*b);
  for (ImageSet* set : {&chips_, &window_}) ReleaseImageSet(*set);
}

bool CConfigMode::LoadPage(int page) {
  char name[32];
  // Page 0 loads "cfm_bk0.bmp" and page 1 loads "cfm_bk1.bmp".
  std::snprintf(name, sizeof name, "cfm_bk%01d.bmp", page);
  ImageSet background;
  const std::vector<uint8_t> file = host().LoadPictureFile(name);
  // On failure `back_` is left untouched and false is returned, so `OnDecide` keeps the current
  // page.
  if (file.empty() || !DecodeImageSet(background, file) || !background.picture.pixels) return false;
  FillColour(back_, 0, 0, kScreenWidth, kScreenHeight, 0);
  BlitCopy(back_, 0, 0, kScreenWidth, kScreenHeight, background.picture, 0, 0);
  return true;
}

void CConfigMode::ReadControls() {
  // Clearing `knob_` first leaves every item that is neither a slider nor a switch at 0.
  knob_.fill(0);
  // Auto speed is shown as half the per-character milliseconds, capped at 100. `SetSlider` doubles
  // it back, so 120 ms shows as 60.
  knob_[kAutoSpeed] = KnobOffset(kAutoSpeed, std::min(100, working_.autoPerCharMs / 2));
  knob_[kOpacity] = KnobOffset(kOpacity, working_.windowOpacity);
  knob_[kMusicVolume] = KnobOffset(kMusicVolume, working_.musicAttenuation);
  knob_[kVoiceVolume] = KnobOffset(kVoiceVolume, working_.voiceAttenuation);
  knob_[kEffectsVolume] = KnobOffset(kEffectsVolume, working_.effectsAttenuation);
  knob_[kMusicSwitch] = working_.musicOn;
  knob_[kVoiceSwitch] = working_.voiceOn;
  knob_[kEffectsSwitch] = working_.effectsOn;
  // Each speaker slider is followed by its switch, so `item + 1` holds that speaker's on/off
  // state.
  for (int item = kFirstSpeakerSlider; item <= kLastSpeakerSlider; item += 2) {
    const size_t speaker = static_cast<size_t>(std::max(0, FirstSpeakerOf(item)));
    knob_[static_cast<size_t>(item)] = KnobOffset(item, working_.speakerAttenuation[speaker]);
    knob_[static_cast<size_t>(item) + 1] = working_.speakerOn[speaker];
  }
  CAntiFont& font = engine_.Font();
  // A face the list does not hold (the default name the system answers
  // with another face) is shown by its own name until an arrow is pressed.
  fontIndex_ = font.FindFont(working_.fontName);
}

// The controls are read before the pictures load. If any picture fails, the mode ends at once with
// result -1; without a screen it keeps running with nothing drawn.
void CConfigMode::Enter() {
  page_ = 0;
  hovered_ = previous_ = kNoItem;
  m_bRunning = 1;
  m_nResult = 0;
  working_ = engine_.Settings();
  ReadControls();
  const std::vector<uint8_t> sheet = host().LoadPictureFile("cfm_cp.abm");
  const std::vector<uint8_t> window = host().LoadPictureFile("msgwnd1.abm");
  if (sheet.empty() || !DecodeImageSet(chips_, sheet) || !chips_.picture.pixels || window.empty() ||
      !DecodeImageSet(window_, window) || !window_.picture.pixels || !LoadPage(0)) {
    m_nResult = -1;
    m_bRunning = 0;
    return;
  }
  if (!screen) return;
  // The drawn page is copied into `backup_`, which is the frame `FadeIn` fades to.
  DrawPage();
  CopyScreen(backup_, *screen);
  FadeIn(backup_);
}

// ---- drawing

void CConfigMode::DrawItem(int item, bool hovered) {
  if (item == kNoItem || !screen || !OnPage(item)) return;
  const ButtonRect& r = kItems[static_cast<size_t>(item)];
  const Kind kind = KindOf(item);
  if (kind == kDisplay) {
    item == kFontName ? DrawFontName() : DrawPreview();
    return;
  }
  // Hovering wins over being chosen, so a chosen item under the pointer shows its hover picture.
  const int state = hovered ? kItemHover : Chosen(item) ? kItemPressed : kItemNormal;
  const ChipPosition& chip = state == kItemHover     ? r.hover
                             : state == kItemPressed ? r.pressed
                                                     : r.normal;
  // Items on both pages take the page's own pictures.
  const int sheetX = chip.x + (item <= 1 && page_ == 1 ? 1280 : 0);
  if (kind == kSlider) {
    const int offset = knob_[static_cast<size_t>(item)];
    // The whole track plus one knob width is restored from the background, which erases the knob
    // wherever it was before; the knob is then drawn at its current offset.
    BlitCopy(*screen, r.x, r.y, TrackLength(item) + r.width, r.height, back_, r.x, r.y);
    BlitAlpha(*screen, r.x + offset, r.y, r.width, r.height, chips_.picture, sheetX, chip.y);
    return;
  }
  BlitCopy(*screen, r.x, r.y, r.width, r.height, back_, r.x, r.y);
  BlitAlpha(*screen, r.x, r.y, r.width, r.height, chips_.picture, sheetX, chip.y);
}

void CConfigMode::DrawFontName() {
  const ButtonRect& r = kItems[kFontName];
  BlitCopy(*screen, r.x, r.y, r.width, r.height, back_, r.x, r.y);
  std::string name;
  CAntiFont& font = engine_.Font();
  // Falls back to the stored name when the face is outside the list or the lookup does not answer
  // 1.
  if (fontIndex_ < 0 || font.FontName(fontIndex_, name) != 1) name = working_.fontName;
  // Cut to what the display holds: whole characters of the name.
  const size_t fits =
      SjisCutLength(name, static_cast<size_t>(r.width / (kConfigTextHeight / 2 + 1)));
  font.DrawString(name.substr(0, fits), static_cast<int>(fits), r.x + 4,
                  r.y + (r.height - kConfigTextHeight) / 2, kScreenTextWhite, *screen);
}

void CConfigMode::DrawPreview() {
  const ButtonRect& r = kItems[kPreview];
  BlitCopy(*screen, r.x, r.y, r.width, r.height, back_, r.x, r.y);
  // The message window at the chosen opacity, the sample in the chosen face.
  BlitAlphaConst(*screen, r.x, r.y, std::min(r.width, window_.picture.Width()),
                 std::min(r.height, window_.picture.Height()), window_.picture, 0, 0,
                 working_.windowOpacity * 255 / 100);
  CAntiFont& font = engine_.Font();
  // The renderer's font is saved, replaced by the chosen face at `kConfigTextHeight`, and restored
  // below, so later text is drawn in its previous font.
  const FontDescription kept = font.font();
  FontDescription own = kept;
  own.faceName = working_.fontName;
  own.height = kConfigTextHeight;
  font.SetFont(own);
  font.DrawString(kSampleText, static_cast<int>(sizeof kSampleText), r.x + 16,
                  r.y + (r.height - kConfigTextHeight) / 2, kScreenTextWhite, *screen);
  // The renderer keeps its height at four times the size.
  FontDescription back = kept;
  back.height /= 4;
  font.SetFont(back);
}

void CConfigMode::DrawPage() {
  if (!screen) return;
  // The background goes down first, then every item on the current page.
  CopyScreen(*screen, back_);
  for (int item = 0; item < kItemCount; ++item)
    if (OnPage(item)) DrawItem(item, item == hovered_);
}

void CConfigMode::PaintItem(int item) {
  const ButtonRect& r = kItems[static_cast<size_t>(item)];
  // A slider is painted over its whole track plus its knob; one extra pixel in each direction
  // covers the rectangle's edge.
  const int extra = KindOf(item) == kSlider ? TrackLength(item) : 0;
  Paint(r.x, r.y, r.width + extra + 1, r.height + 1);
}

void CConfigMode::Update() {
  // Only a change of hover redraws: the item that was left returns to its normal or chosen picture
  // and the new one shows hovered, each painted at once.
  hovered_ = Hit(m_ptCursor);
  if (hovered_ == previous_) return;
  for (int item : {previous_, hovered_}) {
    if (item == kNoItem) continue;
    DrawItem(item, item == hovered_);
    PaintItem(item);
  }
  previous_ = hovered_;
}

// ---- what the items do

void CConfigMode::Choose(int item) {
  // The value goes to both the working and the live settings, and display mode and pointer glide
  // take effect immediately.
  const ChoiceItem* c = ChoiceOf(item);
  SystemSettings& live = engine_.Settings();
  SetGroupValue(working_, c->group, c->value);
  SetGroupValue(live, c->group, c->value);
  if (c->group == kDisplayMode) engine_.SetDisplayMode(c->value);
  if (c->group == kPointerGlide) {
    if (CKeyManager* keys = keyManager()) keys->glideEnabled = c->value;
  }
  // Every item of the group is redrawn, since choosing one unchooses the others.
  for (const ChoiceItem& other : kChoices)
    if (other.group == c->group) DrawItem(other.item, other.item == hovered_);
  PaintAll();
}

void CConfigMode::Toggle(int item) {
  // The new state is stored in `knob_`, which `Chosen` reads when drawing the switch.
  int& state = knob_[static_cast<size_t>(item)];
  state = state ? 0 : 1;
  SystemSettings& live = engine_.Settings();
  const bool on = state != 0;
  if (item == kMusicSwitch || item == kVoiceSwitch || item == kEffectsSwitch) {
    int32_t SystemSettings::*field = item == kMusicSwitch   ? &SystemSettings::musicOn
                                     : item == kVoiceSwitch ? &SystemSettings::voiceOn
                                                            : &SystemSettings::effectsOn;
    working_.*field = state;
    live.*field = state;
    engine_.SoundSwitched(item == kMusicSwitch   ? IConfigScreenHost::kMusic
                          : item == kVoiceSwitch ? IConfigScreenHost::kVoice
                                                 : IConfigScreenHost::kEffects,
                          on);
  } else {
    // Every speaker whose switch is this item is updated.
    for (int speaker = 0; speaker < kSpeakerCount; ++speaker) {
      if (SpeakerSwitchItem(speaker) != item) continue;
      working_.speakerOn[static_cast<size_t>(speaker)] = state;
      live.speakerOn[static_cast<size_t>(speaker)] = state;
    }
  }
  DrawItem(item, item == hovered_);
  PaintItem(item);
}

void CConfigMode::SetSlider(int item, int offset) {
  // Clamped so that dragging past either end pins the knob there.
  offset = std::clamp(offset, 0, TrackLength(item));
  knob_[static_cast<size_t>(item)] = offset;
  const int v = SliderValue(item, offset);
  SystemSettings& live = engine_.Settings();
  switch (item) {
    case kAutoSpeed:
      for (SystemSettings* s : {&working_, &live}) {
        // v 0..100 maps to 0..200 ms per character and 4 × v / 100 base seconds. For example, v 60
        // gives 120 ms and 2 s, and any v below 25 gives 0 s.
        s->autoPerCharMs = std::min(200, 2 * v);
        s->autoBaseSeconds = std::min(4, 4 * v / 100);
      }
      break;
    case kOpacity:
      // Shown in the preview; the windows take it when the screen closes.
      working_.windowOpacity = v;
      DrawPreview();
      PaintItem(kPreview);
      break;
    case kMusicVolume:
    case kVoiceVolume:
    case kEffectsVolume: {
      int32_t SystemSettings::*field = item == kMusicVolume   ? &SystemSettings::musicAttenuation
                                       : item == kVoiceVolume ? &SystemSettings::voiceAttenuation
                                                              : &SystemSettings::effectsAttenuation;
      working_.*field = v;
      live.*field = v;
      engine_.VolumesChanged();
      break;
    }
    default:
      for (int speaker = 0; speaker < kSpeakerCount; ++speaker) {
        if (SpeakerSliderItem(speaker) != item) continue;
        working_.speakerAttenuation[static_cast<size_t>(speaker)] = v;
        live.speakerAttenuation[static_cast<size_t>(speaker)] = v;
      }
      engine_.VolumesChanged();
      break;
  }
  // Drawn as hovered, because a slider only changes while the pointer is on it or the arrow keys
  // have moved it there.
  DrawItem(item, true);
  PaintItem(item);
}

void CConfigMode::Drag(int item) {
  // The knob follows the pointer, held where it was taken, while the button
  // is held.
  const ButtonRect& r = kItems[static_cast<size_t>(item)];
  // The grab is the pointer's distance from the knob's left edge when the press began. With r.x
  // 174, knob 50 and pointer 240, grab is 16, and a later pointer at 300 sets offset 300 − 16 −
  // 174 = 110.
  const int grab = m_ptCursor.x - (r.x + knob_[static_cast<size_t>(item)]);
  while (Held(KEY_OK)) {
    const int offset = LivePointer().x - grab - r.x;
    if (offset != knob_[static_cast<size_t>(item)]) SetSlider(item, offset);
    // When a pass of the message pump reports false, the drag ends without waiting for the button.
    if (!PumpPass()) return;
    host().SoundTick();
    // In scaled full-screen mode the pending frame is presented on every pass, so the knob visibly
    // moves during the drag.
    if (m_bPresent && presenter().displayMode == kModeFullScaled &&
        presenter().HasScaledPresenter())
      presenter().PresentPending();
  }
}

void CConfigMode::StepFont(int step) {
  CAntiFont& font = engine_.Font();
  const int count = font.FontCount();
  if (count <= 0) return;
  // From a face outside the list, the next is the first and the previous
  // the last.
  if (fontIndex_ < 0) fontIndex_ = step > 0 ? -1 : 0;
  // The double modulo keeps the index non-negative, since `%` can yield a negative remainder: with
  // 5 faces, (−1 % 5 + 5) % 5 = 4.
  fontIndex_ = ((fontIndex_ + step) % count + count) % count;
  std::string name;
  // If the lookup fails, the index still moves while the stored name stays as it was.
  if (font.FontName(fontIndex_, name) == 1) working_.fontName = name.substr(0, kFontNameMax);
  DrawFontName();
  DrawPreview();
  PaintItem(kFontName);
  PaintItem(kPreview);
}

void CConfigMode::ApplyAll() {
  SystemSettings& live = engine_.Settings();
  // The `before` snapshot lets only the display mode and the switches that actually changed be
  // announced; volumes are always announced.
  const SystemSettings before = live;
  const std::string font = live.fontName;
  const int opacity = live.windowOpacity;
  live = working_;
  // The font and the opacity wait for the screen to close.
  live.fontName = font;
  live.windowOpacity = opacity;
  if (before.displayMode != live.displayMode) engine_.SetDisplayMode(live.displayMode);
  if (CKeyManager* keys = keyManager()) keys->glideEnabled = live.pointerGlide;
  if (before.musicOn != live.musicOn)
    engine_.SoundSwitched(IConfigScreenHost::kMusic, live.musicOn);
  if (before.voiceOn != live.voiceOn)
    engine_.SoundSwitched(IConfigScreenHost::kVoice, live.voiceOn);
  if (before.effectsOn != live.effectsOn)
    engine_.SoundSwitched(IConfigScreenHost::kEffects, live.effectsOn);
  engine_.VolumesChanged();
}

void CConfigMode::Reset() {
  // When the player declines, nothing changes. Otherwise the defaults go through `working_` into
  // the live settings, and the controls and page are rebuilt from them.
  if (!engine_.AskReset()) return;
  CopyDefaults(working_);
  ApplyAll();
  ReadControls();
  DrawPage();
  PaintAll();
}

// ---- the keys

void CConfigMode::OnDecide() {
  // Everything here acts on the hovered item, not on where the press landed.
  const int item = hovered_;
  if (item == kNoItem) {
    WaitForRelease(KEY_OK);
    return;
  }
  const Kind kind = KindOf(item);
  if (kind == kSlider) {
    Drag(item);
    WaitForRelease(KEY_OK);
    return;
  }
  if (kind == kButton || kind == kArrow) {
    const ButtonRect& r = kItems[static_cast<size_t>(item)];
    // Buttons and arrows show their pressed picture while the button is held; their action waits
    // until it is released.
    BlitCopy(*screen, r.x, r.y, r.width, r.height, back_, r.x, r.y);
    BlitAlpha(*screen, r.x, r.y, r.width, r.height, chips_.picture, r.pressed.x, r.pressed.y);
    PaintItem(item);
  }
  WaitForRelease(KEY_OK);
  switch (kind) {
    case kTab:
      // The tab's item number is the page number. Clearing `previous_` makes the next `Update`
      // redraw the hovered item on the new page.
      if (item != page_ && LoadPage(item)) {
        page_ = item;
        previous_ = kNoItem;
        DrawPage();
        PaintAll();
      }
      break;
    case kChoice:
      Choose(item);
      break;
    case kToggle:
      Toggle(item);
      break;
    case kArrow:
      StepFont(item == kPreviousFont ? -1 : 1);
      // Redraws the arrow, replacing the pressed picture drawn above.
      DrawItem(item, item == hovered_);
      PaintItem(item);
      break;
    case kButton:
      // Either page's return button ends the mode, and either reset button resets. After a reset,
      // `previous_` is cleared because `DrawPage` repainted everything.
      if (item == kReturnButton[0] || item == kReturnButton[1]) {
        m_bRunning = 0;
      } else if (item == kResetButton[0] || item == kResetButton[1]) {
        Reset();
        previous_ = kNoItem;
      }
      break;
    default:
      break;
  }
  WaitForRelease(KEY_OK);
}

void CConfigMode::OnCancel() {
  WaitForRelease(KEY_CANCEL);
  m_bRunning = 0;
  WaitForRelease(KEY_CANCEL);
}

void CConfigMode::MoveTo(int item) {
  const ButtonRect& r = kItems[static_cast<size_t>(item)];
  // The target is the item's centre; for a slider it is the centre of its knob.
  const int knob = KindOf(item) == kSlider ? knob_[static_cast<size_t>(item)] : 0;
  MovePointerTo({r.x + knob + r.width / 2, r.y + r.height / 2});
}

// The arrows walk the page's items in table order (the display items are
// passed over); Left and Right move a hovered slider's knob by one step.
void CConfigMode::Step(uint32_t key, int direction) {
  WaitForRelease(key);
  const bool sideways = key == KEY_LEFT || key == KEY_RIGHT;
  if (sideways && hovered_ != kNoItem && KindOf(hovered_) == kSlider) {
    SetSlider(hovered_, knob_[static_cast<size_t>(hovered_)] +
                            direction * std::max(1, TrackLength(hovered_) / 100));
    MoveTo(hovered_);
  } else {
    // With nothing hovered, the walk starts just outside the table, so the first step lands on the
    // first or last eligible item. Running off either end moves nothing; for example, Down from
    // item 23 on page 0 finds no later item on that page.
    int item = hovered_ == kNoItem ? (direction > 0 ? -1 : kItemCount) : hovered_;
    do {
      item += direction;
    } while (item >= 0 && item < kItemCount && (!OnPage(item) || KindOf(item) == kDisplay));
    if (item >= 0 && item < kItemCount) MoveTo(item);
  }
  WaitForRelease(key);
}

void CConfigMode::OnUp() {
  Step(KEY_UP, -1);
}
void CConfigMode::OnDown() {
  Step(KEY_DOWN, 1);
}
void CConfigMode::OnLeft() {
  Step(KEY_LEFT, -1);
}
void CConfigMode::OnRight() {
  Step(KEY_RIGHT, 1);
}

}  // namespace shiori
