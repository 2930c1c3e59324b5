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
  if (!save::WriteSlotFiles(Folder(), slot, image, thumbnail)) {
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

}  // namespace shiori
