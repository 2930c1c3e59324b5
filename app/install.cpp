// Where the game is installed and whether this machine can show it: the
// setup file beside the game (or on a disc), the registered paths, the voice
// archive, the save folder and the display checks.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_base.h"
#include "app/install_messages.h"
#include "app/setup_file.h"
#include "app/shell_error.h"
#include "app/vom_base.h"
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

void CVomBase::CheckOs() {
  // This platform is of the NT family: the notice for older systems never shows.
  osNt = 1;
}

std::string CVomBase::FindOnDisc(const std::string& name) const {
  for (const std::string& mount : app.platform.opticalDrives->MountPoints()) {
    if (auto found = platform::FindCaseInsensitive(mount, name)) return *found;
  }
  return {};
}

int CVomBase::ReadSetup() {
  const std::string& game = app.options.gameDir;
  exePath.Set(game + (game.empty() || game.back() == '/' ? "" : "/") + app.options.exeName);
  installType = 1;
  installPath = exePath;

  // The setup file beside the game; a disc's when the game folder has none.
  const auto local = platform::FindCaseInsensitive(exePath.Folder(), kSetupFile);
  const std::string disc = FindOnDisc(kSetupFile);
  setupFilePath = local ? *local : !disc.empty() ? disc : exePath.Folder() + kSetupFile;
  const auto text = ReadWholeFile(setupFilePath);
  if (!text) {
    ShowShellError(app, kMsgSetupFileMissing);
    return 1;
  }
  const std::string subKey = ReadIniValue(*text, "Reg", "SubKey", 4095).value_or("0");
  // The menu's home page item opens this address (none: the item is greyed).
  shell->SetHomePage(ReadIniValue(*text, "Shiori", "HomePage", 4095).value_or(std::string()));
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
    installPath.Set(host + exePath.FileName());
  }
  if (auto type = store.GetNumber(key, "InstType")) {
    if (*type == 0)
      installType = 1;
    else if (*type == 1)
      installType = 0;
  }
  if (auto exe = store.GetString(key, "Exe")) {
    registeredExe = *exe;
    installPath.SetFileName(platform::SjisToUtf8(*exe));
  } else {
    registeredExe = platform::Utf8ToSjis(exePath.FileName());
  }
  return 1;
}

void CVomBase::LocateVoiceArchive() {
  if (installType == 1) {
    const auto found = platform::FindCaseInsensitive(installPath.Folder(), kVoiceArchive);
    cvArchivePath = found ? *found : installPath.Folder() + kVoiceArchive;
  } else {
    // Voices stay on the disc; with no disc in a drive they are skipped.
    cvArchivePath = FindOnDisc(kVoiceArchive);
  }
}

int CVomBase::StartupChecks() {
  startup.exeFolder = exePath.Dir();
  if (startup.exeFolder.size() > 1 && startup.exeFolder.back() == '/') startup.exeFolder.pop_back();

  const platform::DisplayMode desktop =
      app.displayDevice ? app.displayDevice->desktop : app.platform.display->Desktop();
  startup.screenWidth = desktop.width;
  startup.screenHeight = desktop.height;
  const platform::Rect outer = app.platform.window->WindowRect();
  startup.outerWidth = outer.Width();
  startup.outerHeight = outer.Height();
  startup.title = app.options.title;

  if (desktop.bitsPerPixel == 8) {
    app.platform.messageBox->Show(window ? window->Handle() : nullptr, kMsgNeedMoreColours,
                                  kCaptionAbort, platform::kMbOk | platform::kMbIconWarning);
    return 0;
  }

  persistence->LoadSettings(currentTextSize);
  persistence->LoadGlobals();
  persistence->LoadReadMarks();

  // A client area 1280 pixels wide with its frame does not fit a desktop of
  // that width: such a screen starts in the scaled full screen.
  if (persistence->Settings().displayMode == 0 && startup.screenWidth == 1280)
    persistence->Settings().displayMode = 1;

  shell->LoadMenu();
  CollectFonts();
  PrepareSaveCaptions();
  flags.stepToggle = 0;
  return 1;
}

}  // namespace shiori
