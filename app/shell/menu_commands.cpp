// The program's menu commands: the about box, the return to the title with
// its confirmation, the home page and the exit question; and the state of
// the menu's items.
#include <string>

#include "app/app_base.h"
#include "app/frame_loop.h"
#include "app/screens/screens_service.h"
#include "app/shell/shell_service_impl.h"
#include "app/shell_messages.h"
#include "app/window.h"
#include "common/captions.h"
#include "common/menu_ids.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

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

void ShellServiceImpl::LoadMenu() {
  // The home page item can be chosen only when the game names one.
  menu_.Enable(kMenuHomePage, !homePageAddress_.empty());
}

void ShellServiceImpl::SetMenuItemEnabled(uint32_t id, bool enabled) {
  // A game without a title script has no title to return to.
  if (id == kMenuBackToTitle && !needs_.titleScriptFound) enabled = false;
  menu_.Enable(id, enabled);
  // An open popup shows the change at once.
  if (menuBar_.tracking) RedrawMenuBar();
}

void ShellServiceImpl::ShowAboutBox() {
  std::string text = needs_.gameTitle;
  if (!text.empty()) text += "\n";
  text.append("Shiori ").append(SHIORI_VERSION);
  CAppBase& app = needs_.app;
  app.dialogOpen = 1;
  app.platform.messageBox->Show(needs_.window ? needs_.window->Handle() : nullptr, text,
                                kCaptionAbout, platform::kMbOk);
  app.dialogOpen = 0;
}

void ShellServiceImpl::OpenHomePage() {
  platform::Platform& os = needs_.app.platform;
  if (homePageAddress_.empty() || !os.desktop) return;
  os.desktop->Open(platform::SjisToUtf8(homePageAddress_));
}

void ShellServiceImpl::ReturnToTitleFromMenu() {
  int answer = needs_.screens.RunConfirmDialog(2);
  if (answer == -1) {
    const int box = needs_.app.platform.messageBox->Show(
        needs_.window ? needs_.window->Handle() : nullptr, kMsgConfirmTitle, kCaptionConfirm,
        platform::kMbOkCancel | platform::kMbIconQuestion);
    answer = box == platform::kIdOk ? 1 : 0;
  }
  if (answer == 1) needs_.host.ReturnToTitle();
}

intptr_t ShellServiceImpl::ConfirmExit() {
  if (confirmingExit_) return 1;
  confirmingExit_ = true;
  int answer = needs_.screens.RunConfirmDialog(1);
  if (answer == -1) {
    const int box = needs_.app.platform.messageBox->Show(
        needs_.window ? needs_.window->Handle() : nullptr, kMsgConfirmExit, kCaptionConfirm,
        platform::kMbOkCancel | platform::kMbIconQuestion);
    answer = box == platform::kIdOk ? 1 : 0;
  }
  confirmingExit_ = false;
  if (answer != 1) return 1;
  CloseWithoutConfirmation(needs_.app);
  return 0;
}

void ShellServiceImpl::OnMenuCommand(uint32_t id) {
  switch (id) {
    case kMenuExit:
      needs_.app.platform.window->PostMessage(platform::kWmClose, 0, 0);
      break;
    case kMenuContentVariant:
      needs_.host.ToggleContentVariant();
      break;
    case kMenuAbout:
      ShowAboutBox();
      break;
    case kMenuBackToTitle:
      if (menu_.Enabled(kMenuBackToTitle)) ReturnToTitleFromMenu();
      break;
    case kMenuHomePage:
      OpenHomePage();
      break;
    default:
      break;
  }
}

}  // namespace shiori
