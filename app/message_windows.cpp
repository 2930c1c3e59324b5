// The message windows in the engine: their context, their side of the
// engine (IMessageHost), the commands wnd, wbl, wndon, wndoff and cls, and
// the frame loop's and the interpreter's calls into them.
#include <algorithm>
#include <cstring>

#include "app/app_base.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "app/window_properties.h"
#include "gfx/load_graphic.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/message_box.h"
#include "scene/compose.h"
#include "scene/message_choices.h"
#include "scene/message_draw.h"
#include "scene/message_messages.h"
#include "scene/message_text.h"
#include "scene/scene_messages.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"
#include "script/script_node.h"

namespace shiori {
namespace {

// The name plate pictures are optional: a game without them shows no box.
class SilentBox final : public platform::IMessageBox {
 public:
  // Shows nothing and answers with the default for the given flags, so a missing optional picture
  // is skipped without a box.
  int Show(platform::IWindow*, std::string_view, std::string_view, uint32_t flags) override {
    return platform::DefaultAnswer(flags);
  }
};

// Adapts CVomBase to IMessageHost, so the message code reaches the script, sound, presenter, key
// manager and saved settings only through these calls. MessagesNow creates one instance on first
// use and keeps it in messageHost.
class EngineMessageHost final : public IMessageHost {
 public:
  explicit EngineMessageHost(CVomBase& vom) : vom_(vom) {}

  uint32_t Now() override { return vom_.app.Now(); }
  // While a script runs, the text goes to the script's report with the debug caption. Otherwise a
  // message box shows it over the window, or with no owner when there is no window.
  void Debug(std::string_view text) override {
    if (vom_.script->Running())
      vom_.script->Report(text, scene_text::kDebugCaption);
    else
      vom_.app.platform.messageBox->Show(vom_.window ? vom_.window->Handle() : nullptr, text,
                                         scene_text::kDebugCaption, platform::kMbOk);
  }
  // found tells a missing variable apart from one that exists but isn't a string. Both cases
  // return an empty string, so callers must check found.
  std::string VariableText(std::string_view name, bool& found) override {
    found = false;
    const script::ScriptNode* node = vom_.script->VisibleVariable(name);
    if (node == nullptr) return {};
    found = true;
    return node->tag == script::kTagString ? std::string(script::NodeString(*node)) : std::string();
  }
  bool NextLineEmpty() override { return vom_.script->NextLineEmpty(); }
  void SetSaveLoadAllowed(bool allowed) override {
    vom_.script->SetSaveAllowed(allowed);
    vom_.script->SetLoadAllowed(allowed);
  }
  void PlayVoice(std::string_view name) override { vom_.sound->PlayVoice(name); }
  void RecomposeScene() override {
    SceneContext ctx = vom_.scene->Context();
    Recompose(ctx);
  }
  // Negative origins move to 0 without shortening the size. Width and height are then cut at the
  // screen's right and bottom edges. Example: x = kScreenWidth - 10 with w = 40 gives w = 10. An
  // empty result shows nothing.
  void ShowRegion(int x, int y, int w, int h) override {
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = std::min(w, kScreenWidth - x);
    h = std::min(h, kScreenHeight - y);
    if (w > 0 && h > 0) vom_.presenter.ShowRegion(x, y, x, y, w, h);
  }
  void ShowAll() override { vom_.presenter.ShowRegion(0, 0, 0, 0, kScreenWidth, kScreenHeight); }
  // Returns the last stored pointer position; the result says whether the application is active.
  bool Pointer(int& x, int& y) override {
    x = vom_.mouseX;
    y = vom_.mouseY;
    return vom_.app.appActive != 0;
  }
  // One pump pass, then any pending presentation; returns false when Pump returns 0.
  bool PumpOne() override {
    const bool running = vom_.Pump() != 0;
    vom_.presenter.PresentPending();
    return running;
  }
  // Only a state equal to 1 counts as held; no key manager means not held.
  bool AdvanceKeyHeld() override {
    return vom_.keyManager && vom_.keyManager->IsPressed(KEY_OK) == 1;
  }
  void SetRegInt(int32_t value) override { vom_.script->SetRegInt(value); }
  void ReportAtLine(std::string_view text) override {
    if (!vom_.script->Running()) return Debug(text);
    vom_.script->ReportAtLine(text, scene_text::kDebugCaption);
  }
  // Moves both the stored position and, when a key manager exists, the real cursor, so later
  // Pointer calls agree with the screen.
  void WarpPointer(int x, int y) override {
    vom_.mouseX = x;
    vom_.mouseY = y;
    if (vom_.keyManager) vom_.keyManager->WarpCursor({x, y});
  }
  bool AutoModeOn() override { return vom_.persistence->Settings().autoMode != 0; }
  void RecordBacklog(std::string_view line) override { vom_.RecordBacklogText(line); }
  void UpdateReadMarks() override { vom_.MarkReadPosition(); }
  bool StopSkippingHere() override { return vom_.SkipStopsHere(); }
  bool ShowAsRead() override { return vom_.TextShownAsRead(); }
  void StartAutoTimer(int characters) override { vom_.StartAutoTimer(characters); }
  void RunSystemButton(std::string_view word) override { vom_.RunSystemButton(word); }

