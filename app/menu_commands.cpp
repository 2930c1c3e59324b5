// The program's menu commands: the about box, the return to the title with
// its confirmation, and the home page; and the state of the menu's items.
#include <string>

#include "app/app_base.h"
#include "app/script_host.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "common/captions.h"
#include "common/menu_ids.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "script/interpreter.h"
#include "script/script_node.h"

#ifndef SHIORI_VERSION
#define SHIORI_VERSION "0"
#endif

namespace shiori {
namespace {

// タイトルに戻ります。よろしいですか？
constexpr char kMsgConfirmTitle[] =
    "\x83^\x83"
    "C\x83g\x83\x8B\x82\xC9\x96\xDF\x82\xE8\x82\xDC\x82\xB7\x81"
    "B\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81H";
// バージョン情報
constexpr char kCaptionAbout[] = "\x83o\x81[\x83W\x83\x87\x83\x93\x8F\xEE\x95\xF1";

}  // namespace

void CVomBase::SetMenuItemEnabled(int id, bool enabled) {
  // A game without a title script has no title to return to.
  if (id == kMenuBackToTitle && !titleScriptFound) enabled = false;
  menu.Enable(id, enabled);
  // An open popup shows the change at once.
  if (menuBar.tracking) RedrawMenuBar();
}

void CVomBase::ApplyContentVariant() {
  menu.Check(kMenuContentVariant, contentVariant != 0);
  if (!script) return;
  // The script's Mode01 follows the flag where the game has one (a global,
  // or a variable of the running script); a game without it is left alone
  // rather than shown an error for a name it never used.
  script::Interpreter& in = script->interpreter;
  script::ScriptNode* node = script::FindNode(in.globalList, "Mode01");
  if (!node) node = script::FindNode(in.engine.root.variableList, "Mode01");
  if (node) script::SetNodeInt(*node, contentVariant);
}

void CVomBase::ShowAboutBox() {
  std::string text = startup.title;
  if (!text.empty()) text += "\n";
  text.append("Shiori ").append(SHIORI_VERSION);
  app.dialogOpen = 1;
  app.platform.messageBox->Show(window ? window->Handle() : nullptr, text, kCaptionAbout,
                                platform::kMbOk);
  app.dialogOpen = 0;
}

void CVomBase::OpenHomePage() {
  if (homePageAddress.empty() || !app.platform.desktop) return;
  app.platform.desktop->Open(platform::SjisToUtf8(homePageAddress));
}

void CVomBase::OpenDocument(std::string_view target) {
  if (!target.empty() && app.platform.desktop)
    app.platform.desktop->Open(platform::SjisToUtf8(target));
}

void CVomBase::ReturnToTitleFromMenu() {
  int answer = RunConfirmDialog(2);
  if (answer == -1) {
    const int box = app.platform.messageBox->Show(
        window ? window->Handle() : nullptr, kMsgConfirmTitle, kCaptionConfirm,
        platform::kMbOkCancel | platform::kMbIconQuestion);
    answer = box == platform::kIdOk ? 1 : 0;
  }
  if (answer != 1 || !script) return;
  // The script may have gone since the start: the game runs on.
  if (script->interpreter.TitleScriptMissing()) {
    titleScriptFound = false;
    SetMenuItemEnabled(kMenuBackToTitle, false);
    return;
  }
  trace.Add("menu", "title");
  titleRequested = 1;
  StopMovieDevice();
  // A fresh start: the script's variables go; the globals stay.
  script::FreeList(script->interpreter.engine.root.variableList);
  script->interpreter.ReturnToTitle();
}

}  // namespace shiori
