/*
 * Draws the message windows into the display screen and lays their text out on a character grid.
 * Fills and frame pictures blend at the window opacity through the scratch buffer ctx.m.work,
 * which is created at the target's size on first use. System buttons are strips of stacked frames,
 * and the name plate is copied back from a source screen before its picture blends over it. The
 * text position lives in each MessageWindow's textX, textY, column and line; PlaceCharacter and
 * LayOutText advance it by the same wrap rules, so typing, redrawing and measuring agree.
 * ShowWindowNow marks a window drawn, and the name and choice routines call it first when that
 * mark is off.
 */
#include "scene/message_draw.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "common/wait_state.h"
#include "gfx/blit.h"
#include "platform/full_width.h"
#include "scene/compose.h"
#include "scene/draw_graphic.h"

namespace shiori {
namespace {

// The plate sits this far from the window's corner.
constexpr int kPlateOffsetX = 182;
constexpr int kPlateOffsetY = 15;
// The plate's size when no plate picture is loaded.
constexpr int kDefaultPlateWidth = 304;
constexpr int kDefaultPlateHeight = 50;
// Choices that are not highlighted.
constexpr uint32_t kChoiceGrey = 0xC0C0C0;
// 【 and 】 around a speaker's name written in the text.
constexpr uint32_t kOpenNameCode = 0x8179;
constexpr uint32_t kCloseNameCode = 0x817A;
constexpr uint32_t kHorizontalBar = 0x815C;

// The same rectangle in both buffers, so a place on target is restored from the screen that lies
// under it.
void Copy(CBuffer& target, const CBuffer& source, int x, int y, int w, int h) {
  BlitCopy(target, x, y, w, h, source, x, y);
}

// A 32-bit picture record as a buffer view (its rows lie without padding).
bool ViewOf(const GraphicRecord& record, CBuffer& view) {
  // Rejects an empty or too small pixel store: a 100 by 50 record needs at least 100 * 50 * 4 =
  // 20000 bytes before it is viewed.
  if (record.pixels.empty() || record.width <= 0 || record.height <= 0) return false;
  const size_t need = static_cast<size_t>(record.width) * record.height * 4;
  if (record.pixels.size() < need) return false;
  MakeView(view, record.width, 32, record.height, const_cast<uint8_t*>(record.pixels.data()));
  return true;
}

// One frame of a strip record (frames stacked vertically) at (x, y).
void DrawStripFrame(MessageContext& ctx, GraphicRecord& record, int frame, int frames, int x, int y,
                    CBuffer& target) {
  // DrawGraphic receives frames - 1, the index of the strip's last frame, so a strip of 3 passes
  // 2; 255 draws the frame fully opaque.
  DrawGraphic(ctx.scene, record, x, y, &target, frame, frames - 1, 255, false);
}

}  // namespace

void DrawFillShare(MessageContext& ctx, const MessageWindow& w, CBuffer& target, int x, int y,
                   int width, int height) {
  if (!w.hasFill) return;
  CBuffer& scratch = ctx.m.work;
  // If the scratch buffer cannot be created, nothing is drawn.
  if (scratch.pixels == nullptr && Create(scratch, BufferStorage::kHeap, target.Width(),
                                          target.Height(), target.mmxSwitch) != kBufferOk)
    return;
  // A script may place a window or its fill partly off the screen; the fill
  // and its blend clip only on the right and bottom, so clip here first.
  const int left = std::max({x, w.x + w.fillX, 0});
  // Worked: for a window at x = -20 with fillX 10 and a request from x = -20, width 100, left is
  // max(-20, -10, 0) = 0 and right is min(80, -10 + fillWidth, both widths), so at most columns 0
  // to 79 are filled.
  const int top = std::max({y, w.y + w.fillY, 0});
  const int right =
      std::min({x + width, w.x + w.fillX + w.fillWidth, target.Width(), scratch.Width()});
  const int bottom =
      std::min({y + height, w.y + w.fillY + w.fillHeight, target.Height(), scratch.Height()});
  // An empty overlap, such as a rectangle wholly outside the fill, draws nothing.
  if (right <= left || bottom <= top) return;
  // Red goes in the low byte, so red 255, green 128 and blue 0 pack to 0x0080FF.
  const uint32_t colour = w.fillRed | w.fillGreen << 8 | w.fillBlue << 16;
  FillColour(scratch, left, top, right - left, bottom - top, colour);
  // The fill is drawn into scratch first so that it can be blended over the target. Opacity255
  // turns the percentage into 0..255, so 80 becomes 80 * 255 / 100 = 204.
  BlitAlphaConst(target, left, top, right - left, bottom - top, scratch, left, top,
                 ctx.Opacity255());
}

void RedrawFrameShare(MessageContext& ctx, MessageWindow& w, int x, int y, int width, int height) {
  DrawFillShare(ctx, w, ctx.Display(), x, y, width, height);
  if (!w.HasFrame()) return;
  CBuffer& display = ctx.Display();
  const int fx = w.x + w.frameX, fy = w.y + w.frameY;
  const int left = std::max(x, fx), top = std::max(y, fy);
  const int right = std::min(x + width, fx + w.frame.width);
  const int bottom = std::min(y + height, fy + w.frame.height);
  // Only the overlap of the rectangle with the frame picture's box is redrawn; if there is none,
  // the display stays as the fill left it.
  if (right <= left || bottom <= top) return;
  // Draw the frame into the scratch picture, then copy the share.
  CBuffer& scratch = ctx.m.work;
  if (scratch.pixels == nullptr && Create(scratch, BufferStorage::kHeap, display.Width(),
                                          display.Height(), display.mmxSwitch) != kBufferOk)
    return;
  // The display's pixels go into scratch first, so the frame blends over the fill just drawn. Only
  // the overlap is copied back, which leaves the rest of the display untouched wherever
  // DrawGraphic drew in scratch.
  BlitCopy(scratch, left, top, right - left, bottom - top, display, left, top);
  DrawGraphic(ctx.scene, w.frame, fx, fy, &scratch, 0, 0, ctx.Opacity255(), false);
  BlitCopy(display, left, top, right - left, bottom - top, scratch, left, top);
}

void DrawSystemButtons(MessageContext& ctx, CBuffer& source, MessageWindow& w, CBuffer& target) {
  int px = 0, py = 0;
  // When Pointer fails, the pointer counts as (0, 0), which lies outside the accepted range of
  // 1..1280 by 1..720, so no button is hovered.
  if (!ctx.host.Pointer(px, py)) px = py = 0;
  const bool inside = px >= 1 && px <= 1280 && py >= 1 && py <= 720;
  const bool autoOn = ctx.host.AutoModeOn();
  SystemButton* hovered = nullptr;
  for (SystemButton& b : w.buttons) {
    // A button in state 3 is neither drawn nor hit-tested, here or in ClickText.
    if (b.state == 3) continue;
    const int bx = w.x + b.x, by = w.y + b.y;
    // The hit test covers the button's first frame only (image.width by FrameHeight), with both
    // ends inclusive.
    if (inside && px >= bx && px <= bx + b.image.width - 1 && py >= by &&
        py <= by + b.FrameHeight() - 1) {
      // The hovered button is drawn after the loop, so its hover picture lands over the others. If
      // several buttons contain the pointer, this holds the last one.
      hovered = &b;
      continue;
    }
    // A button at rest shows frame 0, but the automode button shows frame 2 while auto mode is on.
    const int frame = (b.word == "automode" && autoOn) ? 2 : 0;
    DrawStripFrame(ctx, b.image, frame, b.FrameCount(), bx, by, target);
    if (b.hasHover) {
      // The hover picture's place shows the window again.
      const int hx = w.x + b.hoverX, hy = w.y + b.hoverY;
      Copy(target, source, hx, hy, b.hover.width, b.hover.height);
      if (&target == &ctx.Display())
        RedrawFrameShare(ctx, w, hx, hy, b.hover.width, b.hover.height);
    }
  }
  if (hovered != nullptr) {
    SystemButton& b = *hovered;
    // The hovered button shows frame 1, or frame 2 when its state is 2 or it is the automode
    // button with auto mode on.
    const int frame = (b.state == 2 || (b.word == "automode" && autoOn)) ? 2 : 1;
    DrawStripFrame(ctx, b.image, frame, b.FrameCount(), w.x + b.x, w.y + b.y, target);
    if (b.hasHover)
      DrawGraphic(ctx.scene, b.hover, w.x + b.hoverX, w.y + b.hoverY, &target, 0, 0, 255, false);
  }
}

void RedrawSystemButtons(MessageContext& ctx, MessageWindow& w) {
  // Without a scene screen there is nothing to restore the button places from.
  if (ctx.scene.screens.scene == nullptr) return;
  CBuffer& display = ctx.Display();
  for (const SystemButton& b : w.buttons) {
    const int bx = w.x + b.x, by = w.y + b.y;
    // Each button's place goes back to the scene plus the window's fill and frame share, which
    // clears any old hover frame before the buttons are drawn again.
    Copy(display, *ctx.scene.screens.scene, bx, by, b.image.width, b.FrameHeight());
    RedrawFrameShare(ctx, w, bx, by, b.image.width, b.FrameHeight());
  }
  DrawSystemButtons(ctx, *ctx.scene.screens.scene, w, display);
  ctx.host.ShowRegion(w.x, w.y, w.width, w.height);
}

namespace {

// A choice's characters from its slot, wrapping by the window's grid.
void DrawChoiceText(MessageContext& ctx, const MessageWindow& w, const ChoiceSlot& slot) {
  // A copy of the window serves as the cursor, so drawing a choice leaves the window's own text
  // position as it was; slot.x and slot.y are window-relative, like textX.
  MessageWindow cursor = w;
  cursor.textX = slot.x;
  cursor.textY = slot.y;
  cursor.column = 0;
  cursor.line = 0;
  // With kChoiceSlots * 2 lines, a wrapped choice moves down instead of returning to the page's
  // top, yet a wrap still restarts at the window's homeX rather than at slot.x.
  cursor.linesPerPage = kChoiceSlots * 2;
  // Characters are taken two bytes at a time, and an odd trailing byte is dropped.
  for (size_t b = 0; b + 1 < slot.text.size(); b += 2)
    PlaceCharacter(
        ctx, cursor,
        static_cast<uint8_t>(slot.text[b]) << 8 | static_cast<uint8_t>(slot.text[b + 1]));
}

}  // namespace

// A still button picture is a strip of three frames, like a scene button's:
// at rest, under the pointer, and hit (or auto mode on).
int SystemButton::FrameCount() const {
  return image.frameCount > 1 ? image.frameCount : kSystemButtonFrames;
}

int SystemButton::FrameHeight() const {
  // Worked: a 96-pixel-high still picture with three frames gives frames 32 pixels high.
  return image.height / FrameCount();
}

int MessageContext::PlateWidth() const {
  // Without a shown plate picture, the default 304 by 50 box still places the name text and the
  // dirty rectangle.
  return plate && plate->Shown() ? plate->width : kDefaultPlateWidth;
}
int MessageContext::PlateHeight() const {
  return plate && plate->Shown() ? plate->height : kDefaultPlateHeight;
}
// Without either picture nothing lies on the plate's place to restore: the
// window's own fill stays there (the default size only places text).
int MessageContext::PlateCellWidth() const {
  if (plateCell && plateCell->Shown()) return plateCell->width;
  return plate && plate->Shown() ? plate->width : 0;
}
int MessageContext::PlateCellHeight() const {
  if (plateCell && plateCell->Shown()) return plateCell->height;
  return plate && plate->Shown() ? plate->height : 0;
}

CBuffer* ScreenBySelector(MessageContext& ctx, int selector) {
  switch (selector) {
    case kSelectPrevious:
      return ctx.scene.screens.previous;
    case kSelectScene:
      return ctx.scene.screens.scene;
    case kSelectBase:
      return ctx.scene.screens.base;
    default:
      // Any other selector, including kSelectDisplay and out-of-range numbers, gives the display
      // screen.
      return ctx.scene.screens.display;
  }
}

bool MayNotBeginLine(uint32_t code) {
  if (code >= 0x8140 && code <= 0x814F) return true;
  // Only even codes in this range count, so 0x817A (kCloseNameCode) may not begin a line while
  // 0x8179 (kOpenNameCode) may.
  if (code >= 0x8150 && code <= 0x817A && code % 2 == 0) return true;
  switch (code) {
    case 0x8158:
    case 0x815B:
    case 0x8163:
    case 0x829F:
    case 0x82A1:
    case 0x82A3:
    case 0x82A5:
    case 0x82A7:
    case 0x82C1:
    case 0x82E1:
    case 0x82E3:
    case 0x82E5:
    case 0x82EC:
    case 0x8340:
    case 0x8342:
    case 0x8344:
    case 0x8346:
    case 0x8348:
    case 0x8362:
    case 0x8383:
    case 0x8385:
    case 0x8387:
    case 0x838E:
    case 0x8395:
    case 0x8396:
      return true;
    default:
      return false;
  }
}

void DrawCharacter(MessageContext& ctx, uint32_t code, int x, int y) {
  CBuffer& display = ctx.Display();
  // The font is set on every call, so the screen text's current font always applies.
  ctx.font.SetFont(ctx.screenText.font);
  const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  auto draw = [&](int dx, int dy, uint32_t colour) {
    ++ctx.m.characterDraws;
    ctx.screenText.colour = colour;
    if (ctx.antiAliased)
      ctx.font.DrawCharOnScreen(code, display, ctx.screenText, dx, dy);
    else
      ctx.font.DrawPlainString(std::string_view(bytes, 2), 1, dx, dy, colour, display);
  };
  const int width = ctx.m.OutlineWidth();
  const uint32_t outline = ctx.m.OutlineColour();
  // Worked: an outline width of 2 draws rings 1 and 2 with eight copies each, 16 outline draws
  // plus the character; a width of 0 draws the character alone.
  for (int i = 1; i <= width; ++i) {
    // For kHorizontalBar the three copies to the left are left out, leaving five per ring.
    const bool bar = code == kHorizontalBar;
    draw(x + i, y + i, outline);
    if (!bar) draw(x - i, y + i, outline);
    draw(x + i, y - i, outline);
    if (!bar) draw(x - i, y - i, outline);
    draw(x, y + i, outline);
    if (!bar) draw(x - i, y, outline);
    draw(x + i, y, outline);
    draw(x, y - i, outline);
  }
  // Read text takes kReadTextColour instead of the text colour; the outline colour is the same
  // either way.
  draw(x, y, ctx.m.textRead ? kReadTextColour : ctx.m.textColour);
}

void DrawCharacterAtCursor(MessageContext& ctx, const MessageWindow& window, uint32_t code) {
  DrawCharacter(ctx, code, window.x + window.textX, window.y + window.textY);
}

void AdvanceLine(MessageWindow& w, int lineAdvance) {
  w.textX = w.homeX;
  w.column = 0;
  if (w.line + 1 >= w.linesPerPage) {
    w.line = 0;
    w.textY = w.homeY;
  } else {
    ++w.line;
    w.textY += lineAdvance;
  }
}

void NewLine(MessageContext& ctx, MessageWindow& w) {
  AdvanceLine(w, ctx.LineAdvance(w));
}

void WrapForCharacter(MessageWindow& w, uint32_t code, int lineAdvance) {
  // A charsPerLine of 0 or less never wraps. A character that may not begin a line stays on the
  // full line, so column can pass charsPerLine (21 of 20); the next character that may begin a
  // line then wraps.
  if (w.charsPerLine > 0 && w.column >= w.charsPerLine && !MayNotBeginLine(code))
    AdvanceLine(w, lineAdvance);
}

void WrapForWord(MessageWindow& w, std::string_view text, size_t at, int lineAdvance) {
  if (!w.wrapWords || w.charsPerLine <= 0 || w.column == 0 || at < 2 || at + 1 >= text.size())
    return;
  constexpr uint32_t kFullWidthSpace = 0x8140;
  auto codeAt = [&](size_t i) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[i]) << 8 |
                                 static_cast<uint8_t>(text[i + 1]));
  };
  // Only a word of full-width letters right after a full-width space counts; codeAt(at - 2) is the
  // code before the word.
  if (codeAt(at - 2) != kFullWidthSpace || !platform::IsFullWidthAsciiLetter(codeAt(at))) return;
  int length = 0;
  for (size_t i = at; i + 1 < text.size() && platform::IsFullWidthAsciiLetter(codeAt(i)); i += 2)
    ++length;
  // Worked: with charsPerLine 20 and column 15, a 7-letter word gives 22 > 20 and moves down. A
  // 25-letter word stays where it is, and WrapForCharacter breaks it when the line fills.
  if (w.column + length > w.charsPerLine && length <= w.charsPerLine) AdvanceLine(w, lineAdvance);
}