 private:
  CVomBase& vom_;
};

}  // namespace

// ---- wnd and wbl: one property of a window record.
void LoadWindowPicture(CVomBase& vom, GraphicRecord& record, std::string_view name) {
  // An empty name resets the record to its defaults, which removes that picture from the window.
  if (name.empty()) {
    record = GraphicRecord{};
    return;
  }
  GraphicLoadOptions options;
  options.kind = 1;
  options.expandIndexed = true;
  // The record's name is written only when LoadGraphic returns 1.
  if (LoadGraphic(record, name, options, vom.resources, *vom.app.platform.messageBox,
                  vom.window ? vom.window->Handle() : nullptr) == 1) {
    // Copies at most size() - 1 bytes into the zeroed array, so the stored name always ends in a
    // zero byte. Longer names are cut.
    const size_t n = std::min(name.size(), record.name.size() - 1);
    record.name.fill(0);
    std::memcpy(record.name.data(), name.data(), n);
  }
}

// Applies one wnd property to a window, reading its arguments from slot `first` on. 1 sets size, 2
// position, 4 text layout, 5 fill, 6 frame picture, 7 page icon, 8 click icon and 9 system
// buttons; every other number is ignored.
void ApplyWindowProperty(CVomBase& vom, MessageWindow& w, int property,
                         const script::ArgumentSlots& a, int first) {
  switch (property) {
    case 1:
      w.width = IntArg(a, first);
      w.height = IntArg(a, first + 1);
      break;
    case 2:
      w.x = IntArg(a, first);
      w.y = IntArg(a, first + 1);
      break;
    case 4:
      w.homeX = IntArg(a, first);
      w.homeY = IntArg(a, first + 1);
      w.cellHeight = IntArg(a, first + 2);
      w.cellWidth = IntArg(a, first + 3);
      w.linesPerPage = IntArg(a, first + 4);
      w.charsPerLine = IntArg(a, first + 5);
      // Home() runs only after all six layout fields are set, so it sees the new values.
      w.Home();
      break;
    case 5: {
      w.fillX = IntArg(a, first);
      w.fillY = IntArg(a, first + 1);
      w.fillWidth = IntArg(a, first + 2);
      w.fillHeight = IntArg(a, first + 3);
      // The colour is read as 0xRRGGBB: 0x336699 gives red 0x33, green 0x66, blue 0x99.
      const auto rgb = static_cast<uint32_t>(IntArg(a, first + 4));
      w.fillRed = static_cast<uint8_t>(rgb >> 16);
      w.fillGreen = static_cast<uint8_t>(rgb >> 8);
      w.fillBlue = static_cast<uint8_t>(rgb);
      w.hasFill = true;
      break;
    }
    case 6:
      LoadWindowPicture(vom, w.frame, a.String(first));
      w.frameX = IntArg(a, first + 1);
      w.frameY = IntArg(a, first + 2);
      // A shown frame grows the window to at least the frame's size; it never shrinks it.
      if (w.frame.Shown()) {
        w.width = std::max<int>(w.width, w.frame.width);
        w.height = std::max<int>(w.height, w.frame.height);
      }
      break;
    case 7:
      LoadWindowPicture(vom, w.pageIcon, a.String(first));
      w.pageIconX = IntArg(a, first + 1);
      w.pageIconY = IntArg(a, first + 2);
      break;
    case 8:
      LoadWindowPicture(vom, w.clickIcon, a.String(first));
      break;
    case 9: {
      // An empty picture name removes every button. Otherwise a button is appended only if its
      // picture is shown, so buttons pile up over repeated calls.
      if (a.String(first).empty()) {
        w.buttons.clear();
        break;
      }
      SystemButton b;
      LoadWindowPicture(vom, b.image, a.String(first));
      b.word = std::string(a.String(first + 1));
      b.x = IntArg(a, first + 2);
      b.y = IntArg(a, first + 3);
      // The hover picture is optional, and hasHover follows whether it loaded and is shown.
      if (!a.String(first + 4).empty()) {
        LoadWindowPicture(vom, b.hover, a.String(first + 4));
        b.hasHover = b.hover.Shown();
        b.hoverX = IntArg(a, first + 5);
        b.hoverY = IntArg(a, first + 6);
      }
      if (b.image.Shown()) w.buttons.push_back(std::move(b));
      break;
    }
    default:
      break;
  }
}

namespace {

// These properties accept window index -1 for all windows. 9 is left out, so buttons can't be set
// on every window at once.
bool AppliesToAll(int property) {
  return property == 1 || property == 2 || (property >= 4 && property <= 8);
}

void Wnd(script::Interpreter& in, void* user) {
  CVomBase& vom = *static_cast<CVomBase*>(user);
  const script::ArgumentSlots& a = in.engine.args;
  const int property = IntArg(a, 1);
  MessageState& m = vom.messages;
  // Properties 0, 3, negatives and 10 and up all mean a window count. The list is rebuilt with
  // default windows, and the count is clamped to 1..kMaxMessageWindows with a report when out of
  // range. Example: a count of 0 reports and makes 1 window.
  if (property == 0 || property == 3 || property >= 10 || property < 0) {
    int count = IntArg(a, 0);
    if (count <= 0) {
      in.Report(message_text::kWindowCountTooSmall, scene_text::kDebugCaption);
      count = 1;
    } else if (count > kMaxMessageWindows) {
      in.Report(message_text::kWindowCountTooLarge, scene_text::kDebugCaption);
      count = kMaxMessageWindows;
    }
    // Clearing before resizing means no old window settings survive, even when the count is
    // unchanged.
    m.windows.clear();
    m.windows.resize(static_cast<size_t>(count));
    m.currentWindow = 0;
    m.hiddenByCancel = false;
    return;
  }
  // An index of -1 with property 9, or any other index outside the list, changes nothing.
  const int which = IntArg(a, 0);
  if (which == -1 && AppliesToAll(property)) {
    for (MessageWindow& w : m.windows) ApplyWindowProperty(vom, w, property, a, 2);
  } else if (which >= 0 && which < static_cast<int>(m.windows.size())) {
    ApplyWindowProperty(vom, m.windows[static_cast<size_t>(which)], property, a, 2);
  }
}

// wndon and wndoff share this body. The template flag picks showing or hiding, and slot 0 plus the
// engine's stepToggle are passed to FadeCurrentWindow.
template <bool kShow>
void WindowFade(script::Interpreter& in, void* user) {
  CVomBase& vom = *static_cast<CVomBase*>(user);
  MessageContext ctx = vom.MessagesNow();
  FadeCurrentWindow(ctx, kShow, IntArg(in.engine.args, 0), vom.flags.stepToggle);
}

void Cls(script::Interpreter& in, void* user) {
  CVomBase& vom = *static_cast<CVomBase*>(user);
  MessageContext ctx = vom.MessagesNow();
  const script::ArgumentSlots& a = in.engine.args;
  // With no arguments, the current window is cleared.
  ClearWindow(ctx, a.Count() > 0 ? IntArg(a, 0) : vom.messages.currentWindow);
}

}  // namespace

// Builds a new context on every call from the current message state, scene, font and settings, so
// a settings change applies at the next call. Only the host behind it is created once and reused.
MessageContext CVomBase::MessagesNow() {
  if (!messageHost) messageHost = std::make_unique<EngineMessageHost>(*this);
  MessageContext ctx{messages,     scene->Context(), textRenderer->Font(), displayText,
                     *messageHost, flags.waitState,  flags.skipState};
  ctx.textMode = flags.textMode;
  ctx.textSpeed = persistence->Settings().textSpeed;
  ctx.antiAliased = persistence->Settings().antiAliasedText != 0;
  ctx.hurry = persistence->Settings().noScreenEffects != 0;
  ctx.plate = &namePlate;
  ctx.plateCell = &nameCell;
  return ctx;
}

void CVomBase::RegisterMessageCommands(script::Interpreter& interpreter) {
  struct Entry {
    const char* name;
    script::CommandHandler handler;
  };
  static constexpr Entry entries[] = {
      {"wnd", Wnd},
      {"wndon", WindowFade<true>},
      {"wndoff", WindowFade<false>},
      {"cls", Cls},
  };
  // Each name is looked up in the shared command table and bound with this object as the user
  // pointer, which the handlers cast back to CVomBase.
  for (const Entry& e : entries)
    interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler, this);
}

