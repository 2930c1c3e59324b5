#include "scene/message_text.h"

#include <algorithm>

#include "common/skip_state.h"
#include "common/wait_state.h"
#include "gfx/blit.h"
#include "scene/draw_graphic.h"
#include "scene/effect_queue.h"
#include "scene/message_choices.h"
#include "scene/message_draw.h"
#include "scene/message_messages.h"
#include "res/sjis_name.h"

namespace shiori {
namespace {

// Each frame of a wait icon shows this long.
constexpr uint32_t kIconFrameMs = 66;
// The fades step this often.
constexpr uint32_t kFadeStepMs = 33;
// pendingText holds one page, 64 KiB at most.
constexpr size_t kPendingTextMax = 65535;
// Brackets that open and close a spoken line: 「」『』（）.
bool OpensBracket(uint32_t c) {
  return c == 0x8169 || c == 0x8175 || c == 0x8177;
}
bool ClosesBracket(uint32_t c) {
  return c == 0x816A || c == 0x8176 || c == 0x8178;
}

bool IsEscape(char c) {
  return c == '\\' || c == '@';
}
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

size_t NameEnd(std::string_view text, size_t at) {
  while (at < text.size() && IsEscapeNameByte(text[at])) ++at;
  return at;
}

void AddPending(MessageState& m, std::string_view text) {
  const size_t room = kPendingTextMax - std::min(kPendingTextMax, m.pendingText.size());
  m.pendingText.append(text.substr(0, room));
}

// What was typed since the last wait goes into pendingText.
void PendTyped(MessageState& m) {
  const size_t end = std::min(m.cursor, m.workText.size());
  if (end > m.typedFrom)
    AddPending(m, std::string_view(m.workText).substr(m.typedFrom, end - m.typedFrom));
  m.typedFrom = end;
}

void ShowCharacterRect(MessageContext& ctx, const MessageWindow& w, int x) {
  const int pad = ctx.m.OutlineWidth();
  ctx.host.ShowRegion(w.x + x - pad, w.y + w.textY - pad, ctx.CharAdvance(w) + 2 * pad + 8,
                      ctx.font.size() + 2 * pad + 1);
}

// A wait icon goes after the last character, or to the start of the next
// line when the line is full.
void PlaceAfterLast(MessageContext& ctx, const MessageWindow& w, int& x, int& y) {
  if (w.charsPerLine > 0 && w.column >= w.charsPerLine) {
    x = w.homeX;
    y = w.textY + ctx.LineAdvance(w);
  } else {
    x = w.textX;
    y = w.textY;
  }
}

void EndTyping(MessageContext& ctx) {
  ctx.scene.state.effects.slots[0] = EffectSlot{};
  ctx.scene.state.effects.PopEffect();
}

void StartWait(MessageContext& ctx, uint32_t wait) {
  ctx.waitState = wait;
  ctx.m.iconStart = ctx.host.Now();
}

// Clears a window's page: text home, the window drawn without text.
void ClearPage(MessageContext& ctx, MessageWindow& w) {
  w.Home();
  w.drawn = false;
  if (w.visibility == kWindowShown && ctx.scene.screens.scene)
    ShowWindowNow(ctx, w, *ctx.scene.screens.scene, true);
}

// A page is done (a click at its end, or skipping through it): its text and
// speaker are gone and the window's page is cleared. The page end closes its
// text (the assembly drops what follows it), leaving only the text's end to
// type; it ends here, or typing it would set a click wait of its own over
// whatever the script does next, and add an empty line to the next page.
void TurnPage(MessageContext& ctx, MessageWindow* w) {
  ctx.m.pendingText.clear();
  ctx.m.speakerName.clear();
  if (w != nullptr) ClearPage(ctx, *w);
  ctx.waitState = 0;
  if (ctx.scene.state.effects.Running().kind == kEffectTextTyping) {
    ctx.host.UpdateReadMarks();
    EndTyping(ctx);
  }
}

// The end of the text: its wait, or none while skipping.
void FinishText(MessageContext& ctx, MessageWindow& w) {
  MessageState& m = ctx.m;
  PendTyped(m);
  AddPending(m, "\n");
  ctx.host.UpdateReadMarks();
  PlaceAfterLast(ctx, w, w.clickIconX, w.clickIconY);
  if (w.column > 0) NewLine(ctx, w);
  EndTyping(ctx);
  if (!ctx.Skipping()) {
    StartWait(ctx, kWaitTextClick);
    ctx.skipState = kSkipAllowed;
    ctx.host.ShowRegion(w.x, w.y, w.width, w.height);
  } else {
    ctx.waitState = 0;
  }
}

// The speaker's name: on the plate when the window has a frame, else in
// brackets on the first line; the text goes on with the second line.
void TypeSpeakerName(MessageContext& ctx, MessageWindow& w, std::string_view name) {
  platform::Rect dirty;
  DrawSpeakerName(ctx, name, w, &dirty, true, w.HasFrame());
  w.textX = w.homeX;
  w.column = 0;
  w.line = w.linesPerPage > 1 ? 1 : 0;
  w.textY = w.homeY + (w.line == 1 ? ctx.LineAdvance(w) : 0);
  ctx.host.ShowRegion(dirty.left, dirty.top, dirty.Width(), dirty.Height());
}

// One item of the text at the cursor. False when typing must stop for now
// (a wait began or the text ended).
bool TypeOneItem(MessageContext& ctx, MessageWindow& w) {
  MessageState& m = ctx.m;
  const std::string_view text = m.workText;
  if (m.cursor >= text.size()) {
    FinishText(ctx, w);
    return false;
  }
  const auto b = static_cast<uint8_t>(text[m.cursor]);
  if (IsSjisLeadByte(b) && m.cursor + 1 < text.size()) {
    const uint32_t code = b << 8 | static_cast<uint8_t>(text[m.cursor + 1]);
    WrapForWord(w, text, m.cursor, ctx.LineAdvance(w));
    m.cursor += 2;
    const int before = w.textX;
    PlaceCharacter(ctx, w, code);
    if (OpensBracket(code)) ++m.bracketDepth;
    if (ClosesBracket(code) && --m.bracketDepth <= 0) m.speakerName.clear();
    ShowCharacterRect(ctx, w, w.column == 1 ? w.textX - ctx.CharAdvance(w) : before);
    m.lastCharacterTime = ctx.host.Now();
    return true;
  }
  if (b == '[') {
    const size_t close = text.find(']', m.cursor);
    const size_t end = close == std::string_view::npos ? text.size() : close;
    TypeSpeakerName(ctx, w, text.substr(m.cursor + 1, end - m.cursor - 1));
    m.cursor = close == std::string_view::npos ? end : end + 1;
    return true;
  }
  if (IsEscape(text[m.cursor]) && m.cursor + 1 < text.size()) {
    const char e = text[m.cursor + 1];
    m.cursor += 2;
    if (e >= '0' && e <= '9') {
      const int before = w.textX;
      PlaceCharacter(ctx, w, 0x4000u | static_cast<uint8_t>(e));
      ShowCharacterRect(ctx, w, before);
      m.lastCharacterTime = ctx.host.Now();
      return true;
    }
    switch (Lower(e)) {
      case 'n':
        NewLine(ctx, w);
        return true;
      case 'c': {
        const size_t end = NameEnd(text, m.cursor);
        const std::string_view name = text.substr(m.cursor, end - m.cursor);
        m.cursor = end;
        if (ctx.Skipping()) return true;
        bool found = false;
        const std::string prefix = ctx.host.VariableText("cv", found);
        if (!found) {
          // Nothing can play the voice: the text ends here, with its click
          // wait, rather than stopping the game.
          ctx.host.Debug(message_text::kVoiceBeforeCv);
          m.workText.resize(m.cursor);
          return true;
        }
        ctx.host.PlayVoice(prefix + std::string(name));
        return true;
      }
      case 'p':
        if (ctx.Skipping()) return true;
        PendTyped(m);
        PlaceAfterLast(ctx, w, w.clickIconX, w.clickIconY);
        StartWait(ctx, kWaitTextClick);
        return false;
      case 'f':
        if (ctx.Skipping()) {
          // Skipping turns the page at once: the next page starts on a clear
          // window, and a redraw shows only what is on it.
          TurnPage(ctx, &w);
          return false;
        }
        PendTyped(m);
        if (w.pageIconX == -1 || w.pageIconY == -1)
          PlaceAfterLast(ctx, w, w.clickIconX, w.clickIconY);
        if (ctx.textMode == 0) ctx.host.SetSaveLoadAllowed(true);
        StartWait(ctx, kWaitPage);
        return false;
      case 'i':
        PendTyped(m);
        m.instantDisplay = true;
        m.cursor = text.size();
        EndTyping(ctx);
        ctx.waitState = 0;
        return false;
      default:
        return true;
    }
  }
  ++m.cursor;
  return true;
}

// The window as it lies under a wait icon: the scene, the fill at the window
// opacity where the icon lies over it, and the frame picture's share.
void RestoreUnderIcon(MessageContext& ctx, MessageWindow& w, int x, int y, int width, int height) {
  CBuffer& display = ctx.Display();
  if (ctx.scene.screens.scene)
    BlitCopy(display, x, y, width, height, *ctx.scene.screens.scene, x, y);
  RedrawFrameShare(ctx, w, x, y, width, height);
}

void DrawIcon(MessageContext& ctx, MessageWindow& w, GraphicRecord& icon, int ix, int iy, int frame,
              int frames, int& x, int& y, int& width, int& height) {
  x = w.x + ix;
  y = w.y + iy;
  width = icon.width;
  height = icon.height / frames;
  RestoreUnderIcon(ctx, w, x, y, width, height);
  DrawGraphic(ctx.scene, icon, x, y, &ctx.Display(), frame, frames - 1, 255, false);
}

// Frames of a wait icon: a vertical strip of square frames.
int IconFrames(const GraphicRecord& icon) {
  if (icon.width <= 0 || icon.height <= 0) return 1;
  return std::max(1, icon.height / icon.width);
}

void ShowCancelledWindows(MessageContext& ctx) {
  if (!ctx.m.hiddenByCancel) return;
  ctx.m.hiddenByCancel = false;
  for (MessageWindow& w : ctx.m.windows) {
    if (!w.hiddenByCancel) continue;
    w.hiddenByCancel = false;
    w.visibility = kWindowShown;
  }
}

}  // namespace

bool AnyWindowShown(const MessageState& m) {
  for (const MessageWindow& w : m.windows)
    if (w.visibility == kWindowShown) return true;
  return false;
}

void StartTextLine(MessageContext& ctx, std::string_view line) {
  MessageState& m = ctx.m;
  MessageWindow* w = m.Current();
  const bool wasHidden = m.hiddenByCancel;
  ShowCancelledWindows(ctx);

  // Assemble the text, counting what will be shown.
  std::string work;
  int count = 0;
  for (size_t i = 0; i < line.size();) {
    const auto b = static_cast<uint8_t>(line[i]);
    if (IsSjisLeadByte(b) && i + 1 < line.size()) {
      work.append(line.substr(i, 2));
      ++count;
      i += 2;
      continue;
    }
    if (IsEscape(line[i]) && i + 1 < line.size()) {
      const char e = line[i + 1];
      if (e >= '0' && e <= '9') {
        work.append(line.substr(i, 2));
        ++count;
        i += 2;
        continue;
      }
      const char k = Lower(e);
      if (k == 'n') {
        work.append(line.substr(i, 2));
        i += 2;
      } else if (k == 'i' || k == 'f' || k == 'p') {
        work.append(line.substr(i, 2));
        i += 2;
        if (k != 'p') break;
      } else if (k == 'c') {
        const size_t end = NameEnd(line, i + 2);
        work.append(line.substr(i, end - i));
        i = end;
      } else if (k == 's') {
        const size_t end = NameEnd(line, i + 2);
        bool found = false;
        work += ctx.host.VariableText(line.substr(i + 2, end - i - 2), found);
        i = end;
      } else {
        break;
      }
      continue;
    }
    if (line[i] == '[') {
      size_t close = line.find(']', i);
      if (close == std::string_view::npos) close = line.size();
      std::string name;
      for (size_t j = i + 1; j < close;) {
        if (IsEscape(line[j]) && j + 1 < close && Lower(line[j + 1]) == 's') {
          const size_t end = std::min(NameEnd(line, j + 2), close);
          bool found = false;
          name += ctx.host.VariableText(line.substr(j + 2, end - j - 2), found);
          j = end;
        } else {
          name += line[j++];
        }
      }
      if (w == nullptr) {
        ctx.host.Debug(message_text::kNoWindowForName);
      } else if (w->visibility != kWindowShown && ctx.scene.screens.scene) {
        w->visibility = kWindowShown;
        ShowWindowNow(ctx, *w, *ctx.scene.screens.scene, true);
      }
      m.speakerName = name;
      work += '[';
      work += name;
      work += ']';
      i = close == line.size() ? close : close + 1;
      continue;
    }
    work += line[i++];
  }
  if (ctx.textMode != 2 && ctx.host.NextLineEmpty()) work += "\\f";
  m.displayedCount = count;

  if (w == nullptr) {
    // Nothing can be typed: the message, then the script goes on.
    ctx.host.Debug(message_text::kNoWindowForText);
    return;
  }
  ctx.host.RecordBacklog(work);
  ctx.host.UpdateReadMarks();
  m.textRead = ctx.host.ShowAsRead();
  if (w->visibility == kWindowHidden) w->visibility = kWindowToShow;
  if (wasHidden && ctx.scene.screens.scene) {
    ctx.host.RecomposeScene();
    ShowWindowNow(ctx, *w, *ctx.scene.screens.scene, false);
    ctx.host.ShowAll();
  }

  m.workText = std::move(work);
  m.cursor = 0;
  m.typedFrom = 0;
  m.bracketDepth = 0;
  if (m.instantDisplay) {
    m.instantDisplay = false;
    w->visibility = kWindowShown;
    if (ctx.scene.screens.scene) ShowWindowNow(ctx, *w, *ctx.scene.screens.scene, true);
  } else if (w->column > 0) {
    NewLine(ctx, *w);
  }
  m.lastCharacterTime = 0;
  ctx.scene.state.effects.SetEffect(kEffectTextTyping, 0, 0, 0, 0, 0,
                                    static_cast<int32_t>(ctx.host.Now()), 0, 0);
  ctx.waitState = kWaitTyping;
  ctx.host.StartAutoTimer(count);
  if (ctx.textMode == 0) ctx.host.SetSaveLoadAllowed(false);
}

void TextModeEmptyLine(MessageContext& ctx) {
  MessageState& m = ctx.m;
  MessageWindow* w = m.Current();
  if (ctx.textMode != 2 || m.instantDisplay || w == nullptr || m.pendingText.empty()) return;
  // Each line went to the backlog as it was assembled; the break is an empty
  // line there too, as on the window.
  ctx.host.RecordBacklog({});
  AddPending(m, "\n");
  w->textX = w->homeX;
  w->column = 0;
  if (w->line + 1 >= w->linesPerPage) {
    w->line = 0;
    w->textY = w->homeY;
  } else {
    ++w->line;
    w->textY += ctx.LineAdvance(*w);
  }
}

void TypingTick(MessageContext& ctx) {
  MessageState& m = ctx.m;
  MessageWindow* w = m.Current();
  if (w == nullptr) {
    EndTyping(ctx);
    ctx.waitState = 0;
    return;
  }
  if (w->visibility == kWindowToShow || !w->drawn) {
    w->visibility = kWindowShown;
    if (ctx.scene.screens.scene) ShowWindowNow(ctx, *w, *ctx.scene.screens.scene, true);
  }
  const bool atOnce = ctx.skipState == kSkipRestOfText || ctx.Skipping();
  if (!atOnce) {
    if (ctx.textSpeed >= kShowAtOnceSpeed) {
      ctx.skipState = kSkipRestOfText;
    } else {
      const uint32_t interval = kCharacterInterval[std::max(0, ctx.textSpeed)];
      if (m.lastCharacterTime != 0 && ctx.host.Now() - m.lastCharacterTime < interval) return;
    }
  }
  while (TypeOneItem(ctx, *w)) {
    if (!(ctx.skipState == kSkipRestOfText || ctx.Skipping())) break;
    if (ctx.Skipping() && ctx.host.StopSkippingHere()) ctx.skipState = kSkipAllowed;
  }
}

void ClickText(MessageContext& ctx) {
  if (ctx.Skipping() && !IsChoiceOrButtonWait(ctx.waitState)) return;
  MessageWindow* w = ctx.m.Current();
  if (w != nullptr && w->visibility == kWindowShown) {
    int px = 0, py = 0;
    if (ctx.host.Pointer(px, py)) {
      for (const SystemButton& b : w->buttons) {
        if (b.state == 3) continue;
        const int bx = w->x + b.x, by = w->y + b.y;
        if (px >= bx && px <= bx + b.image.width - 1 && py >= by &&
            py <= by + b.FrameHeight() - 1) {
          ctx.host.RunSystemButton(b.word);
          return;
        }
      }
    }
  }
  AdvanceWait(ctx);
}

namespace {
// The text being typed has not reached its end: even with nothing left to
// show after a wait, its end is still to come, with a click wait of its own.
bool TypingUnfinished(const MessageContext& ctx) {
  return ctx.scene.state.effects.Running().kind == kEffectTextTyping;
}
}  // namespace

void AdvanceWait(MessageContext& ctx) {
  MessageState& m = ctx.m;
  MessageWindow* w = m.Current();
  switch (ctx.waitState) {
    case kWaitTyping:
      if (ctx.skipState != kSkipNotAllowed) ctx.skipState = kSkipRestOfText;
      break;
    case kWaitTextClick:
      if (w == nullptr) ctx.host.Debug(message_text::kPromptWithoutWindow);
      if (w != nullptr && w->visibility == kWindowShown && w->clickIcon.Shown() &&
          ctx.scene.screens.scene) {
        const int frames = IconFrames(w->clickIcon);
        const int x = w->x + w->clickIconX, y = w->y + w->clickIconY;
        const int h = w->clickIcon.height / frames;
        RestoreUnderIcon(ctx, *w, x, y, w->clickIcon.width, h);
        ctx.host.ShowRegion(x, y, w->clickIcon.width, h);
      }
      // A click wait inside a text (\p): the rest of the text types on to
      // the text's end before the script moves.
      ctx.waitState = TypingUnfinished(ctx) ? kWaitTyping : 0;
      break;
    case kWaitPause:
      ctx.waitState = 0;
      break;
    case kWaitPage:
      // Skipping goes on through the page; a click ends what showed it at once.
      if (!ctx.Skipping()) ctx.skipState = kSkipAllowed;
      TurnPage(ctx, w);
      break;
    case kWaitTitle:
      ctx.waitState = 0;
      break;
    case kWaitChoice:
      ClickChoice(ctx);
      break;
    case kWaitButton:
      ClickSceneButton(ctx);
      break;
    default:
      break;
  }
}

void SkipWindowStep(MessageContext& ctx) {
  ctx.m.pendingText.clear();
  if (MessageWindow* w = ctx.m.Current()) ClearPage(ctx, *w);
  ctx.waitState = 0;
}

void CancelWindows(MessageContext& ctx) {
  MessageState& m = ctx.m;
  if (ctx.skipState == kSkipButton) {
    ctx.skipState = kSkipAllowed;
    return;
  }
  if (CancelSceneButtons(ctx)) return;
  if (!IsTextOrChoiceWait(ctx.waitState)) return;
  if (m.hiddenByCancel) {
    ShowCancelledWindows(ctx);
  } else {
    bool any = false;
    for (MessageWindow& w : m.windows) {
      if (w.visibility != kWindowShown) continue;
      w.visibility = kWindowHidden;
      w.hiddenByCancel = true;
      any = true;
    }
    if (!any) return;
    m.hiddenByCancel = true;
  }
  // The scene again, with the windows that are shown drawn over it.
  ctx.host.RecomposeScene();
  if (ctx.scene.screens.scene) {
    BlitCopy(ctx.Display(), 0, 0, ctx.Display().Width(), ctx.Display().Height(),
             *ctx.scene.screens.scene, 0, 0);
    if (!m.hiddenByCancel) {
      if (MessageWindow* w = m.Current(); w != nullptr && w->visibility == kWindowShown)
        RedrawWindowText(ctx, m.pendingText, false);
    }
  }
  ctx.host.ShowAll();
}

bool WaitIconTick(MessageContext& ctx, int& x, int& y, int& width, int& height) {
  if (ctx.Skipping()) return false;
  MessageWindow* w = ctx.m.Current();
  if (w == nullptr || w->visibility != kWindowShown) return false;
  GraphicRecord* icon = nullptr;
  int ix = 0, iy = 0;
  if (ctx.waitState == kWaitTextClick) {
    icon = &w->clickIcon;
    ix = w->clickIconX;
    iy = w->clickIconY;
  } else if (ctx.waitState == kWaitPage) {
    icon = &w->pageIcon;
    const bool after = w->pageIconX == -1 || w->pageIconY == -1;
    ix = after ? w->clickIconX : w->pageIconX;
    iy = after ? w->clickIconY : w->pageIconY;
  } else {
    return false;
  }
  if (!icon->Shown()) return false;
  const int frames = IconFrames(*icon);
  const uint32_t elapsed = ctx.host.Now() - ctx.m.iconStart;
  // From the last frame to the first, then round again. The frame is drawn
  // on every tick, changed or not: a redraw of the scene under the window
  // may have wiped it since the last one.
  const int frame =
      frames - 1 - static_cast<int>((elapsed / kIconFrameMs) % static_cast<uint32_t>(frames));
  DrawIcon(ctx, *w, *icon, ix, iy, frame, frames, x, y, width, height);
  return true;
}

void SelectCurrentWindow(MessageContext& ctx, int number) {
  MessageState& m = ctx.m;
  if (number < 0 || number >= static_cast<int>(m.windows.size())) {
    // No such window: the texts that follow say there is no window to show
    // them in, rather than going to another window's layout.
    m.currentWindow = -1;
    return;
  }
  const MessageWindow* previous = m.Current();
  const int visibility = previous ? previous->visibility : kWindowHidden;
  m.currentWindow = number;
  m.windows[static_cast<size_t>(number)].visibility = visibility;
}

void ResetWindows(MessageContext& ctx) {
  for (MessageWindow& w : ctx.m.windows) {
    w.Home();
    w.visibility = kWindowHidden;
    w.drawn = false;
    w.hiddenByCancel = false;
  }
  ctx.m.hiddenByCancel = false;
  ctx.m.workText.clear();
  ctx.m.cursor = 0;
  ctx.m.typedFrom = 0;
  ctx.m.pendingText.clear();
  ctx.m.speakerName.clear();
  ctx.m.instantDisplay = false;
}

void ClearWindow(MessageContext& ctx, int number) {
  ShowCancelledWindows(ctx);
  if (number < 0 || number >= static_cast<int>(ctx.m.windows.size())) return;
  ClearPage(ctx, ctx.m.windows[static_cast<size_t>(number)]);
}

void FadeCurrentWindow(MessageContext& ctx, bool show, int duration, int& stepToggle) {
  MessageState& m = ctx.m;
  MessageWindow* w = m.Current();
  if (w == nullptr) {
    ctx.host.Debug(message_text::kNoCurrentWindow);
    return;
  }
  const bool shown = w->visibility == kWindowShown;
  if (show == shown) return;
  CBuffer* scene = ctx.scene.screens.scene;
  CBuffer& display = ctx.Display();
  if (scene == nullptr) return;
  if (duration <= 0) duration = 100;
  ctx.waitState = kWaitEffect;
  if (ctx.textMode == 0) ctx.host.SetSaveLoadAllowed(false);

  // The two pictures: the screen as it is, and as it will be.
  if (m.fadeFrom.pixels == nullptr && Create(m.fadeFrom, BufferStorage::kHeap, display.Width(),
                                             display.Height(), display.mmxSwitch) != kBufferOk)
    return;
  BlitCopy(m.fadeFrom, 0, 0, display.Width(), display.Height(), display, 0, 0);
  w->visibility = show ? kWindowShown : kWindowHidden;
  CBuffer& target = m.fadeTo;
  if (target.pixels == nullptr && Create(target, BufferStorage::kHeap, display.Width(),
                                         display.Height(), display.mmxSwitch) != kBufferOk)
    return;
  BlitCopy(target, 0, 0, display.Width(), display.Height(), *scene, 0, 0);
  if (show) {
    DrawWindow(ctx, *scene, *w, target);
    w->drawn = true;
  }
  const uint32_t start = ctx.host.Now();
  uint32_t lastStep = start;
  while (true) {
    const uint32_t now = ctx.host.Now();
    const uint32_t elapsed = now - start;
    if (elapsed >= static_cast<uint32_t>(duration) || ctx.Skipping() || ctx.hurry ||
        ctx.host.AdvanceKeyHeld())
      break;
    if (now - lastStep >= kFadeStepMs) {
      lastStep = now;
      const int level = static_cast<int>(elapsed * 256 / static_cast<uint32_t>(duration));
      BlitCopy(display, 0, 0, display.Width(), display.Height(), m.fadeFrom, 0, 0);
      BlitAlphaConst(display, 0, 0, display.Width(), display.Height(), target, 0, 0,
                     std::min(level, 255));
      ctx.host.ShowAll();
    }
    if (!ctx.host.PumpOne()) break;
  }
  BlitCopy(display, 0, 0, display.Width(), display.Height(), target, 0, 0);
  ctx.waitState = 0;
  if (ctx.textMode == 0) ctx.host.SetSaveLoadAllowed(true);
  stepToggle = 0;
  ctx.host.ShowAll();
}

}  // namespace shiori
