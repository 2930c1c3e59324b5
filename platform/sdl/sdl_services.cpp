#include "platform/sdl/sdl_services.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/key_table.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window.h"
#include "platform/text_encoding.h"

namespace shiori::platform::sdl {

uint32_t SdlClock::TickCount() const {
  return SDL_GetTicks();
}
uint32_t SdlClock::MultimediaTime() const {
  return SDL_GetTicks();
}
void SdlClock::Sleep(uint32_t ms) {
  // SDL_Delay may wake a tick early as measured by SDL_GetTicks (whole
  // milliseconds on both sides), and callers pace frames by that counter.
  const uint32_t start = SDL_GetTicks();
  SDL_Delay(ms);
  while (SDL_GetTicks() - start < ms) SDL_Delay(1);
}

// The labels a Japanese system gives its boxes' buttons (UTF-8).
constexpr char kLabelCancel[] =
    "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB";  // キャンセル
constexpr char kLabelYes[] = "\xE3\x81\xAF\xE3\x81\x84";             // はい
constexpr char kLabelNo[] = "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88";  // いいえ

std::vector<BoxButton> BoxButtons(uint32_t flags) {
  std::vector<BoxButton> buttons;
  switch (flags & 0xF) {
    case kMbOkCancel:
      buttons = {{kIdOk, "OK"}, {kIdCancel, kLabelCancel}};
      buttons[1].escapeKey = true;
      break;
    case kMbYesNo:
      buttons = {{kIdYes, kLabelYes}, {kIdNo, kLabelNo}};
      buttons[1].escapeKey = true;
      break;
    default:
      buttons = {{kIdOk, "OK"}};
      buttons[0].escapeKey = true;
      break;
  }
  const int answer = DefaultAnswer(flags);
  for (BoxButton& b : buttons) b.returnKey = b.answer == answer;
  return buttons;
}

namespace {

uint32_t IconFlag(uint32_t flags) {
  switch (flags & 0xF0) {
    case kMbIconWarning:
      return SDL_MESSAGEBOX_WARNING;
    case kMbIconError:
      return SDL_MESSAGEBOX_ERROR;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

int SdlMessageBox::Show(IWindow* owner, std::string_view sjisText, std::string_view sjisCaption,
                        uint32_t flags) {
  const std::string caption = SjisToUtf8(sjisCaption);
  const std::string text = SjisToUtf8(sjisText);
  const std::vector<BoxButton> buttons = BoxButtons(flags);

  std::vector<SDL_MessageBoxButtonData> data;
  int escapeAnswer = DefaultAnswer(flags);
  for (const BoxButton& b : buttons) {
    uint32_t buttonFlags = 0;
    if (b.returnKey) buttonFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (b.escapeKey) {
      buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      escapeAnswer = b.answer;
    }
    data.push_back({buttonFlags, b.answer, b.labelUtf8});
  }

  SDL_MessageBoxData box;
  SDL_zero(box);
  box.flags = IconFlag(flags) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = owner == &window_ ? window_.Handle() : nullptr;
  box.title = caption.c_str();
  box.message = text.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();

  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    std::fprintf(stderr, "[%s] %s\n(no message box: %s)\n", caption.c_str(), text.c_str(),
                 SDL_GetError());
    return DefaultAnswer(flags);
  }
  // Closed without a button: the answer Escape would have given.
  return pressed < 0 ? escapeAnswer : pressed;
}

bool SdlDisplay::Open() {
  return video_.Acquire();
}

namespace {

DisplayMode ModeOf(const SDL_DisplayMode& mode) {
  return {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
}

}  // namespace

DisplayMode SdlDisplay::Desktop() const {
  SDL_DisplayMode mode;
  if (!video_.Up() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
  return ModeOf(mode);
}

std::vector<DisplayMode> SdlDisplay::Modes() const {
  std::vector<DisplayMode> modes;
  if (!video_.Up()) return modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(ModeOf(mode));
  }
  return modes;
}

int SdlInput::Open() {
  if (!video_.Acquire()) return kInputNoSystem;
  for (const KeyName& key : KeyTable()) {
    sdlScancodes_[key.scanCode] = SDL_GetScancodeFromName(std::string(key.name).c_str());
  }
  return kInputOk;
}

bool SdlInput::IsKeyDown(uint8_t scanCode) {
  const int sdlScancode = sdlScancodes_[scanCode];
  if (!video_.Up() || sdlScancode == SDL_SCANCODE_UNKNOWN) return false;
  // SDL's state moves with the events it has read; read them at most once a
  // millisecond, as a frame asks about many keys at once.
  const uint32_t now = SDL_GetTicks();
  if (now != lastPump_) {
    lastPump_ = now;
    SDL_PumpEvents();
  }
  return SDL_GetKeyboardState(nullptr)[sdlScancode] != 0;
}

bool SdlInput::IsButtonDown(int button) {
  if (!video_.Up()) return false;
  // Over the window SDL's own state is current (see PointerPosition).
  SDL_Window* window = window_.Handle();
  const uint32_t buttons = window && SDL_GetMouseFocus() == window
                               ? SDL_GetMouseState(nullptr, nullptr)
                               : SDL_GetGlobalMouseState(nullptr, nullptr);
  switch (button) {
    case kLeftButton:
      return (buttons & SDL_BUTTON_LMASK) != 0;
    case kRightButton:
      return (buttons & SDL_BUTTON_RMASK) != 0;
    default:
      return false;
  }
}

Point SdlInput::PointerPosition() const {
  if (!video_.Up()) return {};
  int x = 0, y = 0;
  SDL_Window* window = window_.Handle();
  if (window && SDL_GetMouseFocus() == window) {
    // Over the window SDL follows every motion; its global state may lag
    // (it is refreshed only on raw input events, which not every X server sends).
    SDL_GetMouseState(&x, &y);
    return {x, y - window_.MenuStrip()};
  }
  SDL_GetGlobalMouseState(&x, &y);
  if (window) {
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    x -= wx;
    y -= wy + window_.MenuStrip();
  }
  return {x, y};
}

void SdlInput::WarpPointer(Point client) {
  if (SDL_Window* window = window_.Handle()) SDL_WarpMouseInWindow(window, client.x, client.y + window_.MenuStrip());
}

}  // namespace shiori::platform::sdl