void PlaceCharacter(MessageContext& ctx, MessageWindow& w, uint32_t code) {
  // Wrapping comes before drawing, so the character lands at the start of the new line.
  WrapForCharacter(w, code, ctx.LineAdvance(w));
  DrawCharacterAtCursor(ctx, w, code);
  w.textX += ctx.CharAdvance(w);
  ++w.column;
}

void LayOutText(std::string_view text, MessageWindow& w, int charAdvance, int lineAdvance,
                const std::function<void(uint32_t)>& place) {
  size_t at = 0;
  while (at < text.size()) {
    const auto b = static_cast<uint8_t>(text[at]);
    // Lead bytes 0x81–0x9F and 0xE0–0xFC start a two-byte character; a lead byte as the text's
    // last byte ends the layout.
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      if (at + 1 >= text.size()) break;
      const uint32_t code = b << 8 | static_cast<uint8_t>(text[at + 1]);
      // The word test runs before the cursor moves and the per-character wrap after, in the same
      // order as typing.
      WrapForWord(w, text, at, lineAdvance);
      at += 2;
      WrapForCharacter(w, code, lineAdvance);
      // A null place only moves the cursor, which measures a text without drawing it.
      if (place) place(code);
      w.textX += charAdvance;
      ++w.column;
      continue;
    }
    if ((b == '\\' || b == '@') && at + 1 < text.size()) {
      const char raw = text[at + 1];
      // Setting bit 0x20 lowercases a letter, so \N and \n both break the line; digits are tested
      // on the raw byte.
      const char e = static_cast<char>(raw | 0x20);
      at += 2;
      if (raw >= '0' && raw <= '9') {
        // Worked: the escape \3 becomes code 0x4000 | 0x33 = 0x4033 and takes one cell.
        const uint32_t code = 0x4000u | static_cast<uint8_t>(raw);
        WrapForCharacter(w, code, lineAdvance);
        if (place) place(code);
        w.textX += charAdvance;
        ++w.column;
      } else if (e == 'n') {
        AdvanceLine(w, lineAdvance);
      } else if (e == 'c') {
        // The voice's name: letters, digits and underscores.
        while (at < text.size() && IsEscapeNameByte(text[at])) ++at;
      }
      // Other escape letters, such as \p, \f and \i, take their two bytes and nothing else here.
      continue;
    }
    // A later text's speaker: its name is on the plate already.
    if (b == '[') {
      // Without a closing bracket, the rest of the text counts as the name and is skipped.
      const size_t close = text.find(']', at);
      at = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    // pendingText ends each text with a line break of its own.
    if (b == '\n' && w.column > 0) AdvanceLine(w, lineAdvance);
    ++at;
  }
}

