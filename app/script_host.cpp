// The engine core's side of the interpreter: the script runtime it owns,
// the host services the interpreter calls (clock, window, files, the hooks
// of the displays and screens), the globals in both forms, and the headless
// introspection files (--trace FILE, --dump-vars FILE).
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/script_host.h"

#include "app/sound/sound_service.h"
#include "app/window.h"
#include "common/menu_ids.h"
#include "platform/text_encoding.h"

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

void VomScriptHost::ResetSoundChannels() {
  vom_.sound->ResetChannels();
}

void ScriptRuntimeDeleter::operator()(ScriptRuntime* runtime) const {
  delete runtime;
}

void CVomBase::InitialiseScriptTables() {
  script.reset(new ScriptRuntime(*this));
  script->engine.reporter().SetOwner(window ? window->Handle() : nullptr);
  if (!app.options.traceFile.empty()) {
    trace.Enable(true);
    script->host.tracing = true;
  }
  RegisterLaterCommands();
  titleScriptFound = script->engine.HasScript("TITLE");
  shell->SetMenuItemEnabled(kMenuBackToTitle, titleScriptFound);
  script->interpreter.Start();
  // The per-scene state is reset before the first frame, so that what the
  // engine is told before it runs (a wait, a skip state) is not undone.
  ScriptResetStep();
}

void CVomBase::FreeScriptAndSceneTables() {
  if (!script) return;
  WriteScriptDumps();
  script.reset();
}

// The reset step hands over to the run step once it has run.
void CVomBase::ScriptResetStep() {
  if (script) script->interpreter.ResetStep();
  currentStep = [](CVomBase& vom) { vom.ScriptRunStep(); };
}

// The run step (the reset step again after a return to the title).
void CVomBase::ScriptRunStep() {
  if (!script) return;
  TakeGlobals();
  script->interpreter.Step();
}

// The globals are read at the end of start-up, after the script tables.
void CVomBase::TakeGlobals() {
  if (script->globalsTaken) return;
  GlobalsToScript();
  script->globalsTaken = true;
}

void CVomBase::GlobalsToScript() {
  if (!script) return;
  script::ScriptList& list = script->interpreter.globalList;
  script::FreeList(list);
  for (const save::GlobalVariable& g : persistence->Globals()) {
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

void CVomBase::GlobalsFromScript() {
  if (!script) return;
  persistence->Globals().clear();
  for (const script::ScriptNode* n = script->interpreter.globalList.head; n; n = n->next) {
    if (n->tag == script::kTagString) {
      persistence->Globals().push_back(
          save::GlobalVariable::String(n->name, std::string(script::NodeString(*n))));
    } else if (n->tag == script::kTagFloat) {
      persistence->Globals().push_back(save::GlobalVariable::Float(n->name, script::NodeFloat(*n)));
    } else {
      persistence->Globals().push_back(save::GlobalVariable::Int(n->name, script::NodeInt(*n)));
    }
  }
}

void CVomBase::WriteScriptDumps() {
  const RunOptions& o = app.options;
  TakeGlobals();
  if (!o.dumpVarsFile.empty()) {
    std::ofstream out(o.dumpVarsFile, std::ios::binary);
    for (const script::ScriptNode* n = script->engine.root.variableList.head; n; n = n->next)
      out << VariableLine(*n) << "\n";
    out << "---\n";
    for (const script::ScriptNode* n = script->interpreter.globalList.head; n; n = n->next)
      out << VariableLine(*n) << "\n";
    if (!out) std::fprintf(stderr, "shiori: cannot write %s\n", o.dumpVarsFile.c_str());
  }
  if (!o.traceFile.empty()) {
    std::ofstream out(o.traceFile, std::ios::binary);
    for (const std::string& line : script->host.traceLines) out << line << "\n";
    for (const std::string& line : trace.Lines()) out << "trace: " << line << "\n";
    out << "trace: frames=" << counters.frameBodies << " script-steps=" << counters.scriptSteps
        << " ticks=" << counters.frameTicks << " typing=" << counters.typingTicks << "\n";
    if (!out) std::fprintf(stderr, "shiori: cannot write %s\n", o.traceFile.c_str());
  }
}

}  // namespace shiori
