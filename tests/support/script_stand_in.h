// A script service that runs no script: each frame's step is the test's
// function. For tests of the frame loop around the step.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/script/script_service.h"

namespace shiori::testkit {

// Every member except Step is a no-op or returns false, zero, null, nullopt or empty. Running is
// false even while Step is being called.
class ScriptStandIn final : public ScriptService {
 public:
  // An empty function makes Step throw std::bad_function_call.
  explicit ScriptStandIn(std::function<void()> step) : step_(std::move(step)) {}

  // Each frame's Step calls the test's function once, so a test can count frames by counting
  // calls.
  void Step() override { step_(); }

  void Initialise() override {}
  void Shutdown() override {}
  bool Running() const override { return false; }
  void LimitLinesPerStep(int) override {}
  std::optional<save::ReadPosition> Position() const override { return std::nullopt; }
  // No variables exist. Both lookups return null, and the integer lookups below return nullopt.
  script::ScriptNode* RootVariable(std::string_view) override { return nullptr; }
  const script::ScriptNode* VisibleVariable(std::string_view) override { return nullptr; }
  bool NextLineEmpty() override { return false; }
  int32_t Evaluate(std::string_view) override { return 0; }
  script::MessageFont Font() const override { return {}; }
  void SetContentVariant(int) override {}
  void MarkPictureSeen(std::string_view) override {}
  void SetRegInt(int32_t) override {}
  void Report(std::string_view, std::string_view) override {}
  void ReportAtLine(std::string_view, std::string_view) override {}
  // The setters below discard their argument, so save and load stay refused after
  // SetSaveAllowed(true).
  bool SaveAllowed() const override { return false; }
  bool LoadAllowed() const override { return false; }
  void SetSaveAllowed(bool) override {}
  void SetLoadAllowed(bool) override {}
  bool TitleScriptMissing() override { return false; }
  void RestartFromTitle() override {}
  bool ScriptFileFound(std::string_view) override { return false; }
  std::string WindowMemo() const override { return {}; }
  bool GlobalExists(std::string_view) const override { return false; }
  std::optional<int32_t> RootInt(std::string_view) override { return std::nullopt; }
  // Setting a root integer reports failure, matching RootInt, which never finds one.
  bool SetRootInt(std::string_view, int32_t) override { return false; }
  std::optional<int32_t> GlobalInt(std::string_view) const override { return std::nullopt; }
  void CollectInto(save::SaveImage&) const override {}
  void ApplyFrom(const save::SaveImage&) override {}
  void ResumeAt(const save::SaveImage&) override {}
  void FinishLoad() override {}
  // An empty list means no command is reported as unbuilt.
  std::vector<std::string> CommandsNotBuiltYet() const override { return {}; }

 private:
  std::function<void()> step_;
};

}  // namespace shiori::testkit