void DrawNamePlate(MessageContext& ctx, const MessageWindow& w, CBuffer& target, CBuffer& source) {
  const int px = w.x + kPlateOffsetX, py = w.y + kPlateOffsetY;
  // The plate cell's place is restored from source before the plate blends, so repeated draws do
  // not stack its translucency. With neither picture the size is 0 and nothing is copied.
  Copy(target, source, px, py, ctx.PlateCellWidth(), ctx.PlateCellHeight());
  CBuffer view;
  if (ctx.plate && ctx.plate->Shown() && ViewOf(*ctx.plate, view))
    BlitAlphaConst(target, px, py, view.Width(), view.Height(), view, 0, 0, ctx.Opacity255());
}

void DrawWindow(MessageContext& ctx, CBuffer& source, MessageWindow& w, CBuffer& target) {
  // The steps run in order (plate cell at the window's corner, window rectangle, fill, frame,
  // buttons, plate), and each draws over the ones before it.
  Copy(target, source, w.x, w.y, ctx.PlateCellWidth(), ctx.PlateCellHeight());
  Copy(target, source, w.x, w.y, w.width, w.height);
  DrawFillShare(ctx, w, target, w.x, w.y, w.width, w.height);
  if (w.HasFrame())
    DrawGraphic(ctx.scene, w.frame, w.x + w.frameX, w.y + w.frameY, &target, 0, 0, ctx.Opacity255(),
                false);
  if (!w.buttons.empty()) DrawSystemButtons(ctx, source, w, target);
  // Text mode 2 draws no name plate.
  if (ctx.textMode != 2) DrawNamePlate(ctx, w, target, source);
}

