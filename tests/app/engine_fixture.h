// A headless engine for tests: the backend with its handles, and the
// application object over it.
#pragma once

#include <memory>

#include "app/app_base.h"
#include "app/startup.h"
#include "app/vom_base.h"
#include "platform/headless/headless_backend.h"

namespace shiori::testing {

struct HeadlessEngine {
  explicit HeadlessEngine(platform::headless::HeadlessOptions options = Quiet())
      : backend(options), app(backend.platform(), RunOptions{}) {}
  ~HeadlessEngine() { FinalTeardown(app); }

  static platform::headless::HeadlessOptions Quiet() {
    platform::headless::HeadlessOptions o;
    o.echoMessageBoxes = false;
    return o;
  }

  platform::headless::HeadlessBackend backend;
  CAppBase app;
};

}  // namespace shiori::testing
