// The screens service: the place of the system screens (brand logo, save and
// load, galleries, music room, endings, confirmation, configuration and
// status) and of the movie device. It launches a screen from the script's
// `float`, the window buttons, the keys and the menu, and runs the screens'
// parts of start-up and teardown. A screen that is not built yet answers as
// if it had nothing to show and says so through NotBuiltYet. The engine core
// owns the service; the rest of the engine reaches the screens only through
// this interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modes/save_mode.h"

namespace shiori {

class TraceLog;
class Presenter;
struct BlendTables;
class CKeyManager;
class CWindow;
class CBuffer;
class ResourceLookup;
class TextRenderer;
class SoundService;
struct SystemSettings;
namespace platform {
class IMessageBox;
}

// What the screens ask of the engine core.
class IScreensHost {
 public:
  virtual ~IScreensHost() = default;
  // The quick save and load behind `float`: 1 done, 0 not.
  virtual int QuickSave() = 0;
  virtual int QuickLoad() = 0;

  // The save and load screen's side of the saved games.
  // The running game into `slot` (thumbnail of `width` x `height` pixels):
  // 1 written, 0 not.
  virtual int WriteSaveFile(int slot, const uint8_t* thumbnail, int width, int height) = 0;
  // `slot`'s game in place of the running one (after the player's yes when
  // `askFirst`): 1 loaded.
  virtual int ReadSaveFile(int slot, int askFirst) = 0;
  virtual ISaveScreenHost::Slot ReadSlot(int slot) = 0;
  virtual int MostRecentSlot() = 0;
  virtual bool ReadThumbnail(int slot, std::vector<uint8_t>& pixels) = 0;
  virtual std::string CurrentMemo() = 0;
  virtual void SetSaveComment(std::string sjisComment) = 0;
  // Whether the script lets the player save or load now; a game loaded from
  // the load screen allows both.
  virtual bool SaveAllowed() = 0;
  virtual bool LoadAllowed() = 0;
  virtual void AllowSaveAndLoad() = 0;

  // The galleries' and the endings' side: the persistent globals (names in
  // any case), and the result register the scene gallery answers in.
  virtual bool GlobalExists(std::string_view sjisName) = 0;
  virtual std::optional<int32_t> GlobalInt(std::string_view sjisName) = 0;
  virtual void SetRegInt(int32_t value) = 0;
  // The music the script's `bgm` names now: its text, or the digits of an
  // integer above 1; empty otherwise.
  virtual std::string MusicVariable() = 0;
  // The status screen's levels: root-list integers by name in any case.
  virtual std::optional<int32_t> RootInt(std::string_view sjisName) = 0;
  virtual bool SetRootInt(std::string_view sjisName, int32_t value) = 0;
};

class ScreensService {
 public:
  virtual ~ScreensService() = default;

  // ---- Launching a screen.
  // `float`: 1 save, 2 load, 3 CG gallery, 4 scene gallery, 5 music room,
  // 6 endings, 7 quick save, 8 quick load, 9 configuration, 10 status, at
  // `page`; any other number does nothing (the interpreter checks the
  // preconditions and opens 12's document itself).
  virtual void Launch(int which, int page) = 0;
  // The save and load screens (the keys): 0 when saving or loading is not
  // allowed now; the save screen 1, the load screen 1 when it ended with a
  // non-zero result. `Launch` 1 and 2 (`float` and the window's buttons)
  // open them too and then, while a choice waits, put the pointer back
  // where it was.
  virtual int OpenSaveScreen() = 0;
  virtual int OpenLoadScreen() = 0;
  // The in-game confirmation (0 load a game, 1 exit, 2 back to the title,
  // 3 the configuration's defaults): 1 yes, 2 no, -1 when it cannot be shown
  // (the caller then asks with a message box); 2 at once while one shows.
  virtual int RunConfirmDialog(int kind) = 0;
  // Whether the confirmation is showing now.
  virtual bool ConfirmDialogShowing() const = 0;
  // The brand logo before the title; -1 when there is none to show.
  virtual int RunBrandLogo() = 0;

  // ---- The screens' parts of start-up and teardown, in the engine's order.
  virtual void InitialiseSaveScreen() = 0;
  virtual void PrepareSaveCaptions() = 0;
  virtual void InitialiseMovieScreen() = 0;
  virtual void StopMovieDevice() = 0;
  // After a display-mode switch: the save screen's comment box follows it.
  virtual void DisplayModeChanged() = 0;

  // While a screen's own loop runs, it draws the window: the core leaves
  // repaints to it.
  virtual bool ModeActive() const = 0;
  virtual void SetModeActive(bool active) = 0;
};

// What the screens are built on.
struct ScreensNeeds {
  IScreensHost& host;
  // Where a screen not built yet is traced and counted.
  TraceLog& trace;
  uint64_t& notBuiltYetCount;
  // What a screen draws on and reads: the virtual screens and the window,
  // the blend tables, the input, the engine's screen backup.
  Presenter& presenter;
  const BlendTables& blendTables;
  CKeyManager* const& keyManager;
  CWindow* const& window;
  CBuffer& backup;
  // The frame loop's "inside a frame" flag, kept aside while a screen runs.
  int& inFrame;
  ResourceLookup& resources;
  SystemSettings& settings;
  TextRenderer& textRenderer;
  platform::IMessageBox& box;
  // One pass of the engine's message pump: false once the program is ending.
  std::function<bool()> pump;
  std::function<uint32_t()> now;
  std::function<SoundService&()> sound;
  // The menu's items 112 and 113, greyed while a screen runs.
  std::function<void(uint32_t id, bool enabled)> setMenuItem;
  std::function<bool()> backlogShown;
  // The script's wait state now (the save and load screens put the pointer
  // back while a choice waits).
  std::function<int()> waitState;
  // The configuration's changes the engine core makes: the display mode
  // switched, and the message font or the windows' opacity changed (the
  // text on screen is drawn again).
  std::function<void(int mode)> setDisplayMode;
  std::function<void()> textLookChanged;
  // Fault points of the headless runs (docs/fault-points.md).
  std::function<bool(const char* point)> shouldFail;
};

std::unique_ptr<ScreensService> MakeScreensService(const ScreensNeeds& needs);

}  // namespace shiori