void ShowWindowNow(MessageContext& ctx, MessageWindow& w, CBuffer& source, bool present) {
  // When an effect hid the windows, the flag is cleared, the whole scene is rebuilt, and the whole
  // screen is presented later.
  const bool whole = ctx.scene.state.effectHidWindows != 0;
  if (whole) {
    ctx.scene.state.effectHidWindows = 0;
    ctx.host.RecomposeScene();
  }
  DrawWindow(ctx, source, w, ctx.Display());
  // The window is marked drawn even when it is not presented, so the name and choice routines do
  // not draw it again.
  w.drawn = true;
  if (!present) return;
  if (whole)
    ctx.host.ShowAll();
  else
    ctx.host.ShowRegion(w.x, w.y, w.width, w.height);
}

void DrawSpeakerName(MessageContext& ctx, std::string_view name, MessageWindow& w,
                     platform::Rect* dirty, bool resetLine, bool onPlate) {
  w.textX = w.homeX;
  w.column = 0;
  if (resetLine) {
    w.textY = w.homeY;
    w.line = 0;
  }
  if (!w.drawn && ctx.scene.screens.scene) ShowWindowNow(ctx, w, *ctx.scene.screens.scene, true);
  if (onPlate) {
    const int h = ctx.PlateHeight();
    // Worked: with a plate height of 50, outline width 1 and lineSpacing 3, the name sits at y =
    // w.y + 25 - 2 + 26 = w.y + 49. Each character then moves one cell to the right.
    int x = w.x + w.cellWidth + ctx.m.charSpacing + kPlateOffsetX + 38;
    const int y = w.y + h / 2 - (ctx.m.OutlineWidth() + ctx.m.lineSpacing) / 2 + 26;
    for (size_t i = 0; i + 1 < name.size(); i += 2) {
      const uint32_t code = static_cast<uint8_t>(name[i]) << 8 | static_cast<uint8_t>(name[i + 1]);
      DrawCharacter(ctx, code, x, y);
      x += w.cellWidth + ctx.m.charSpacing;
    }
    // The cursor steps back one line, and line may become -1; TypeSpeakerName and RedrawWindowText
    // set line and textY again right after this call.
    w.textY -= ctx.LineAdvance(w);
    --w.line;
    if (dirty)
      *dirty = {w.x + kPlateOffsetX, w.y + kPlateOffsetY, w.x + kPlateOffsetX + ctx.PlateWidth(),
                w.y + kPlateOffsetY + h};
    return;
  }
  // Without the plate, the name goes into the text inside its brackets through PlaceCharacter,
  // wrapping like any text.
  PlaceCharacter(ctx, w, kOpenNameCode);
  for (size_t i = 0; i + 1 < name.size(); i += 2)
    PlaceCharacter(ctx, w, static_cast<uint8_t>(name[i]) << 8 | static_cast<uint8_t>(name[i + 1]));
  PlaceCharacter(ctx, w, kCloseNameCode);
  // The dirty rectangle is the first text line, CharAdvance * charsPerLine wide, so a name wrapped
  // onto a second line lies outside it.
  if (dirty)
    *dirty = {w.x + w.homeX, w.y + w.homeY, w.x + w.homeX + ctx.CharAdvance(w) * w.charsPerLine,
              w.y + w.homeY + ctx.LineAdvance(w)};
}