void CVomBase::ApplyMessageFont() {
  // A size set by the script (currentTextSize > 0) overrides the saved font size.
  const int size = currentTextSize > 0 ? currentTextSize : persistence->Settings().fontSize;
  textRenderer->Font().SetScreenFont(persistence->Settings().fontName, displayText, size);
  if (script->Running()) {
    // The text colour is replaced only when the script's font has a size or a colour; otherwise
    // the earlier colour stays.
    const script::MessageFont f = script->Font();
    // Scripts write both colours as COLORREF values (red in the low byte),
    // unlike the 0xRRGGBB fill of `wnd`: they are kept as given.
    if (f.size > 0 || f.color != 0) messages.textColour = static_cast<uint32_t>(f.color) & 0xFFFFFF;
    // A non-zero secondAlpha goes in the top byte over the 24-bit second colour, and an alpha of 0
    // gives no outline. Example: alpha 0x80 with colour 0x123456 gives 0x80123456.
    messages.outline = f.secondAlpha != 0 ? static_cast<uint32_t>(f.secondAlpha) << 24 |
                                                (static_cast<uint32_t>(f.secondColor) & 0xFFFFFF)
                                          : 0;
  }
}

// ---- The interpreter's calls.
void CVomBase::ShowTextLine(std::string_view line) {
  MessageContext ctx = MessagesNow();
  StartTextLine(ctx, line);
}

