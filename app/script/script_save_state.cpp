// The script's part of a saved game: the window memo, where the script
// stands, the control stack, the variables and the constants; and the end
// of a load, when the script goes on from the saved position.
#include <string>
#include <vector>

#include "app/script/script_service_impl.h"
#include "save/save_image.h"
#include "script/interpreter_messages.h"
#include "script/script_messages.h"
#include "script/script_node.h"

namespace shiori {
namespace {

using save::SavedVariable;

// Copies one variable into its saved form: the name, the tag as its type, and the value field that
// goes with that tag. A list is copied element by element, recursively, into `elements`. Any other
// tag keeps only its name and type.
SavedVariable SaveNode(const script::ScriptNode& node) {
  SavedVariable v;
  v.name = std::string(node.Name());
  v.type = static_cast<unsigned char>(node.tag);
  switch (node.tag) {
    case script::kTagInt:
      v.intValue = script::NodeInt(node);
      break;
    case script::kTagFloat:
      v.floatValue = script::NodeFloat(node);
      break;
    case script::kTagString:
      v.text = std::string(script::NodeString(node));
      break;
    case script::kTagList:
      // A list node without a child list is saved with no elements.
      if (const script::ScriptList* children = script::NodeChildren(node))
        for (const script::ScriptNode* e = children->head; e; e = e->next)
          v.elements.push_back(SaveNode(*e));
      break;
    default:
      break;
  }
  return v;
}

// Saves the nodes from head to tail, so a later restore rebuilds them in the same order.
void SaveList(const script::ScriptList& list, std::vector<SavedVariable>& out) {
  for (const script::ScriptNode* n = list.head; n; n = n->next) out.push_back(SaveNode(*n));
}

// Appends at the end of `list`, so restoring a saved vector in order gives back the saved order.
void RestoreNode(script::ScriptList& list, const SavedVariable& v) {
  switch (v.type) {
    case save::kSavedInt:
      script::AppendInt(list, v.name, v.intValue);
      break;
    case save::kSavedFloat:
      script::AppendFloat(list, v.name, v.floatValue);
      break;
    case save::kSavedText:
      script::AppendString(list, v.name, v.text);
      break;
    case save::kSavedContainer: {
      script::ScriptNode* node = script::AppendChildList(list, v.name);
      // The child list is made first and then filled recursively. If no child list comes back, the
      // elements are dropped.
      if (script::ScriptList* children = script::NodeChildren(*node))
        for (const SavedVariable& e : v.elements) RestoreNode(*children, e);
      break;
    }
    default:
      // A type without a value: kept as a name with an empty value.
      script::AppendNode(list, v.name, static_cast<char>(v.type), nullptr);
      break;
  }
}

// The list is emptied first, so a load replaces the variables instead of adding to them.
void RestoreList(script::ScriptList& list, const std::vector<SavedVariable>& saved) {
  script::FreeList(list);
  for (const SavedVariable& v : saved) RestoreNode(list, v);
}

}  // namespace

std::string ScriptServiceImpl::WindowMemo() const {
  return runtime_->interpreter.windowMemo;
}

// False when the script is not running, or when the lookup finds the script in no source.
bool ScriptServiceImpl::ScriptFileFound(std::string_view name) {
  return runtime_ && runtime_->source.FindScript(name).source != ScriptFile::Source::kNone;
}

// Leaves `image` untouched when the script is not running. Otherwise it fills the memo, the
// position, the stack, the variables and the constants.
void ScriptServiceImpl::CollectInto(save::SaveImage& image) const {
  if (!runtime_) return;
  const script::ScriptContext& root = runtime_->engine.root;
  image.memo = runtime_->interpreter.windowMemo;
  image.file = root.currentFile;
  image.section = root.currentSection;
  image.localLabel = root.currentLocalLabel;
  image.line = root.lineNumber;

  // The children are read by position. For `jsb` they are section and line; for `gsb` they are
  // file, section, line and label. A `wh` keeps the node's own int. A shorter child list, such as
  // a `gsb` with 3 children, or any other name, is saved with its name only.
  for (const script::ScriptNode* n = root.controlStack.head; n; n = n->next) {
    save::SavedStackEntry e;
    e.name = std::string(n->Name());
    if (const script::ScriptList* c = script::NodeChildren(*n)) {
      std::vector<const script::ScriptNode*> parts;
      for (const script::ScriptNode* p = c->head; p; p = p->next) parts.push_back(p);
      if (e.name == "jsb" && parts.size() >= 2) {
        e.section = std::string(script::NodeString(*parts[0]));
        e.line = script::NodeInt(*parts[1]);
      } else if (e.name == "gsb" && parts.size() >= 4) {
        e.file = std::string(script::NodeString(*parts[0]));
        e.section = std::string(script::NodeString(*parts[1]));
        e.line = script::NodeInt(*parts[2]);
        e.localLabel = std::string(script::NodeString(*parts[3]));
      }
    } else if (e.name == "wh") {
      e.line = script::NodeInt(*n);
    }
    image.stack.push_back(std::move(e));
  }
  SaveList(root.variableList, image.variables);
  SaveList(runtime_->engine.constantList, image.constants);
}

// Does not touch the position; ResumeAt sets it afterwards.
void ScriptServiceImpl::ApplyFrom(const save::SaveImage& image) {
  script::ScriptEngine& engine = runtime_->engine;
  script::ScriptContext& root = engine.root;
  runtime_->interpreter.EndMacros();
  engine.textMode = image.textMode;
  runtime_->interpreter.windowMemo = image.memo;

  script::FreeList(root.controlStack);
  // Rebuilds the layout that CollectInto reads, with each child named after its entry. `top` comes
  // back as 0, and entries with other names are dropped.
  for (const save::SavedStackEntry& e : image.stack) {
    if (e.name == "jsb" || e.name == "gsb") {
      script::ScriptNode* node = script::AppendChildList(root.controlStack, e.name);
      script::ScriptList& c = *script::NodeChildren(*node);
      if (e.name == "gsb") script::AppendString(c, e.name, e.file);
      script::AppendString(c, e.name, e.section);
      script::AppendInt(c, e.name, e.line);
      if (e.name == "gsb") script::AppendString(c, e.name, e.localLabel);
    } else if (e.name == "wh") {
      script::AppendInt(root.controlStack, e.name, e.line);
    } else if (e.name == "top") {
      script::AppendInt(root.controlStack, e.name, 0);
    }
  }
  RestoreList(root.variableList, image.variables);
  RestoreList(engine.constantList, image.constants);
}

// File and section are named before LoadScript and the label after it. The current line is then
// looked up by number in the loaded script.
void ScriptServiceImpl::ResumeAt(const save::SaveImage& image) {
  script::ScriptEngine& engine = runtime_->engine;
  script::ScriptContext& root = engine.root;
  script::SetPositionName(root.currentFile, image.file);
  script::SetPositionName(root.currentSection, image.section);
  engine.LoadScript(image.file, image.section);
  script::SetPositionName(root.currentLocalLabel, image.localLabel);
  root.lineNumber = image.line;
  root.currentLine = engine.FindLine(image.line);
}

void ScriptServiceImpl::FinishLoad() {
  script::Interpreter& in = runtime_->interpreter;
  // The save and load switches are turned on only when the text-mode flag is 0. Otherwise they
  // keep their current values.
  if (needs_.flags.textMode == 0) {
    in.saveAllowed = 1;
    in.loadAllowed = 1;
  }
  // With no memo the title is the plain window title; with a memo it is both, formatted by the
  // title message.
  SetWindowText(in.windowMemo.empty() ? in.windowTitle
                                      : script::FormatSjis(script::kMsgTitleWithMemo,
                                                           {in.windowTitle, in.windowMemo}));
  in.resetPending = false;
}

}  // namespace shiori