void RedrawWindowText(MessageContext& ctx, std::string_view text, bool present) {
  MessageWindow* current = ctx.m.Current();
  if (current == nullptr || ctx.scene.screens.scene == nullptr) return;
  MessageWindow& w = *current;
  // Home resets the text position, so the text is laid out from the page's top just as it was
  // typed.
  w.Home();
  ShowWindowNow(ctx, w, *ctx.scene.screens.scene, present);
  size_t at = 0;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    const std::string_view name =
        text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    DrawSpeakerName(ctx, name, w, nullptr, true, w.HasFrame());
    // The text goes on with the second line, as it did when it was typed.
    w.textX = w.homeX;
    w.column = 0;
    w.line = w.linesPerPage > 1 ? 1 : 0;
    w.textY = w.homeY + (w.line == 1 ? ctx.LineAdvance(w) : 0);
    at = close == std::string_view::npos ? text.size() : close + 1;
  }
  LayOutText(text.substr(at), w, ctx.CharAdvance(w), ctx.LineAdvance(w),
             [&](uint32_t code) { DrawCharacterAtCursor(ctx, w, code); });
  // During a choice wait the choices are drawn over the text again.
  if (ctx.waitState == kWaitChoice) DrawChoices(ctx, w, false, *ctx.scene.screens.scene);
  if (present) ctx.host.ShowRegion(w.x, w.y, w.width, w.height);
}

