// The SDL2 backend on a real X display (CTest runs this under xvfb-run).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "input/key_codes.h"
#include "input/key_manager.h"
#include "platform/key_table.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_window.h"

namespace shiori::platform {

// Defined in Message's namespace so gtest finds this equality and PrintTo by argument-dependent
// lookup. The text takes part in the comparison and is printed only when present.
bool operator==(const Message& a, const Message& b) {
  return a.id == b.id && a.wParam == b.wParam && a.lParam == b.lParam && a.text == b.text;
}

void PrintTo(const Message& m, std::ostream* os) {
  *os << "{0x" << std::hex << m.id << ", 0x" << m.wParam << ", " << std::dec << m.lParam;
  if (!m.text.empty()) *os << ", \"" << m.text << "\"";
  *os << "}";
}

namespace sdl {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// "ＶＯＭ" in code page 932 and in UTF-8.
constexpr char kVomSjis[] = "\x82\x75\x82\x6E\x82\x6C";
constexpr char kVomUtf8[] = "\xEF\xBC\xB6\xEF\xBC\xAF\xEF\xBC\xAD";

class SdlWindowTest : public ::testing::Test {
 protected:
  // Set for every test before SetUp and the test body run.
  SdlWindowTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  void SetUp() override {
    // Fails the test outright rather than leaving SDL to fail without a display.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display: run under xvfb-run";
  }

  void Create() {
    WindowCreateInfo info;
    info.sjisTitle = kVomSjis;
    info.clientWidth = kWidth;
    info.clientHeight = kHeight;
    info.style = kWsCaption | kWsSysMenu | kWsMinimizeBox;
    ASSERT_EQ(window().Create(info), kCreateOk) << SDL_GetError();
  }

  IWindow& window() { return *backend_.platform().window; }

  // Creates and shows the window, then waits until it has the focus: keys go
  // to the focused window, and the server takes a moment to give it.
  void ShowFocused() {
    Create();
    window().Show(kSwShow);
    // Up to 100 tries 10 milliseconds apart; draining lets SDL process the focus events that
    // IsActive reads. The loop gives up silently, so callers assert IsActive.
    for (int i = 0; i < 100 && !window().IsActive(); ++i, SDL_Delay(10)) {
      window().SetFocus();
      Drain();
    }
  }
  SDL_Window* handle() { return backend_.window().Handle(); }

  // Every message now waiting, one PeekMessage each.
  std::vector<Message> Drain() {
    // Collects until the first PeekMessage that finds nothing.
    std::vector<Message> out;
    Message m;
    while (window().PeekMessage(m)) out.push_back(m);
    return out;
  }

  // Messages until `until` has come (or a second has passed), as the system
  // delivers its events a little later than the call that caused them.
  std::vector<Message> DrainUntil(uint32_t until) {
    std::vector<Message> out;
    const uint32_t start = SDL_GetTicks();
    // Unsigned subtraction keeps the one-second limit right across a tick wrap. Messages that
    // arrive before until are kept too.
    while (SDL_GetTicks() - start < 1000) {
      Message m;
      if (!window().PeekMessage(m)) {
        SDL_Delay(5);
        continue;
      }
      out.push_back(m);
      if (m.id == until) break;
    }
    return out;
  }

