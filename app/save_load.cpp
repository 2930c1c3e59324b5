// Saving and loading a game: the slot files written and read, the player's
// confirmation, the order in which a load puts the engine back, and the
// quick save and quick load of `float` 7 and 8 and the system buttons.
#include <algorithm>
#include <cstdio>

#include "app/app_base.h"
#include "app/persistence/save_messages.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "audio/sound_requests.h"
#include "audio/stream_player.h"
#include "common/captions.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "gfx/blit.h"
#include "gfx/stretch.h"
#include "platform/message_box.h"
#include "save/save_image.h"
#include "save/save_slot.h"
#include "scene/compose.h"
#include "scene/message_text.h"
#include "scene/sprite_commands.h"
#include "scene/transition_state.h"
#include "script/interpreter_messages.h"
#include "script/script_messages.h"

namespace shiori {
namespace {

// What the running engine can take: its tables' largest sizes.
constexpr save::SaveTableSizes kEngineTables{256, kMaxSprites, 4096, kMaxGauges, kChoiceSlots};

}  // namespace

int CVomBase::WriteSaveFile(int slot, const uint8_t* thumbnail, int width, int height) {
  if (!script) return 0;
  const std::vector<uint8_t> image = save::BuildSaveImage(CollectSaveImage());
  std::span<const uint8_t> pixels;
  if (thumbnail && width > 0 && height > 0)
    pixels = {thumbnail, static_cast<size_t>(width) * static_cast<size_t>(height) * 4};
  return persistence->WriteGame(slot, image, pixels) ? 1 : 0;
}

int CVomBase::ReadSaveFile(int slot, int askFirst) {
  if (!script) return 0;
  platform::IWindow* owner = window ? window->Handle() : nullptr;
  platform::IMessageBox& box = *app.platform.messageBox;
  std::vector<uint8_t> bytes;
  const save::SlotReadStatus read = persistence->ReadGame(slot, bytes);
  if (read == save::SlotReadStatus::kMissing) return 0;
  if (askFirst) {
    int answer = screens->RunConfirmDialog(0);
    if (answer == -1)
      answer = box.Show(owner, kMsgConfirmLoad, kCaptionConfirm,
                        platform::kMbOkCancel | platform::kMbIconQuestion) == platform::kIdOk
                   ? 1
                   : 0;
    if (answer != 1) return 0;
  }
  if (read != save::SlotReadStatus::kOk) {
    box.Show(owner, kMsgLoadFailed, kCaptionError, platform::kMbOk);
    return 0;
  }
  // The whole file is checked before the running game is touched; the
  // player's file stays where it is whatever it holds.
  save::SaveImage image;
  std::string why;
  switch (save::ParseSaveImage(bytes, kEngineTables, image, &why)) {
    case save::ParseResult::kNotSaved:
      box.Show(owner, kMsgNotSaved, kCaptionWarning, platform::kMbOk);
      return 0;
    case save::ParseResult::kDamaged:
      trace.Add("save",
                std::string("refused ").append(save::SlotFileName(slot)).append(": ").append(why));
      box.Show(owner, kMsgLoadFailed, kCaptionError, platform::kMbOk);
      return 0;
    case save::ParseResult::kOk:
      break;
  }
  // So is the script of the saved position: a save whose script is gone is
  // refused before anything is replaced.
  if (!script->ScriptFileFound(image.file)) {
    box.Show(owner, kMsgScriptNotLoaded, kCaptionLoad, platform::kMbOk);
    return 0;
  }

  // From here on the running game is replaced.
  messages->ResetWindows();
  sound->StopEveryChannel();
  flags.skipState = kSkipAllowed;
  ApplySaveImage(image);

  script->ResumeAt(image);
  persistence->SaveReadMarks();
  // The restored text is coloured by how far this game has been read now.
  messages->NoteRestoredTextRead();

  // The scene and the text again.
  scene->RedrawAfterLoad();
  messages->ShowRestoredText();
  scene->StartLoadCrossFade(image.waitState, image.textState2);
  flags.waitState = kWaitEffect;
  script->FinishLoad();
  sound->ResumeAfterLoad(image);
  trace.Add("save", std::string("loaded ").append(save::SlotFileName(slot)));
  return 1;
}

int CVomBase::QuickSave() {
  if (!script->SaveAllowed()) return 0;
  CBuffer* display = presenter.Display();
  if (!display) return 0;
  CBuffer capture;
  if (Create(capture, BufferStorage::kHeap, save::kThumbnailWidth, save::kThumbnailHeight,
             &MmxSwitch) != kBufferOk) {
    app.platform.messageBox->Show(window ? window->Handle() : nullptr, kMsgCaptureSurfaceFailed,
                                  kCaptionMessage, platform::kMbOk);
    return 0;
  }
  // 1280 x 720 to 560 x 315 divides by no whole number: nearest neighbour.
  StretchBlit(capture, 0, 0, save::kThumbnailWidth, save::kThumbnailHeight, *display, 0, 0,
              kScreenWidth, kScreenHeight, false);
  std::vector<uint8_t> pixels(static_cast<size_t>(save::kThumbnailWidth) * save::kThumbnailHeight *
                              4);
  for (int y = 0; y < save::kThumbnailHeight; ++y)
    std::copy_n(capture.Row(y), save::kThumbnailWidth * 4,
                &pixels[static_cast<size_t>(y) * save::kThumbnailWidth * 4]);
  Release(capture);
  return WriteSaveFile(save::kQuickSlot, pixels.data(), save::kThumbnailWidth,
                       save::kThumbnailHeight);
}

int CVomBase::QuickLoad() {
  if (!script->LoadAllowed()) return 0;
  return ReadSaveFile(save::kQuickSlot, 1);
}

}  // namespace shiori