void DrawChoices(MessageContext& ctx, MessageWindow& w, bool present, CBuffer& source) {
  if (!w.drawn) ShowWindowNow(ctx, w, source, present);
  const uint32_t textColour = ctx.m.textColour;
  // Choices are never coloured as read text.
  const bool textRead = std::exchange(ctx.m.textRead, false);
  for (int i = 0; i < ctx.m.choiceCount && i < kChoiceSlots; ++i) {
    const ChoiceSlot& slot = ctx.m.choices[static_cast<size_t>(i)];
    // The highlighted index keeps the text colour, and every other choice is drawn grey.
    ctx.m.textColour = i == ctx.m.highlightedChoice ? textColour : kChoiceGrey;
    DrawChoiceText(ctx, w, slot);
  }
  // The colour and the read mark are put back, so later text draws as before.
  ctx.m.textColour = textColour;
  ctx.m.textRead = textRead;
  if (present) ctx.host.ShowRegion(w.x, w.y, w.width, w.height);
}

void HighlightChoice(MessageContext& ctx, MessageWindow& w, int previous, int next) {
  if (!w.drawn && ctx.scene.screens.scene) ShowWindowNow(ctx, w, *ctx.scene.screens.scene, true);
  const uint32_t textColour = ctx.m.textColour;
  const bool textRead = std::exchange(ctx.m.textRead, false);
  auto redraw = [&](int index, uint32_t colour) {
    // An out-of-range index, such as -1 when nothing was highlighted, is skipped.
    if (index < 0 || index >= ctx.m.choiceCount || index >= kChoiceSlots) return;
    const ChoiceSlot& slot = ctx.m.choices[static_cast<size_t>(index)];
    const int x = w.x + slot.x, y = w.y + slot.y;
    // Restoring the slot from the scene clears the old coloured text before the fill and frame
    // share go back under the new text.
    if (ctx.scene.screens.scene)
      Copy(ctx.Display(), *ctx.scene.screens.scene, x, y, slot.width, slot.height);
    // The frame's share at the window opacity, as everywhere else, so the
    // highlighted line shows no seam.
    RedrawFrameShare(ctx, w, x, y, slot.width, slot.height);
    ctx.m.textColour = colour;
    DrawChoiceText(ctx, w, slot);
    ctx.host.ShowRegion(x, y, slot.width, slot.height);
  };
  // The old choice is greyed first, so if previous equals next that choice ends highlighted.
  redraw(previous, kChoiceGrey);
  redraw(next, textColour);
  ctx.m.textColour = textColour;
  ctx.m.textRead = textRead;
  // The index is stored even when next is out of range, and DrawChoices then greys every choice.
  ctx.m.highlightedChoice = next;
}

}  // namespace shiori
