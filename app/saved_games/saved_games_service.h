// The saved-games service: a game written to a slot file and read back, the
// quick save and quick load behind `float` 7 and 8, the keys and the window
// buttons, and the saved-game record gathered from the services and put back
// into them. Each service reads and writes its own part of the record; this
// one keeps the order in which a load puts the engine back. The engine core
// owns it; it is the screens' host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/screens/screens_service.h"

namespace shiori {

class MessagesService;
class PersistenceService;
class Presenter;
class SceneService;
class ScriptService;
class SoundService;
class TraceLog;
struct EngineFlags;
namespace platform {
class IMessageBox;
class IWindow;
}  // namespace platform
namespace save {
struct SaveImage;
}  // namespace save

class SavedGamesService : public IScreensHost {
 public:
  // WriteSaveFile and ReadSaveFile (IScreensHost): a thumbnail of `width` x
  // `height` pixels of four bytes, none when null; a refused file leaves the
  // running game and the file as they were.
  // The running game's record, and a record put back into the engine (the
  // part of a load before the script resumes).
  virtual save::SaveImage CollectSaveImage() = 0;
  virtual void ApplySaveImage(const save::SaveImage& image) = 0;
};

// What the saved games are built on: the services whose parts the record
// holds, the picture of the thumbnail and the boxes of the load.
struct SavedGamesNeeds {
  platform::IMessageBox& box;
  TraceLog& trace;
  std::function<platform::IWindow*()> owner;
  // The screen shown now: the thumbnail is taken from it.
  Presenter& presenter;
  EngineFlags& flags;
  PersistenceService& persistence;
  SceneService& scene;
  SoundService& sound;
  MessagesService& messages;
  // Made after this service: the screens, whose host it is (they ask the
  // load's question), and the script, which needs the shell made after the
  // screens.
  const std::unique_ptr<ScreensService>& screens;
  const std::unique_ptr<ScriptService>& script;
};

std::unique_ptr<SavedGamesService> MakeSavedGamesService(const SavedGamesNeeds& needs);

}  // namespace shiori
