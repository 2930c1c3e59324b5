// Where the game is installed and whether this machine can show it: the
// setup file beside the game (or on a disc), the registered paths, the voice
// archive, the save folder and the display checks.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_base.h"
#include "app/install/install_messages.h"
#include "app/install/install_service_impl.h"
#include "app/install/setup_file.h"
#include "app/shell_error.h"
#include "app/window.h"
#include "common/captions.h"
#include "gfx/display_device.h"
#include "platform/file_lookup.h"
#include "platform/text_encoding.h"

namespace shiori {

namespace fs = std::filesystem;

namespace {
constexpr char kSetupFile[] = "setup.ini";
constexpr char kVoiceArchive[] = "CV.AOS";
constexpr char kRegistryRoot[] = "Software\\Ternoq\\";

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

std::unique_ptr<InstallService> MakeInstallService(const InstallNeeds& needs) {
  return std::make_unique<InstallServiceImpl>(needs);
}

void InstallServiceImpl::CheckOs() {
  // This platform is of the NT family: the notice for older systems never shows.
  osNt_ = 1;
}

std::string InstallServiceImpl::FindOnDisc(const std::string& name) const {
  for (const std::string& mount : needs_.app.platform.opticalDrives->MountPoints()) {
    if (auto found = platform::FindCaseInsensitive(mount, name)) return *found;
  }
  return {};
}

int InstallServiceImpl::ReadSetup() {
  CAppBase& app = needs_.app;
  const std::string& game = app.options.gameDir;
  exePath_.Set(game + (game.empty() || game.back() == '/' ? "" : "/") + app.options.exeName);
  installType_ = 1;
  installPath_ = exePath_;

  // The setup file beside the game; a disc's when the game folder has none.
  const auto local = platform::FindCaseInsensitive(exePath_.Folder(), kSetupFile);
  const std::string disc = FindOnDisc(kSetupFile);
  setupFilePath_ = local ? *local : !disc.empty() ? disc : exePath_.Folder() + kSetupFile;
  const auto text = ReadWholeFile(setupFilePath_);
  if (!text) {
    ShowShellError(app, kMsgSetupFileMissing);
    return 1;
  }
  const std::string subKey = ReadIniValue(*text, "Reg", "SubKey", 4095).value_or("0");
  // The menu's home page item opens this address (none: the item is greyed).
  homePage_ = ReadIniValue(*text, "Shiori", "HomePage", 4095).value_or(std::string());
  wordWrap_ = ReadIniValue(*text, "Shiori", "WordWrap", 16) == std::optional<std::string>("1");
  if (subKey == "0") {
    ShowShellError(app, kMsgSetupSubKeyMissing);
    return 1;
  }

  const std::string key = kRegistryRoot + subKey;
  platform::IUserStore& store = *app.platform.userStore;
  if (!store.OpenOrCreate(key)) return 1;  // the executable's folder stays the install path
  if (auto folder = store.GetString(key, "Path")) {
    std::string host = platform::SjisToUtf8(*folder);
    if (!host.empty() && host.back() != '/' && host.back() != '\\') host += '/';
    installPath_.Set(host + exePath_.FileName());
  }
  if (auto type = store.GetNumber(key, "InstType")) {
    if (*type == 0)
      installType_ = 1;
    else if (*type == 1)
      installType_ = 0;
  }
  if (auto exe = store.GetString(key, "Exe")) {
    registeredExe_ = *exe;
    installPath_.SetFileName(platform::SjisToUtf8(*exe));
  } else {
    registeredExe_ = platform::Utf8ToSjis(exePath_.FileName());
  }
  return 1;
}

void InstallServiceImpl::LocateVoiceArchive() {
  if (installType_ == 1) {
    const auto found = platform::FindCaseInsensitive(installPath_.Folder(), kVoiceArchive);
    cvArchivePath_ = found ? *found : installPath_.Folder() + kVoiceArchive;
  } else {
    // Voices stay on the disc; with no disc in a drive they are skipped.
    cvArchivePath_ = FindOnDisc(kVoiceArchive);
  }
}

bool InstallServiceImpl::CheckDisplay() {
  CAppBase& app = needs_.app;
  startup_.exeFolder = exePath_.Dir();
  if (startup_.exeFolder.size() > 1 && startup_.exeFolder.back() == '/')
    startup_.exeFolder.pop_back();

  const platform::DisplayMode desktop =
      app.displayDevice ? app.displayDevice->desktop : app.platform.display->Desktop();
  startup_.screenWidth = desktop.width;
  startup_.screenHeight = desktop.height;
  const platform::Rect outer = app.platform.window->WindowRect();
  startup_.outerWidth = outer.Width();
  startup_.outerHeight = outer.Height();
  startup_.title = app.options.title;

  if (desktop.bitsPerPixel == 8) {
    CWindow* const window = needs_.window;
    app.platform.messageBox->Show(window ? window->Handle() : nullptr, kMsgNeedMoreColours,
                                  kCaptionAbort, platform::kMbOk | platform::kMbIconWarning);
    return false;
  }
  return true;
}

}  // namespace shiori
