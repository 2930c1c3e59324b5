// The script service: the runtime's life from start-up to teardown, the
// frame's step, the interpreter's host, the globals in both forms, and the
// headless introspection files (--trace FILE, --dump-vars FILE).
#include "app/script/script_service_impl.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/persistence/persistence_service.h"
#include "app/shell/shell_service.h"
#include "app/sound/sound_service.h"
#include "app/trace.h"
#include "common/menu_ids.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "script/script_node.h"

namespace shiori {
namespace {

std::string FloatText(float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// `"text"` with `"` and `\` escaped, in UTF-8.
std::string Quoted(std::string_view sjis) {
  std::string out = "\"";
  for (char c : platform::SjisToUtf8(sjis)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// One value as the dump writes it: sign, then the value.
// (Appended, not `"%" + string`: GCC 12 at -O3 misreads that operator+ as an
// overlapping copy, a -Wrestrict false positive.)
std::string ValueText(const script::ScriptNode& node) {
  std::string text;
  switch (node.tag) {
    case script::kTagInt:
      text = "%";
      text += std::to_string(script::NodeInt(node));
      return text;
    case script::kTagFloat:
      text = "!";
      text += FloatText(script::NodeFloat(node));
      return text;
    case script::kTagString:
      text = "$";
      text += Quoted(script::NodeString(node));
      return text;
    default:
      return "?";
  }
}

std::string VariableLine(const script::ScriptNode& node) {
  const std::string name = platform::SjisToUtf8(node.Name());
  if (const script::ScriptList* elements = script::NodeChildren(node)) {
    std::string line = "*" + name + "=[";
    for (const script::ScriptNode* e = elements->head; e != nullptr; e = e->next) {
      if (e != elements->head) line += ",";
      line += ValueText(*e);
    }
    return line + "]";
  }
  const std::string value = ValueText(node);
  return value.substr(0, 1) + name + "=" + value.substr(1);
}

}  // namespace

std::unique_ptr<ScriptService> MakeScriptService(const ScriptServiceNeeds& needs) {
  return std::make_unique<ScriptServiceImpl>(needs);
}

ScriptServiceImpl::~ScriptServiceImpl() = default;

void ScriptServiceImpl::Initialise() {
  script::IScriptHost& host = *this;
  runtime_ = std::make_unique<Runtime>(needs_.resources, needs_.messageBox, host, needs_.flags);
  runtime_->engine.reporter().SetOwner(needs_.owner());
  if (!needs_.traceFile.empty()) {
    needs_.trace.Enable(true);
    runtime_->tracing = true;
  }
  needs_.hooks.RegisterCommands(runtime_->interpreter);
  RegisterWaitingCommands();
  needs_.titleScriptFound = runtime_->engine.HasScript("TITLE");
  needs_.shell.SetMenuItemEnabled(kMenuBackToTitle, needs_.titleScriptFound);
  runtime_->interpreter.Start();
  // The per-scene state is reset before the first frame, so that what the
  // engine is told before it runs (a wait, a skip state) is not undone.
  runtime_->interpreter.ResetStep();
}

void ScriptServiceImpl::Shutdown() {
  if (!runtime_) return;
  WriteDumps();
  runtime_.reset();
}

// The reset step ran at start-up; every frame's step is the run step (the
// interpreter runs the reset step again itself after a return to the title).
void ScriptServiceImpl::Step() {
  if (!runtime_) return;
  TakeGlobals();
  runtime_->interpreter.Step();
}

void ScriptServiceImpl::LimitLinesPerStep(int lines) {
  if (runtime_) runtime_->interpreter.maxLinesPerFrame = static_cast<uint32_t>(lines);
}

// The globals are read at the end of start-up, after the script tables.
void ScriptServiceImpl::TakeGlobals() {
  if (runtime_->globalsTaken) return;
  GlobalsToScript();
  runtime_->globalsTaken = true;
}

void ScriptServiceImpl::GlobalsToScript() {
  script::ScriptList& list = runtime_->interpreter.globalList;
  script::FreeList(list);
  for (const save::GlobalVariable& g : needs_.persistence.Globals()) {
    switch (g.type) {
      case save::GlobalType::kInt:
        script::AppendInt(list, g.name, g.intValue);
        break;
      case save::GlobalType::kFloat:
        script::AppendFloat(list, g.name, g.floatValue);
        break;
      case save::GlobalType::kString:
        script::AppendString(list, g.name, g.stringValue);
        break;
    }
  }
}

void ScriptServiceImpl::GlobalsFromScript() {
  save::GlobalList& globals = needs_.persistence.Globals();
  globals.clear();
  for (const script::ScriptNode* n = runtime_->interpreter.globalList.head; n; n = n->next) {
    if (n->tag == script::kTagString) {
      globals.push_back(save::GlobalVariable::String(n->name, std::string(script::NodeString(*n))));
    } else if (n->tag == script::kTagFloat) {
      globals.push_back(save::GlobalVariable::Float(n->name, script::NodeFloat(*n)));
    } else {
      globals.push_back(save::GlobalVariable::Int(n->name, script::NodeInt(*n)));
    }
  }
}

void ScriptServiceImpl::WriteDumps() {
  TakeGlobals();
  if (!needs_.dumpVarsFile.empty()) {
    std::ofstream out(needs_.dumpVarsFile, std::ios::binary);
    for (const script::ScriptNode* n = runtime_->engine.root.variableList.head; n; n = n->next)
      out << VariableLine(*n) << "\n";
    out << "---\n";
    for (const script::ScriptNode* n = runtime_->interpreter.globalList.head; n; n = n->next)
      out << VariableLine(*n) << "\n";
    if (!out) std::fprintf(stderr, "shiori: cannot write %s\n", needs_.dumpVarsFile.c_str());
  }
  if (!needs_.traceFile.empty()) {
    std::ofstream out(needs_.traceFile, std::ios::binary);
    for (const std::string& line : runtime_->traceLines) out << line << "\n";
    for (const std::string& line : needs_.trace.Lines()) out << "trace: " << line << "\n";
    out << needs_.hooks.FrameCountsLine() << "\n";
    if (!out) std::fprintf(stderr, "shiori: cannot write %s\n", needs_.traceFile.c_str());
  }
}

// ---- The interpreter's host.
void ScriptServiceImpl::LineExecuted(const script::ScriptContext& context, std::string_view text) {
  if (!runtime_->tracing) return;
  runtime_->traceLines.push_back(std::to_string(needs_.hooks.FramesSoFar()) + "\t" +
                                 platform::SjisToUtf8(context.currentFile) + "\t" +
                                 std::to_string(context.lineNumber) + "\t" +
                                 platform::SjisToUtf8(text));
}

void ScriptServiceImpl::RecordReadPosition(const script::ScriptContext& root) {
  needs_.persistence.ReadMarks().RecordReadPosition(
      {root.currentFile, root.currentSection, root.currentLocalLabel, root.lineNumber});
}

void ScriptServiceImpl::SaveReadMarks() {
  needs_.persistence.SaveReadMarks();
}

void ScriptServiceImpl::SaveGlobals(const script::ScriptList&) {
  GlobalsFromScript();
  needs_.persistence.SaveGlobals();
}

void ScriptServiceImpl::SetWindowText(std::string_view sjis) {
  runtime_->windowText = std::string(sjis);
  needs_.mainWindow.SetTitle(runtime_->windowText);
}

void ScriptServiceImpl::RequestClose() {
  needs_.mainWindow.PostMessage(platform::kWmClose, 0, 0);
}

void ScriptServiceImpl::ResetSoundChannels() {
  needs_.sound.ResetChannels();
}

}  // namespace shiori
