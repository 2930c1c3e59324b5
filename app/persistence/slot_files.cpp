// The slot files of saved games.
#include "app/persistence/persistence_service_impl.h"
#include "app/persistence/save_messages.h"
#include "app/trace.h"
#include "common/captions.h"
#include "platform/message_box.h"
#include "save/save_image.h"

namespace shiori {

bool PersistenceServiceImpl::WriteGame(int slot, std::span<const uint8_t> image,
                                       std::span<const uint8_t> thumbnail) {
  // The fault point stands for a save folder that refuses the write (one
  // made read-only by the player, a full disk).
  const bool refused = needs_.shouldFail && needs_.shouldFail("save.write");
  if (refused || !save::WriteSlotFiles(Folder(), slot, image, thumbnail)) {
    needs_.messageBox.Show(needs_.owner(), kMsgSaveFailed, kCaptionConfirm, platform::kMbOk);
    return false;
  }
  needs_.trace.Add("save", std::string("wrote ").append(save::SlotFileName(slot)));
  SaveGlobals();
  SaveReadMarks();
  return true;
}

save::SlotReadStatus PersistenceServiceImpl::ReadGame(int slot, std::vector<uint8_t>& out) {
  return save::ReadSlotFile(Folder(), slot, out);
}

save::SlotSummary PersistenceServiceImpl::ReadSlotSummary(int slot) {
  return save::ReadSlotSummary(Folder(), slot);
}

int PersistenceServiceImpl::MostRecentSlot() {
  return save::FindMostRecentSlot(Folder());
}

bool PersistenceServiceImpl::ReadThumbnail(int slot, std::vector<uint8_t>& pixels) {
  return save::ReadThumbnail(Folder(), slot, save::kThumbnailWidth, save::kThumbnailHeight, pixels);
}

}  // namespace shiori