void CVomBase::SelectMessageWindow(std::string_view line) {
  // Needs a running script and a line of at least two characters. Everything after the first
  // character is evaluated as the window number.
  if (!script->Running() || line.size() < 2) return;
  const int32_t number = script->Evaluate(line.substr(1));
  MessageContext ctx = MessagesNow();
  SelectCurrentWindow(ctx, number);
}

void CVomBase::TextLineBreak() {
  MessageContext ctx = MessagesNow();
  TextModeEmptyLine(ctx);
}

void CVomBase::MessageFontChanged() {
  if (script->Running()) currentTextSize = script->Font().size;
  ApplyMessageFont();
}

// ---- The frame loop's and the input dispatch's calls.
void CVomBase::TypingTick() {
  MessageContext ctx = MessagesNow();
  shiori::TypingTick(ctx);
}

// A press does nothing; the message windows react on release.
void CVomBase::MessagePress() {}

// While the backlog is open, the click goes to the backlog instead of the message windows.
void CVomBase::MessageRelease() {
  if (backlog.open) {
    BacklogClick();
    return;
  }
  MessageContext ctx = MessagesNow();
  ClickText(ctx);
}

void CVomBase::ShowChoiceBlock(std::string_view block) {
  MessageContext ctx = MessagesNow();
  shiori::ShowChoiceBlock(ctx, block);
}