  SdlBackend backend_;
};

TEST_F(SdlWindowTest, CreatesHiddenCentredWindowAndShowsIt) {
  Create();
  ASSERT_TRUE(window().Exists());
  EXPECT_FALSE(window().IsVisible());
  // The window is created hidden and appears only when shown.
  EXPECT_NE(SDL_GetWindowFlags(handle()) & SDL_WINDOW_HIDDEN, 0u);
  const Rect client = window().ClientRect();
  EXPECT_EQ(client.Width(), kWidth);
  EXPECT_EQ(client.Height(), kHeight);

  ASSERT_TRUE(backend_.platform().display->Open());
  const DisplayMode desktop = backend_.platform().display->Desktop();
  int x = -1, y = -1;
  SDL_GetWindowPosition(handle(), &x, &y);
  // Centred: on a 1920-pixel-wide desktop, x would be (1920 - 1280) / 2 = 320.
  EXPECT_EQ(x, (desktop.width - kWidth) / 2);
  EXPECT_EQ(y, (desktop.height - kHeight) / 2);

  EXPECT_STREQ(SDL_GetWindowTitle(handle()), kVomUtf8);
  // The literal is split because F is a hex digit and would otherwise join the escape before it.
  window().SetTitle(
      "Shiori \x8Am\x94"
      "F");  // 確認
  // The title is converted to UTF-8 before it reaches SDL.
  EXPECT_STREQ(SDL_GetWindowTitle(handle()), "Shiori \xE7\xA2\xBA\xE8\xAA\x8D");

  window().Show(kSwShow);
  EXPECT_TRUE(window().IsVisible());
  // Appearing paints: the background is erased first, and a burst of
  // exposures asks for one paint.
  const std::vector<Message> messages = DrainUntil(kWmPaint);
  ASSERT_GE(messages.size(), 2u);
  // Erase comes just before the single paint, however many exposures preceded it.
  EXPECT_EQ(messages[messages.size() - 2].id, kWmEraseBkgnd);
  EXPECT_EQ(messages.back().id, kWmPaint);

  // The pointer is read and moved in client coordinates.
  IInputDevices& input = *backend_.platform().input;
  ASSERT_EQ(input.Open(), kInputOk);
  // The window position doubles as the client origin here, so the global point x + 100, y + 50 is
  // client point 100, 50.
  SDL_WarpMouseGlobal(x + 100, y + 50);
  // The motion reaches SDL with the next events, as in the engine's pump.
  Point pointer = input.PointerPosition();
  for (int i = 0; i < 100 && (pointer.x != 100 || pointer.y != 50); ++i, SDL_Delay(10)) {
    Drain();
    pointer = input.PointerPosition();
  }
  EXPECT_EQ(pointer.x, 100);
  EXPECT_EQ(pointer.y, 50);
  // WarpPointer takes client coordinates and lands at the window position plus the offset.
  input.WarpPointer({7, 9});
  int globalX = 0, globalY = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  EXPECT_EQ(globalX, x + 7);
  EXPECT_EQ(globalY, y + 9);

  window().Destroy();
  EXPECT_FALSE(window().Exists());
  EXPECT_FALSE(window().IsVisible());
  // A destroyed window reports an empty client rectangle.
  EXPECT_EQ(window().ClientRect().Width(), 0);
}

TEST_F(SdlWindowTest, PostedMessagesArriveInOrderOnePerPeek) {
  // Posting works before the window exists; it only needs SDL's event queue.
  window().PostMessage(kWmUser + 1, 11, 12);
  Create();
  const std::vector<Message> posted = {
      {kWmSoundEnded, 3, 0},
      {kWmUser + 7, 0xDEADBEEF, -5},
      {kWmTextInput, 0, 0, kVomUtf8},
      {kWmUser + 9, UINTPTR_MAX, INTPTR_MIN},
  };
  // The messages are posted from another thread that is joined before reading, so every message is
  // queued before the first peek.
  std::thread poster([&] {
    for (const Message& m : posted) {
      if (m.text.empty()) {
        window().PostMessage(m.id, m.wParam, m.lParam);
      } else {
        window().PostText(m.id, m.wParam, m.text);
      }
    }
    window().PostQuit(0);
  });
  poster.join();

  // The message posted before Create comes first, then the thread's messages, then the quit with
  // its code 0. Extreme wParam and lParam values must survive unchanged.
  std::vector<Message> expected = {{kWmUser + 1, 11, 12}};
  expected.insert(expected.end(), posted.begin(), posted.end());
  expected.push_back({kWmQuit, 0, 0});
  std::vector<Message> got;
  for (size_t i = 0; i < expected.size(); ++i) {
    Message m;
    ASSERT_TRUE(window().PeekMessage(m)) << "message " << i << " missing";
    got.push_back(m);
  }
  EXPECT_EQ(got, expected);
  // One message per peek, with nothing left over.
  EXPECT_TRUE(Drain().empty());
}

SDL_Event WindowEvent(SDL_WindowEventID id, uint32_t windowId) {
  SDL_Event e;
  // SDL_zero clears the fields the translation must not depend on; the event id is narrowed to
  // SDL's byte-sized field.
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<uint8_t>(id);
  e.window.windowID = windowId;
  return e;
}

SDL_Event Key(uint32_t type, SDL_Keycode key, uint16_t mod = KMOD_NONE, uint8_t repeat = 0) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Wheel(int y, uint32_t direction) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}

uintptr_t WheelWParam(int delta) {
  // The delta goes in through int16 so negatives keep their bits: -120 becomes 0xFF88.
  return MakeWParam(0, static_cast<uint16_t>(static_cast<int16_t>(delta)));
}

TEST_F(SdlWindowTest, TranslatesSystemEventsToWindowMessages) {
  Create();
  // Drops the messages that creation produced.
  Drain();
  const uint32_t id = SDL_GetWindowID(handle());
  SDL_Event quit;
  SDL_zero(quit);
  quit.type = SDL_QUIT;

  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Message> messages;
  };
  // The cases share one window and run in order, so state such as being minimised carries from
  // event to event. Close and quit both map to kWmClose. Focus gained sends the application
  // activation before the window's, and focus lost the reverse. Focus gained while minimised puts
  // 1 in the activation wParam beside kWaActive, and only the first of two restores is reported.
  const Case cases[] = {
      {"close button", {WindowEvent(SDL_WINDOWEVENT_CLOSE, id)}, {{kWmClose, 0, 0}}},
      {"quit", {quit}, {{kWmClose, 0, 0}}},
      {"focus gained",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id)},
       {{kWmActivateApp, 1, 0}, {kWmActivate, kWaActive, 0}}},
      {"focus lost",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id)},
       {{kWmActivate, kWaInactive, 0}, {kWmActivateApp, 0, 0}}},
      {"minimise, focus while minimised, restore once",
       {WindowEvent(SDL_WINDOWEVENT_MINIMIZED, id), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id),
        WindowEvent(SDL_WINDOWEVENT_RESTORED, id), WindowEvent(SDL_WINDOWEVENT_RESTORED, id)},
       {{kWmSysCommand, kScMinimize, 0},
        {kWmActivateApp, 1, 0},
        {kWmActivate, MakeWParam(kWaActive, 1), 0},
        {kWmSysCommand, kScRestore, 0}}},
      {"maximise", {WindowEvent(SDL_WINDOWEVENT_MAXIMIZED, id)}, {{kWmSysCommand, kScMaximize, 0}}},
      {"exposures fold into one paint",
       {WindowEvent(SDL_WINDOWEVENT_EXPOSED, id), WindowEvent(SDL_WINDOWEVENT_EXPOSED, id)},
       {{kWmEraseBkgnd, 0, 0}, {kWmPaint, 0, 0}}},
      {"another window's event", {WindowEvent(SDL_WINDOWEVENT_CLOSE, id + 100)}, {}},
      {"key ups",
       {Key(SDL_KEYUP, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_LALT), Key(SDL_KEYUP, SDLK_RETURN),
        Key(SDL_KEYUP, SDLK_a), Key(SDL_KEYUP, SDLK_z), Key(SDL_KEYUP, SDLK_7),
        Key(SDL_KEYUP, SDLK_AUDIOPLAY)},
       {{kWmKeyUp, kVkEscape, 0},
        {kWmSysKeyUp, kVkMenu, 0},
        {kWmKeyUp, kVkReturn, 0},
        {kWmKeyUp, 'A', 0},
        {kWmKeyUp, 'Z', 0},
        {kWmKeyUp, '7', 0}}},
      {"key downs: system keys while Alt is held, no repeats, Alt itself left to the devices",
       {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT),
        Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), Key(SDL_KEYDOWN, SDLK_F11),
        Key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1), Key(SDL_KEYDOWN, SDLK_AUDIOPLAY)},
       {{kWmKeyDown, kVkEscape, 0}, {kWmSysKeyDown, kVkReturn, 0}, {kWmKeyDown, kVkF11, 0}}},
      {"wheel",
       {Wheel(1, SDL_MOUSEWHEEL_NORMAL), Wheel(-2, SDL_MOUSEWHEEL_NORMAL),
        Wheel(1, SDL_MOUSEWHEEL_FLIPPED), Wheel(0, SDL_MOUSEWHEEL_NORMAL)},
       {{kWmMouseWheel, WheelWParam(120), 0},
        {kWmMouseWheel, WheelWParam(-240), 0},
        {kWmMouseWheel, WheelWParam(-120), 0}}},
  };
  // Key-ups map letters to upper case and digits to themselves, Alt to a system key-up, and
  // unmapped keys to nothing. Key-downs drop repeats here, since text input is off, and leave Alt
  // alone to the devices; Return with Alt held becomes a system key-down. Each wheel notch is 120,
  // a flipped direction negates it, and 0 sends nothing.
  for (const Case& c : cases) {
    // Each case's events are all queued, then drained together.
    for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << c.name;
    EXPECT_EQ(Drain(), c.messages) << c.name;
  }
}

