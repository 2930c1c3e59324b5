// The names the engine tests use for the engine driver and its game folder.
#pragma once

#include "app/startup.h"
#include "tests/support/engine_driver.h"

namespace shiori::testing {

using HeadlessEngine = EngineDriver;
using GameFolder = GameBuilder;

inline RunOptions OptionsFor(const GameBuilder& game) {
  return game.Options();
}

}  // namespace shiori::testing
