// A headless engine for tests: the backend with its handles, and the
// application object over it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_base.h"
#include "app/startup.h"
#include "app/vom_base.h"
#include "platform/headless/headless_backend.h"

namespace shiori::testing {

// A fresh game folder with the installer's setup file, removed afterwards.
struct GameFolder {
  GameFolder() {
    std::string pattern = ::testing::TempDir() + "/shiori-game-XXXXXX";
    path = mkdtemp(pattern.data());
    std::ofstream(path + "/setup.ini") << "[Reg]\r\nSubKey=ShioriTest\r\n";
    // Every game has its start script; this one ends at once.
    std::filesystem::create_directory(path + "/txt");
    std::ofstream(path + "/txt/START.TXT") << "::START\r\n::END\r\n";
  }
  ~GameFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

inline RunOptions OptionsFor(const GameFolder& game) {
  RunOptions o;
  o.gameDir = game.path;
  o.saveDir = game.path + "/save";
  return o;
}

struct HeadlessEngine {
  explicit HeadlessEngine(platform::headless::HeadlessOptions options = Quiet())
      : backend(options), app(backend.platform(), OptionsFor(game)) {}
  ~HeadlessEngine() { FinalTeardown(app); }

  static platform::headless::HeadlessOptions Quiet() {
    platform::headless::HeadlessOptions o;
    o.echoMessageBoxes = false;
    return o;
  }

  GameFolder game;
  platform::headless::HeadlessBackend backend;
  CAppBase app;
};

}  // namespace shiori::testing