void CVomBase::UpdateWindowPointer() {
  if (backlog.open) {
    BacklogPointerMoved();
    return;
  }
  MessageContext ctx = MessagesNow();
  TrackPointer(ctx);
}

// Up and down step through choices or buttons; every other key goes to the skip and backlog
// handling.
void CVomBase::KeyHandling(uint32_t code) {
  if (code == KEY_UP || code == KEY_DOWN) {
    MessageContext ctx = MessagesNow();
    StepChoiceOrButton(ctx, static_cast<int>(code));
    return;
  }
  SkipAndBacklogKeys(code);
}

void CVomBase::GlideToCurrentChoice() {
  const MessageWindow* w = messages.Current();
  if (w == nullptr || messages.choiceCount == 0 || !keyManager) return;
  // With no highlight (-1), the first choice is used. The cursor glides to 4 pixels inside the
  // slot's left edge and 5 above its bottom, in screen coordinates.
  const int i = std::max(messages.highlightedChoice, 0);
  const ChoiceSlot& s = messages.choices[static_cast<size_t>(i)];
  keyManager->GlideCursor({w->x + s.x + 4, w->y + s.y + s.height - 5});
}

void CVomBase::CancelHandling() {
  if (backlog.open) {
    CloseBacklog();
    return;
  }
  MessageContext ctx = MessagesNow();
  CancelWindows(ctx);
}

bool CVomBase::AnyMessageWindowShown() const {
  return AnyWindowShown(messages);
}

// Loads the three optional name plate and cell pictures through SilentBox, so missing files show
// no box. A record's name is set only when its picture loads.
void CVomBase::LoadMessageCells() {
  SilentBox quiet;
  GraphicLoadOptions options;
  options.kind = 1;
  options.expandIndexed = true;
  struct Picture {
    GraphicRecord& record;
    const char* name;
  } pictures[] = {
      {namePlate, "namewnd1.abm"}, {nameCell, "namecell1.bmp"}, {messageCell, "msgcell1.bmp"}};
  for (Picture& p : pictures) {
    if (LoadGraphic(p.record, p.name, options, resources, quiet, nullptr) == 1) {
      p.record.name.fill(0);
      std::memcpy(p.record.name.data(), p.name, std::strlen(p.name));
    }
  }
}

void CVomBase::FreeMessageCells() {
  namePlate = GraphicRecord{};
  nameCell = GraphicRecord{};
  messageCell = GraphicRecord{};
}

bool CVomBase::MessageWindowShownNow() {
  const MessageWindow* w = messages.Current();
  return w != nullptr && w->visibility == kWindowShown;
}

// Rebuilds the shown text from the pending text plus the part of workText typed so far, from
// typedFrom up to the cursor (capped at workText's size). Example: typedFrom 3 with cursor 8
// appends 5 bytes; a cursor below typedFrom appends none.
void CVomBase::RedrawMessageWindowText() {
  MessageContext ctx = MessagesNow();
  std::string text = messages.pendingText;
  const size_t typed = std::min(messages.cursor, messages.workText.size());
  text.append(messages.workText, messages.typedFrom, typed - std::min(typed, messages.typedFrom));
  RedrawWindowText(ctx, text, false);
}

// Returns WaitIconTick's result, together with the rectangle it wrote into x, y, w and h.
bool CVomBase::MessageWaitIconStep(int& x, int& y, int& w, int& h) {
  MessageContext ctx = MessagesNow();
  return WaitIconTick(ctx, x, y, w, h);
}

}  // namespace shiori
