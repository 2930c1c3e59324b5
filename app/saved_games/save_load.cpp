// Saving and loading a game: the slot files written and read, the player's
// confirmation, the order in which a load puts the engine back, and the
// quick save and quick load of `float` 7 and 8 and the system buttons.
#include <algorithm>
#include <cstdio>

#include "app/messages/messages_service.h"
#include "app/persistence/persistence_service.h"
#include "app/persistence/save_messages.h"
#include "app/saved_games/saved_games_service_impl.h"
#include "app/scene/scene_service.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "app/trace.h"
#include "audio/sound_requests.h"
#include "audio/stream_player.h"
#include "common/captions.h"
#include "common/engine_flags.h"
#include "common/skip_state.h"
#include "common/wait_state.h"
#include "gfx/blit.h"
#include "gfx/presenter.h"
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
#include "script/script_node.h"

namespace shiori {
namespace {

// What the running engine can take: its tables' largest sizes.
constexpr save::SaveTableSizes kEngineTables{256, kMaxSprites, 4096, kMaxGauges, kChoiceSlots};

}  // namespace

// The implementation keeps a copy of `needs`, but its references and the two owner pointers still
// refer to the owner's objects, so those objects must outlive the service.
std::unique_ptr<SavedGamesService> MakeSavedGamesService(const SavedGamesNeeds& needs) {
  return std::make_unique<SavedGamesServiceImpl>(needs);
}

// Returns 1 when the slot was written and 0 otherwise, including when no script is running. A
// thumbnail is passed only when the pointer is set and both sides are positive; otherwise the span
// stays empty. For example, 560 x 315 gives 560 * 315 * 4 = 705,600 bytes, multiplied in size_t so
// the product cannot overflow int.
int SavedGamesServiceImpl::WriteSaveFile(int slot, const uint8_t* thumbnail, int width,
                                         int height) {
  // The script is made after this service, so it is reached through the owner's pointer each time
  // a call runs.
  if (!needs_.script->Running()) return 0;
  const std::vector<uint8_t> image = save::BuildSaveImage(CollectSaveImage());
  std::span<const uint8_t> pixels;
  if (thumbnail && width > 0 && height > 0)
    pixels = {thumbnail, static_cast<size_t>(width) * static_cast<size_t>(height) * 4};
  return needs_.persistence.WriteGame(slot, image, pixels) ? 1 : 0;
}

// Returns 1 only after a full restore. A missing slot returns 0 without a question. The question
// comes before any read or parse failure is shown, so the player confirms first and hears of the
// failure after. Each refusal before the reset below leaves the running game as it was.
int SavedGamesServiceImpl::ReadSaveFile(int slot, int askFirst) {
  ScriptService& script = *needs_.script;
  MessagesService& messages = needs_.messages;
  if (!script.Running()) return 0;
  platform::IWindow* owner = needs_.owner();
  platform::IMessageBox& box = needs_.box;
  std::vector<uint8_t> bytes;
  const save::SlotReadStatus read = needs_.persistence.ReadGame(slot, bytes);
  if (read == save::SlotReadStatus::kMissing) return 0;
  if (askFirst) {
    // A screen answer of -1 falls back to an OK/Cancel box, where OK counts as 1. Any answer other
    // than 1 cancels the load.
    int answer = needs_.screens->RunConfirmDialog(0);
    if (answer == -1)
      answer = box.Show(owner, kMsgConfirmLoad, kCaptionConfirm,
                        platform::kMbOkCancel | platform::kMbIconQuestion) == platform::kIdOk
                   ? 1
                   : 0;
    if (answer != 1) return 0;
  }
  // Any status other than kMissing or kOk reaches here, after the player has agreed, and ends in
  // the load-failed box.
  if (read != save::SlotReadStatus::kOk) {
    box.Show(owner, kMsgLoadFailed, kCaptionError, platform::kMbOk);
    return 0;
  }
  // The whole file is checked before the running game is touched; the
  // player's file stays where it is whatever it holds.
  save::SaveImage image;
  std::string why;
  // The record is checked against the engine's largest table sizes. kNotSaved gives a warning,
  // while kDamaged also writes the parser's reason to the trace.
  switch (save::ParseSaveImage(bytes, kEngineTables, image, &why)) {
    case save::ParseResult::kNotSaved:
      box.Show(owner, kMsgNotSaved, kCaptionWarning, platform::kMbOk);
      return 0;
    case save::ParseResult::kDamaged:
      needs_.trace.Add(
          "save",
          std::string("refused ").append(save::SlotFileName(slot)).append(": ").append(why));
      box.Show(owner, kMsgLoadFailed, kCaptionError, platform::kMbOk);
      return 0;
    case save::ParseResult::kOk:
      break;
  }
  // So is the script of the saved position: a save whose script is gone is
  // refused before anything is replaced.
  if (!script.ScriptFileFound(image.file)) {
    box.Show(owner, kMsgScriptNotLoaded, kCaptionLoad, platform::kMbOk);
    return 0;
  }

  // From here on the running game is replaced.
  messages.ResetWindows();
  // Every channel is stopped and skip is set back to allowed, whatever it was, before the saved
  // state is applied.
  needs_.sound.StopEveryChannel();
  needs_.flags.skipState = kSkipAllowed;
  ApplySaveImage(image);

  // The script resumes only after the whole record has been applied. The read marks are then
  // written with the script already standing at the saved position, before the restored text is
  // coloured from them.
  script.ResumeAt(image);
  needs_.persistence.SaveReadMarks();
  // The restored text is coloured by how far this game has been read now.
  messages.NoteRestoredTextRead();

  // The scene and the text again.
  needs_.scene.RedrawAfterLoad();
  messages.ShowRestoredText();
  // The cross-fade starts from the saved wait and text states. The wait state is then forced to
  // the effect wait before the script finishes its part of the load.
  needs_.scene.StartLoadCrossFade(image.waitState, image.textState2);
  needs_.flags.waitState = kWaitEffect;
  script.FinishLoad();
  needs_.sound.ResumeAfterLoad(image);
  needs_.trace.Add("save", std::string("loaded ").append(save::SlotFileName(slot)));
  return 1;
}

// Returns 0 when saving is not allowed, when no screen is shown, or when the capture buffer cannot
// be made, and shows a box only in the last case. Otherwise the result is WriteSaveFile's.
int SavedGamesServiceImpl::QuickSave() {
  if (!needs_.script->SaveAllowed()) return 0;
  CBuffer* display = needs_.presenter.Display();
  if (!display) return 0;
  CBuffer capture;
  if (Create(capture, BufferStorage::kHeap, save::kThumbnailWidth, save::kThumbnailHeight,
             &MmxSwitch) != kBufferOk) {
    needs_.box.Show(needs_.owner(), kMsgCaptureSurfaceFailed, kCaptionMessage, platform::kMbOk);
    return 0;
  }
  // 1280 x 720 to 560 x 315 divides by no whole number: nearest neighbour.
  StretchBlit(capture, 0, 0, save::kThumbnailWidth, save::kThumbnailHeight, *display, 0, 0,
              kScreenWidth, kScreenHeight, false);
  // Rows are copied one at a time through Row(y), so the packed four-byte pixels do not depend on
  // the buffer's row layout. The capture is released before the file is written.
  std::vector<uint8_t> pixels(static_cast<size_t>(save::kThumbnailWidth) * save::kThumbnailHeight *
                              4);
  for (int y = 0; y < save::kThumbnailHeight; ++y)
    std::copy_n(capture.Row(y), save::kThumbnailWidth * 4,
                &pixels[static_cast<size_t>(y) * save::kThumbnailWidth * 4]);
  Release(capture);
  return WriteSaveFile(save::kQuickSlot, pixels.data(), save::kThumbnailWidth,
                       save::kThumbnailHeight);
}

// The memo and comment are moved out of the summary, which is not used again.
ISaveScreenHost::Slot SavedGamesServiceImpl::ReadSlot(int slot) {
  save::SlotSummary summary = needs_.persistence.ReadSlotSummary(slot);
  return {summary.exists, summary.writeTime, std::move(summary.memo), std::move(summary.comment)};
}

// The persistence layer's "no slot" value becomes the screens' kNoItem, and any other slot passes
// through unchanged.
int SavedGamesServiceImpl::MostRecentSlot() {
  const int slot = needs_.persistence.MostRecentSlot();
  return slot == save::kNoRecentSlot ? kNoItem : slot;
}

bool SavedGamesServiceImpl::ReadThumbnail(int slot, std::vector<uint8_t>& pixels) {
  return needs_.persistence.ReadThumbnail(slot, pixels);
}

std::string SavedGamesServiceImpl::CurrentMemo() {
  return needs_.script->WindowMemo();
}

void SavedGamesServiceImpl::SetSaveComment(std::string sjisComment) {
  needs_.persistence.SetSaveComment(std::move(sjisComment));
}

bool SavedGamesServiceImpl::SaveAllowed() {
  return needs_.script->SaveAllowed();
}

bool SavedGamesServiceImpl::LoadAllowed() {
  return needs_.script->LoadAllowed();
}

// Both flags are set together, and neither can be cleared through this call.
void SavedGamesServiceImpl::AllowSaveAndLoad() {
  needs_.script->SetSaveAllowed(true);
  needs_.script->SetLoadAllowed(true);
}

bool SavedGamesServiceImpl::GlobalExists(std::string_view name) {
  return needs_.script->GlobalExists(name);
}

std::optional<int32_t> SavedGamesServiceImpl::GlobalInt(std::string_view name) {
  return needs_.script->GlobalInt(name);
}

void SavedGamesServiceImpl::SetRegInt(int32_t value) {
  needs_.script->SetRegInt(value);
}

// The root variable "bgm" is read as follows. A string node returns its text. An integer node
// returns its decimal digits only above 1, so 5 gives "5" while 0 or 1 give "". A missing variable
// or any other tag also gives an empty string.
std::string SavedGamesServiceImpl::MusicVariable() {
  const script::ScriptNode* bgm = needs_.script->RootVariable("bgm");
  if (!bgm) return {};
  if (bgm->tag == '$') return std::string(script::NodeString(*bgm));
  if (bgm->tag == '%' && script::NodeInt(*bgm) > 1) return std::to_string(script::NodeInt(*bgm));
  return {};
}

// Always asks first, and is gated by the script's load flag before any file is read.
int SavedGamesServiceImpl::QuickLoad() {
  if (!needs_.script->LoadAllowed()) return 0;
  return ReadSaveFile(save::kQuickSlot, 1);
}

}  // namespace shiori
