// What the rest of the engine may ask of the running script and tell it:
// its position, its variables, the save switches, its messages, the return
// to the title. Before start-up and after teardown each answers as if there
// were no script.
#include "app/script/script_service_impl.h"
#include "res/sjis_name.h"
#include "script/script_node.h"

namespace shiori {

std::optional<save::ReadPosition> ScriptServiceImpl::Position() const {
  if (!runtime_) return std::nullopt;
  const script::ScriptContext& root = runtime_->engine.root;
  return save::ReadPosition{root.currentFile, root.currentSection, root.currentLocalLabel,
                            root.lineNumber};
}

script::ScriptNode* ScriptServiceImpl::RootVariable(std::string_view name) {
  if (!runtime_) return nullptr;
  return script::FindNode(runtime_->engine.root.variableList, name);
}

const script::ScriptNode* ScriptServiceImpl::VisibleVariable(std::string_view name) {
  if (!runtime_) return nullptr;
  script::Interpreter& in = runtime_->interpreter;
  const script::ScriptNode* node = script::FindNode(in.Innermost().variableList, name);
  return node ? node : script::FindNode(in.engine.root.variableList, name);
}

bool ScriptServiceImpl::NextLineEmpty() {
  if (!runtime_) return false;
  const script::ScriptNode* line = runtime_->interpreter.Innermost().currentLine;
  const script::ScriptNode* next = line ? line->next : nullptr;
  return next != nullptr && script::NodeString(*next).empty();
}

int32_t ScriptServiceImpl::Evaluate(std::string_view expression) {
  if (!runtime_) return 0;
  const std::string text(expression);
  const char* cursor = text.c_str();
  return runtime_->engine.Evaluate(cursor);
}

script::MessageFont ScriptServiceImpl::Font() const {
  return runtime_ ? runtime_->interpreter.font : script::MessageFont{};
}

// The script's Mode01 follows the flag where the game has one (a global, or
// a variable of the running script); a game without it is left alone rather
// than shown an error for a name it never used.
void ScriptServiceImpl::SetContentVariant(int value) {
  if (!runtime_) return;
  script::Interpreter& in = runtime_->interpreter;
  script::ScriptNode* node = script::FindNode(in.globalList, "Mode01");
  if (!node) node = script::FindNode(in.engine.root.variableList, "Mode01");
  if (node) script::SetNodeInt(*node, value);
}

namespace {

// The first node of `list` whose name equals `name` in any case.
const script::ScriptNode* FindGlobal(const script::ScriptList& globals, std::string_view name) {
  for (const script::ScriptNode* n = globals.head; n; n = n->next)
    if (SjisNamesEqualIgnoringCase(n->Name(), name)) return n;
  return nullptr;
}

}  // namespace

std::optional<int32_t> ScriptServiceImpl::RootInt(std::string_view name) {
  if (!runtime_) return std::nullopt;
  const script::ScriptNode* n = FindGlobal(runtime_->engine.root.variableList, name);
  if (!n || n->tag != '%') return std::nullopt;
  return script::NodeInt(*n);
}

bool ScriptServiceImpl::SetRootInt(std::string_view name, int32_t value) {
  if (!runtime_) return false;
  auto* n = const_cast<script::ScriptNode*>(FindGlobal(runtime_->engine.root.variableList, name));
  if (!n || n->tag != '%') return false;
  script::SetNodeInt(*n, value);
  return true;
}

bool ScriptServiceImpl::GlobalExists(std::string_view name) const {
  return runtime_ && FindGlobal(runtime_->interpreter.globalList, name);
}

std::optional<int32_t> ScriptServiceImpl::GlobalInt(std::string_view name) const {
  if (!runtime_) return std::nullopt;
  const script::ScriptNode* n = FindGlobal(runtime_->interpreter.globalList, name);
  if (!n || n->tag != '%') return std::nullopt;
  return script::NodeInt(*n);
}

// `cgon`: the global named after the picture becomes 1 (made when missing),
// and global.dat is written; the CG gallery reads it.
void ScriptServiceImpl::MarkPictureSeen(std::string_view name) {
  if (!runtime_) return;
  script::ScriptList& globals = runtime_->interpreter.globalList;
  if (script::ScriptNode* global = script::FindNode(globals, name))
    script::SetNodeInt(*global, 1);
  else
    script::AppendInt(globals, name, 1);
  SaveGlobals(globals);
}

void ScriptServiceImpl::SetRegInt(int32_t value) {
  if (runtime_) runtime_->interpreter.SetRegInt(value);
}

void ScriptServiceImpl::Report(std::string_view text, std::string_view caption) {
  if (runtime_) runtime_->interpreter.Report(text, caption);
}

void ScriptServiceImpl::ReportAtLine(std::string_view text, std::string_view caption) {
  if (!runtime_) return;
  script::Interpreter& in = runtime_->interpreter;
  in.ReportAt(in.Innermost(), text, caption);
}

bool ScriptServiceImpl::SaveAllowed() const {
  return runtime_ && runtime_->interpreter.saveAllowed;
}

bool ScriptServiceImpl::LoadAllowed() const {
  return runtime_ && runtime_->interpreter.loadAllowed;
}

void ScriptServiceImpl::SetSaveAllowed(bool allowed) {
  if (runtime_) runtime_->interpreter.saveAllowed = allowed ? 1 : 0;
}

void ScriptServiceImpl::SetLoadAllowed(bool allowed) {
  if (runtime_) runtime_->interpreter.loadAllowed = allowed ? 1 : 0;
}

bool ScriptServiceImpl::TitleScriptMissing() {
  return runtime_ && runtime_->interpreter.TitleScriptMissing();
}

// A fresh start: the script's variables go; the globals stay.
void ScriptServiceImpl::RestartFromTitle() {
  if (!runtime_) return;
  script::FreeList(runtime_->engine.root.variableList);
  runtime_->interpreter.ReturnToTitle();
}

}  // namespace shiori