SDL_Event Text(uint32_t type, const char* utf8, int start = 0) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  if (type == SDL_TEXTINPUT) {
    // SDL_strlcpy cuts the text to fit SDL's fixed-size buffer; only editing events carry a start.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  } else {
    SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
    e.edit.start = start;
  }
  return e;
}

TEST_F(SdlWindowTest, TypedTextAndHeldEditingKeysBecomeMessages) {
  Create();
  Drain();
  // With text input on, held Backspace and Left pass through with kKeyRepeatBit in lParam, while
  // held F11 and a are still dropped. The editing start of 1 arrives in wParam, and an empty edit
  // gives a message with no text.
  window().EnableTextInput(true);
  const SDL_Event typed[] = {
      Text(SDL_TEXTINPUT, kVomUtf8),
      Text(SDL_TEXTEDITING, "\xE3\x81\x8B\xE3\x81\xAA", 1),  // かな
      Text(SDL_TEXTEDITING, ""),
      Key(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, 1),
      Key(SDL_KEYDOWN, SDLK_LEFT, KMOD_NONE, 1),
      Key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1),
      Key(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 1),
      Key(SDL_KEYDOWN, SDLK_DELETE),
  };
  for (SDL_Event e : typed) ASSERT_EQ(SDL_PushEvent(&e), 1);
  const std::vector<Message> expected = {
      {kWmTextInput, 0, 0, kVomUtf8},
      {kWmTextEditing, 1, 0, "\xE3\x81\x8B\xE3\x81\xAA"},
      {kWmTextEditing, 0, 0},
      {kWmKeyDown, kVkBack, kKeyRepeatBit},
      {kWmKeyDown, kVkLeft, kKeyRepeatBit},
      {kWmKeyDown, kVkDelete, 0},
  };
  EXPECT_EQ(Drain(), expected);

  // Without a text field, held keys do not repeat.
  window().EnableTextInput(false);
  SDL_Event held = Key(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, 1);
  ASSERT_EQ(SDL_PushEvent(&held), 1);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(SdlWindowTest, PresentShowsTheClippedRectangle) {
  // A 64x48 picture, rows padded, with a coloured block; its alpha byte is 0,
  // as in the engine's buffers, and must not make the block see-through.
  constexpr int kPicW = 64, kPicH = 48, kPitch = kPicW * 4 + 12;
  constexpr uint32_t kColour = 0x00C06030;  // R=C0 G=60 B=30
  // The row pitch is 64 * 4 + 12 = 268 bytes. Every byte outside the block is 0x77, which must not
  // show, because only block is presented.
  std::vector<uint8_t> picture(static_cast<size_t>(kPitch) * kPicH, 0x77);
  const Rect block{8, 4, 40, 28};
  // Bytes are written B, G, R and then alpha 0, which reads back as kColour in the ARGB readback.
  for (int y = block.top; y < block.bottom; ++y) {
    for (int x = block.left; x < block.right; ++x) {
      uint8_t* p = &picture[static_cast<size_t>(y) * kPitch + x * 4];
      p[0] = 0x30, p[1] = 0x60, p[2] = 0xC0, p[3] = 0x00;
    }
  }

  struct Case {
    const char* name;
    int targetX, targetY;
    Rect painted;  // where the block must show on the client area
  };
  // block is 32 by 24. At -10, -20 it spans x from -10 to 22 and y from -20 to 4, clipped to 0..22
  // and 0..4. At 1268, 715 it would reach 1300, 739 and is cut at the client edge. At x 1280
  // nothing shows.
  const Case cases[] = {
      {"inside", 100, 200, {100, 200, 132, 224}},
      {"over the top left corner", -10, -20, {0, 0, 22, 4}},
      {"over the bottom right corner",
       kWidth - 12,
       kHeight - 5,
       {kWidth - 12, kHeight - 5, kWidth, kHeight}},
      {"outside", kWidth, 0, {}},
  };
  for (const Case& c : cases) {
    Create();
    window().Show(kSwShow);
    window().Present(picture.data(), kPitch, block, c.targetX, c.targetY);
    std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight);
    ASSERT_EQ(SDL_RenderReadPixels(backend_.window().Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   screen.data(), kWidth * 4),
              0)
        << SDL_GetError();
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= c.painted.left && x < c.painted.right && y >= c.painted.top &&
                            y < c.painted.bottom;
        // Only the colour bits are compared; everything outside the painted rectangle must be
        // black.
        if ((screen[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFF) != (inside ? kColour : 0u)) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// Real key presses through the X server (xdotool), as a player makes them.
TEST_F(SdlWindowTest, KeysHeldAndReleasedOnTheFocusedWindow) {
  // Skipped rather than failed where the tool is missing.
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  ShowFocused();
  ASSERT_TRUE(window().IsActive());
  ASSERT_EQ(backend_.platform().input->Open(), kInputOk);
  IInputDevices& input = *backend_.platform().input;
  constexpr uint8_t kScanA = 0x1E, kScanEscape = 0x01;

  ASSERT_EQ(std::system("xdotool keydown a"), 0);
  bool held = false;
  // The key reaches SDL a little later, so this polls for up to about a second.
  for (int i = 0; i < 100 && !held; ++i, SDL_Delay(10)) held = input.IsKeyDown(kScanA);
  EXPECT_TRUE(held);
  EXPECT_FALSE(input.IsKeyDown(kScanEscape));
  // Releases a and taps Escape, which should give two key-ups in that order.
  ASSERT_EQ(std::system("xdotool keyup a key Escape"), 0);

  std::vector<Message> keys;
  for (int i = 0; i < 100 && keys.size() < 2; ++i, SDL_Delay(10)) {
    for (const Message& m : Drain()) {
      // Only key-ups are collected; other messages are ignored.
      if (m.id == kWmKeyUp) keys.push_back(m);
    }
  }
  EXPECT_EQ(keys, (std::vector<Message>{{kWmKeyUp, 'A', 0}, {kWmKeyUp, kVkEscape, 0}}));
  EXPECT_FALSE(input.IsKeyDown(kScanA));
}

// The key manager over the real devices: a key sent through the X server is
// held for IsPressed until it goes up.
TEST_F(SdlWindowTest, TheKeyManagerSeesRealKeys) {
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  ShowFocused();
  ASSERT_TRUE(window().IsActive());
  // The key manager reads the backend's devices and uses SDL's ticks as its clock; Init returns 1
  // on success.
  CKeyManager keys(backend_.platform(), [] { return SDL_GetTicks(); });
  ASSERT_EQ(keys.Init(&window()), 1);
  keys.SetMouseArea(kWidth, kHeight);
  struct Case {
    const char* xkey;
    uint32_t code;
  };
  for (const Case c : {Case{"Return", KEY_OK}, Case{"space", KEY_CANCEL},
                       Case{"Control_L", KEY_CTRL}, Case{"Next", KEY_PAGEDOWN}, Case{"z", KEY_Z}}) {
    ASSERT_EQ(std::system((std::string("xdotool keydown ") + c.xkey).c_str()), 0);
    bool held = false;
    // Polled until IsPressed reports 1, then, after the release, until it no longer does.
    for (int i = 0; i < 100 && !held; ++i, SDL_Delay(10)) held = keys.IsPressed(c.code) == 1;
    EXPECT_TRUE(held) << c.xkey;
    ASSERT_EQ(std::system((std::string("xdotool keyup ") + c.xkey).c_str()), 0);
    for (int i = 0; i < 100 && held; ++i, SDL_Delay(10)) held = keys.IsPressed(c.code) == 1;
    EXPECT_FALSE(held) << c.xkey;
  }
  keys.Release();
}

// Every key the engine asks about has a name SDL knows.
TEST(SdlKeyTable, NamesAreSdlScancodeNames) {
  // A name SDL does not know resolves to SDL_SCANCODE_UNKNOWN.
  for (const KeyName& key : KeyTable()) {
    EXPECT_NE(SDL_GetScancodeFromName(std::string(key.name).c_str()), SDL_SCANCODE_UNKNOWN)
        << key.name;
  }
}

TEST(SdlMessageBoxButtons, FollowTheFlags) {
  struct Expect {
    int answer;
    bool returnKey, escapeKey;
  };
  struct Case {
    uint32_t flags;
    std::vector<Expect> buttons;
  };
  // Buttons come in display order. Return picks the default button, which kMbDefButton2 moves to
  // the second, and Escape picks the last; with OK alone, that one button takes both.
  const Case cases[] = {
      {kMbOk | kMbIconError, {{kIdOk, true, true}}},
      {kMbOkCancel, {{kIdOk, true, false}, {kIdCancel, false, true}}},
      {kMbOkCancel | kMbDefButton2, {{kIdOk, false, false}, {kIdCancel, true, true}}},
      {kMbYesNo | kMbIconQuestion, {{kIdYes, true, false}, {kIdNo, false, true}}},
      {kMbYesNo | kMbDefButton2, {{kIdYes, false, false}, {kIdNo, true, true}}},
  };
  for (const Case& c : cases) {
    const std::vector<BoxButton> got = BoxButtons(c.flags);
    ASSERT_EQ(got.size(), c.buttons.size()) << std::hex << c.flags;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].answer, c.buttons[i].answer) << std::hex << c.flags << " #" << i;
      EXPECT_EQ(got[i].returnKey, c.buttons[i].returnKey) << std::hex << c.flags << " #" << i;
      EXPECT_EQ(got[i].escapeKey, c.buttons[i].escapeKey) << std::hex << c.flags << " #" << i;
    }
  }
}

TEST(SdlClockTest, SleepsOnTheSystemClock) {
  SdlBackend backend;
  IClock& clock = *backend.platform().clock;
  const uint32_t before = clock.TickCount();
  clock.Sleep(30);
  // TickCount before and MultimediaTime after must share a base for the 30 to 1000 millisecond
  // window to hold.
  const uint32_t slept = clock.MultimediaTime() - before;
  EXPECT_GE(slept, 30u);
  EXPECT_LT(slept, 1000u);
}

}  // namespace
}  // namespace sdl
}  // namespace shiori::platform
