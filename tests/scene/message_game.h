// A headless engine running a small game with one message window: a frame
// picture, a click-wait icon and a name plate, then the test's script lines.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "app/messages/messages_service_impl.h"
#include "app/script/script_service.h"
#include "app/startup.h"
#include "platform/headless/input_script.h"
#include "platform/text_encoding.h"
#include "scene/message_text.h"
#include "script/script_node.h"
#include "tests/scene/scene_pictures.h"
#include "tests/support/engine_driver.h"

namespace shiori::message_testing {

using scene_testing::Bgra;

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Window 0 at (100, 380), 1000 x 300, text home (30, 60), cells 26 wide and
// 32 high, 4 lines of 20; the font 24 with a 2-pixel outline.
inline constexpr char kWindowSetup[] =
    "::START\r\nvar%skipped\r\nmode(1)\r\nspr(1)\r\nwnd(1,NUM)\r\nwnd(0,POS,100,380)\r\n"
    "wnd(0,SIZE,1000,300)\r\nwnd(0,FRM,\"frame\",0,0)\r\nwnd(0,TXT,30,60,32,26,4,20)\r\n"
    "wnd(0,PP,\"icon\")\r\nfnt(24,16777215,2,3355443)\r\n";

struct MessageGame {
  testkit::EngineDriver e;
  CVomBase* vom = nullptr;
  // The messages service's inside, for what a test reads of the windows.
  MessagesServiceImpl* msg = nullptr;

  // `body` (UTF-8) follows the window setup; the script ends after it.
  explicit MessageGame(std::string_view body, int textSpeed = 3,
                       std::string_view setup = kWindowSetup) {
    e.game.Picture("grp/frame.abm", 1000, 300, [](int x, int y) {
      const bool edge = x < 4 || y < 4 || x >= 996 || y >= 296;
      return edge ? Bgra{255, 230, 230, 255} : Bgra{70, 30, 20, 200};
    });
    // Three 24 x 24 frames: a diamond growing from frame to frame.
    e.game.Picture("grp/icon.abm", 24, 72, [](int x, int y) {
      const int f = y / 24,
                d = (x > 12 ? x - 12 : 12 - x) + ((y % 24) > 12 ? y % 24 - 12 : 12 - y % 24);
      return d < 4 + 3 * f ? Bgra{120, 220, 255, 255} : Bgra{0, 0, 0, 0};
    });
    e.game.Picture("grp/namewnd1.abm", 240, 44, [](int x, int y) {
      const bool edge = x < 3 || y < 3 || x >= 237 || y >= 41;
      return edge ? Bgra{160, 120, 200, 255} : Bgra{60, 30, 80, 230};
    });
    e.game.ScriptFile("START", std::string(setup) + std::string(body) + "::END\r\n");
    EXPECT_TRUE(e.Start());
    vom = e.app.vom;
    msg = &static_cast<MessagesServiceImpl&>(*vom->messages);
    vom->persistence->Settings().textSpeed = textSpeed;
    msg->LoadCells();
  }

  // One frame body per millisecond of the engine clock.
  void Frames(int n) { e.Play(n, testkit::kMillisecondFrames); }
  // Frames as the main loop runs them.
  void Play(int n) { e.Play(n); }
  void Input(std::string_view script) { e.Input(script); }
  // Frames of a millisecond until `done` holds (false after `limit` frames).
  bool RunUntil(const std::function<bool()>& done, int limit = 20000) {
    return e.PlayUntil(done, limit, testkit::kMillisecondFrames);
  }
  bool Waiting(uint32_t wait) {
    return RunUntil([&] { return vom->Flags().waitState == wait; });
  }
  MessageWindow& Window(int i = 0) { return msg->State().windows.at(static_cast<size_t>(i)); }
  void Click() { msg->Release(); }
  int Int(const char* name) { return e.Int(name); }
  int Tag(const char* name) { return e.Tag(name); }
  std::vector<std::string> Boxes() { return e.Boxes(); }
};

}  // namespace shiori::message_testing
