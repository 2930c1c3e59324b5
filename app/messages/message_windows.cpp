// The message windows in the engine: their context, the commands wnd, wbl's
// window properties, wndon, wndoff and cls, and the interpreter's, the frame
// loop's and the input dispatch's calls into them.
#include <algorithm>
#include <cstring>

#include "app/messages/messages_service_impl.h"
#include "app/persistence/persistence_service.h"
#include "app/script/script_service.h"
#include "common/engine_flags.h"
#include "gfx/blit.h"
#include "gfx/load_graphic.h"
#include "gfx/presenter.h"
#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/message_box.h"
#include "scene/message_choices.h"
#include "scene/message_draw.h"
#include "scene/message_messages.h"
#include "scene/message_text.h"
#include "scene/scene_messages.h"
#include "scene/sprite_commands.h"
#include "script/command_table.h"
#include "script/interpreter.h"

namespace shiori {
namespace {

// The name plate pictures are optional: a game without them shows no box.
class SilentBox final : public platform::IMessageBox {
 public:
  // Every box gets the default answer for its flags and nothing is shown; LoadCells uses this so
  // that missing pictures raise no box.
  int Show(platform::IWindow*, std::string_view, std::string_view, uint32_t flags) override {
    return platform::DefaultAnswer(flags);
  }
};

}  // namespace

// ---- wnd and wbl: one property of a window record.
void MessagesServiceImpl::LoadWindowPicture(GraphicRecord& record, std::string_view name) {
  // An empty name resets the record to its default, which removes the window's picture.
  if (name.empty()) {
    record = GraphicRecord{};
    return;
  }
  GraphicLoadOptions options;
  options.kind = 1;
  options.expandIndexed = true;
  // Only a result of 1 counts as loaded; then the name is stored truncated so the buffer's last
  // byte stays zero. For example, a 40-byte name in a 32-byte buffer keeps 31 bytes and a
  // terminator.
  if (LoadGraphic(record, name, options, needs_.resources, needs_.box, needs_.owner()) == 1) {
    const size_t n = std::min(name.size(), record.name.size() - 1);
    record.name.fill(0);
    std::memcpy(record.name.data(), name.data(), n);
  }
}

// `wnd` has the window in slot 0 and the property in slot 1 (first 2); `wbl`
// has the property in slot 0 (first 1).
void MessagesServiceImpl::ApplyWindowProperty(MessageWindow& w, int property,
                                              const script::ArgumentSlots& a, int first) {
  // The properties handled are 1, 2 and 4 to 9; any other value changes nothing.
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
      // Home runs after the new origin, cell size and page shape are set, so the text position
      // restarts from them.
      w.Home();
      break;
    case 5: {
      w.fillX = IntArg(a, first);
      w.fillY = IntArg(a, first + 1);
      w.fillWidth = IntArg(a, first + 2);
      w.fillHeight = IntArg(a, first + 3);
      // The fill colour arrives as 0xRRGGBB. For example, 0x336699 gives red 0x33, green 0x66 and
      // blue 0x99; the upper byte is dropped.
      const auto rgb = static_cast<uint32_t>(IntArg(a, first + 4));
      w.fillRed = static_cast<uint8_t>(rgb >> 16);
      w.fillGreen = static_cast<uint8_t>(rgb >> 8);
      w.fillBlue = static_cast<uint8_t>(rgb);
      w.hasFill = true;
      break;
    }
    case 6:
      LoadWindowPicture(w.frame, a.String(first));
      w.frameX = IntArg(a, first + 1);
      w.frameY = IntArg(a, first + 2);
      // A loaded frame can only grow the window, never shrink it. A 200x100 window with a 320x80
      // frame becomes 320x100.
      if (w.frame.Shown()) {
        w.width = std::max<int>(w.width, w.frame.width);
        w.height = std::max<int>(w.height, w.frame.height);
      }
      break;
    case 7:
      LoadWindowPicture(w.pageIcon, a.String(first));
      w.pageIconX = IntArg(a, first + 1);
      w.pageIconY = IntArg(a, first + 2);
      break;
    case 8:
      LoadWindowPicture(w.clickIcon, a.String(first));
      break;
    case 9: {
      // An empty name removes every button. Otherwise each call appends one button, and only when
      // its image loaded; the hover picture and its offset are optional.
      if (a.String(first).empty()) {
        w.buttons.clear();
        break;
      }
      SystemButton b;
      LoadWindowPicture(b.image, a.String(first));
      b.word = std::string(a.String(first + 1));
      b.x = IntArg(a, first + 2);
      b.y = IntArg(a, first + 3);
      if (!a.String(first + 4).empty()) {
        LoadWindowPicture(b.hover, a.String(first + 4));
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

MessagesServiceImpl& Service(void* user) {
  return *static_cast<MessagesServiceImpl*>(user);
}

bool AppliesToAll(int property) {
  // Properties 1, 2 and 4 to 8 may go to every window with index -1. Property 9 with -1 matches
  // neither branch in Wnd, so it does nothing.
  return property == 1 || property == 2 || (property >= 4 && property <= 8);
}

void Wnd(script::Interpreter& in, void* user) {
  MessagesServiceImpl& service = Service(user);
  const script::ArgumentSlots& a = in.engine.args;
  const int property = IntArg(a, 1);
  MessageState& m = service.State();
  // Property 0, 3, a negative value or one from 10 up makes slot 0 a window count and rebuilds the
  // windows. A count of 0 is reported and becomes 1; one above kMaxMessageWindows is reported and
  // capped.
  if (property == 0 || property == 3 || property >= 10 || property < 0) {
    int count = IntArg(a, 0);
    if (count <= 0) {
      in.Report(message_text::kWindowCountTooSmall, scene_text::kDebugCaption);
      count = 1;
    } else if (count > kMaxMessageWindows) {
      in.Report(message_text::kWindowCountTooLarge, scene_text::kDebugCaption);
      count = kMaxMessageWindows;
    }
    // Clearing before resizing makes every window a fresh default one, not a kept old one;
    // selection and the cancel-hidden state restart too.
    m.windows.clear();
    m.windows.resize(static_cast<size_t>(count));
    m.currentWindow = 0;
    m.hiddenByCancel = false;
    return;
  }
  // An index outside the current windows is ignored without a report.
  const int which = IntArg(a, 0);
  if (which == -1 && AppliesToAll(property)) {
    for (MessageWindow& w : m.windows) service.ApplyWindowProperty(w, property, a, 2);
  } else if (which >= 0 && which < static_cast<int>(m.windows.size())) {
    service.ApplyWindowProperty(m.windows[static_cast<size_t>(which)], property, a, 2);
  }
}

template <bool kShow>
void WindowFade(script::Interpreter& in, void* user) {
  MessageContext ctx = Service(user).Context();
  // kShow separates wndon from wndoff. Slot 0's integer and the interpreter's stepToggle flag go
  // to the fade of the current window.
  FadeCurrentWindow(ctx, kShow, IntArg(in.engine.args, 0), in.flags.stepToggle);
}

void Cls(script::Interpreter& in, void* user) {
  MessagesServiceImpl& service = Service(user);
  MessageContext ctx = service.Context();
  const script::ArgumentSlots& a = in.engine.args;
  // cls with no argument clears the current window.
  ClearWindow(ctx, a.Count() > 0 ? IntArg(a, 0) : service.State().currentWindow);
}

}  // namespace

std::unique_ptr<MessagesService> MakeMessagesService(MessagesNeeds needs) {
  return std::make_unique<MessagesServiceImpl>(std::move(needs));
}

MessageContext MessagesServiceImpl::Context() {
  // The context is rebuilt on each call from the settings and flags as they are now, so a changed
  // text speed or text mode takes effect at the next call.
  const SystemSettings& settings = needs_.persistence.Settings();
  MessageContext ctx{state_, needs_.sceneNow(),      needs_.font(),         displayText_,
                     *this,  needs_.flags.waitState, needs_.flags.skipState};
  ctx.textMode = needs_.flags.textMode;
  ctx.textSpeed = settings.textSpeed;
  ctx.antiAliased = settings.antiAliasedText != 0;
  ctx.hurry = settings.noScreenEffects != 0;
  ctx.plate = &namePlate_;
  ctx.plateCell = &nameCell_;
  // Windows are made by wnd and by a load: each takes the game's setting here.
  for (MessageWindow& w : state_.windows) w.wrapWords = wordWrap_;
  return ctx;
}

void MessagesServiceImpl::RegisterCommands(script::Interpreter& interpreter) {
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
  // Each name is looked up in the interpreter's command-name table and bound with this service as
  // the user pointer that Service casts back.
  for (const Entry& e : entries)
    interpreter.SetHandler(script::FindWord(script::kCommandNames, e.name), e.handler, this);
  RegisterAutoSkipCommands(interpreter);
  RegisterBacklogCommands(interpreter);
}

void MessagesServiceImpl::ApplyMessageFont() {
  const SystemSettings& settings = needs_.persistence.Settings();
  // A positive textSize_ wins over the settings file's size; zero or less falls back to the
  // settings.
  const int size = textSize_ > 0 ? textSize_ : settings.fontSize;
  needs_.font().SetScreenFont(settings.fontName, displayText_, size);
  if (Script()->Running()) {
    const script::MessageFont f = Script()->Font();
    // Scripts write both colours as COLORREF values (red in the low byte),
    // unlike the 0xRRGGBB fill of `wnd`: they are kept as given.
    if (f.size > 0 || f.color != 0) state_.textColour = static_cast<uint32_t>(f.color) & 0xFFFFFF;
    // The outline packs the second alpha into the top byte above a 24-bit colour: alpha 0x80 with
    // colour 0x0000FF gives 0x800000FF. An alpha of 0 gives no outline. The text colour is kept
    // unchanged when both size and colour are zero.
    state_.outline = f.secondAlpha != 0 ? static_cast<uint32_t>(f.secondAlpha) << 24 |
                                              (static_cast<uint32_t>(f.secondColor) & 0xFFFFFF)
                                        : 0;
  }
}

// ---- The interpreter's calls.
void MessagesServiceImpl::ShowTextLine(std::string_view line) {
  MessageContext ctx = Context();
  StartTextLine(ctx, line);
}

void MessagesServiceImpl::SelectWindow(std::string_view line) {
  // At least two bytes are needed; the first byte is dropped and the rest is evaluated by the
  // script as the window number.
  if (!Script()->Running() || line.size() < 2) return;
  const int32_t number = Script()->Evaluate(line.substr(1));
  MessageContext ctx = Context();
  SelectCurrentWindow(ctx, number);
}

void MessagesServiceImpl::TextLineBreak() {
  MessageContext ctx = Context();
  TextModeEmptyLine(ctx);
}

void MessagesServiceImpl::FontChanged() {
  // The script's size is taken even when it is zero, and ApplyMessageFont then falls back to the
  // settings' size.
  if (Script()->Running()) textSize_ = Script()->Font().size;
  ApplyMessageFont();
}

void MessagesServiceImpl::ShowChoiceBlock(std::string_view block) {
  MessageContext ctx = Context();
  shiori::ShowChoiceBlock(ctx, block);
}

void MessagesServiceImpl::ResetForNewScene() {
  ResetWindows();
  autoTimer_ = AutoTimer{};
  backlog_.pendingVoice.clear();
}

// ---- The frame loop's and the input dispatch's calls.
void MessagesServiceImpl::TypingTick() {
  MessageContext ctx = Context();
  shiori::TypingTick(ctx);
}

void MessagesServiceImpl::Release() {
  // While the backlog is open, it takes the click and the windows' text never sees it.
  if (backlog_.open) {
    BacklogClick();
    return;
  }
  MessageContext ctx = Context();
  ClickText(ctx);
}

void MessagesServiceImpl::PointerMoved() {
  if (backlog_.open) {
    BacklogPointerMoved();
    return;
  }
  MessageContext ctx = Context();
  TrackPointer(ctx);
}

void MessagesServiceImpl::Key(uint32_t code) {
  // Only the up and down keys move through the choices or buttons; every other code goes to the
  // skip and backlog keys.
  if (code == KEY_UP || code == KEY_DOWN) {
    MessageContext ctx = Context();
    StepChoiceOrButton(ctx, static_cast<int>(code));
    return;
  }
  SkipAndBacklogKeys(code);
}

void MessagesServiceImpl::GlideToCurrentChoice() {
  const MessageWindow* w = state_.Current();
  CKeyManager* keys = needs_.keys();
  if (w == nullptr || state_.choiceCount == 0 || !keys) return;
  // No highlight (a negative value) maps to the first choice. With the window at (100,300) and a
  // choice at (10,20) of height 24, the cursor goes to (114,339).
  const int i = std::max(state_.highlightedChoice, 0);
  const ChoiceSlot& s = state_.choices[static_cast<size_t>(i)];
  keys->GlideCursor({w->x + s.x + 4, w->y + s.y + s.height - 5});
}

void MessagesServiceImpl::Cancel() {
  if (backlog_.open) {
    CloseBacklog();
    return;
  }
  MessageContext ctx = Context();
  CancelWindows(ctx);
}

bool MessagesServiceImpl::AnyWindowShown() const {
  return shiori::AnyWindowShown(state_);
}

void MessagesServiceImpl::LoadCells() {
  // The silent box and a null owner mean that absent pictures produce no message box; such a
  // record stays as LoadGraphic left it.
  SilentBox quiet;
  GraphicLoadOptions options;
  options.kind = 1;
  options.expandIndexed = true;
  struct Picture {
    GraphicRecord& record;
    const char* name;
  } pictures[] = {
      {namePlate_, "namewnd1.abm"}, {nameCell_, "namecell1.bmp"}, {messageCell_, "msgcell1.bmp"}};
  for (Picture& p : pictures) {
    if (LoadGraphic(p.record, p.name, options, needs_.resources, quiet, nullptr) == 1) {
      p.record.name.fill(0);
      std::memcpy(p.record.name.data(), p.name, std::strlen(p.name));
    }
  }
}

void MessagesServiceImpl::FreeCells() {
  namePlate_ = GraphicRecord{};
  nameCell_ = GraphicRecord{};
  messageCell_ = GraphicRecord{};
}

// ---- The scene's and the transitions' calls.
bool MessagesServiceImpl::WindowShownNow() {
  // Only the current window is asked about; with no windows, the answer is false.
  const MessageWindow* w = state_.Current();
  return w != nullptr && w->visibility == kWindowShown;
}

void MessagesServiceImpl::RedrawWindowText() {
  MessageContext ctx = Context();
  // The text shown so far is pendingText plus workText from typedFrom up to the cursor, with the
  // cursor clamped to workText's length. For example, typedFrom 3, cursor 10 and an 8-byte
  // workText append 5 bytes from index 3.
  std::string text = state_.pendingText;
  const size_t typed = std::min(state_.cursor, state_.workText.size());
  text.append(state_.workText, state_.typedFrom, typed - std::min(typed, state_.typedFrom));
  shiori::RedrawWindowText(ctx, text, false);
}

bool MessagesServiceImpl::WaitIconStep(int& x, int& y, int& w, int& h) {
  MessageContext ctx = Context();
  return WaitIconTick(ctx, x, y, w, h);
}

void MessagesServiceImpl::HideWindows(bool fromScene) {
  CBuffer* scene = needs_.presenter.Screen(kSceneScreen);
  CBuffer* display = needs_.presenter.Display();
  // Every window ends up hidden. Only windows shown at that moment, when both screens exist, have
  // their rectangle blitted between the display and the scene screen first.
  for (MessageWindow& w : state_.windows) {
    if (fromScene && w.visibility == kWindowShown && scene && display)
      BlitCopy(*display, w.x, w.y, w.width, w.height, *scene, w.x, w.y);
    w.visibility = kWindowHidden;
  }
}

bool MessagesServiceImpl::WindowStep(int) {
  needs_.notBuiltYet(Seam::kMessageWindowStep);
  return false;
}

void MessagesServiceImpl::DrawSceneButtonCaption(const SceneButton& button, CBuffer& target) {
  shiori::DrawButtonCaption(needs_.font(), displayText_.font, state_, button, target);
}

}  // namespace shiori
