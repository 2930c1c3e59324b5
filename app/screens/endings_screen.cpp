// The endings list's launch, and the endings' names from the game: the
// file "endings.txt" beside the scripts, one character's name a line
// (Shift-JIS, as the scripts), for endings 1 to 5.
#include "app/screens/screens_service_impl.h"
#include "app/sound/sound_service.h"
#include "common/menu_ids.h"
#include "res/resource_lookup.h"

namespace shiori {
namespace {

constexpr int kEndingsFontHeight = 18;
// A name longer than this is not a name.
constexpr size_t kEndingNameMax = 64;

}  // namespace

void ScreensServiceImpl::RunEndingsList() {
  modeActive_ = true;
  needs_.setMenuItem(kMenuBackToTitle, false);
  CEndMode& screen = endMode_;
  RunMode(screen, {[&] { return screen.Prepare(needs_.shouldFail("screen.buffers")); },
                   [&] {
                     // A voice the page's opening left playing ends with it.
                     needs_.sound().StopVoice();
                     screen.Finish();
                   },
                   kEndingsFontHeight});
  modeActive_ = false;
  needs_.setMenuItem(kMenuBackToTitle, !needs_.backlogShown());
}

std::array<std::string, 5> ScreensServiceImpl::EndingNames() {
  std::array<std::string, 5> names;
  const std::vector<uint8_t> file = needs_.resources.ReadScriptData("endings.txt");
  size_t row = 0, at = 0;
  while (at < file.size() && row < names.size()) {
    size_t end = at;
    while (end < file.size() && file[end] != '\n') ++end;
    size_t stop = end;
    if (stop > at && file[stop - 1] == '\r') --stop;
    if (stop - at <= kEndingNameMax)
      names[row].assign(reinterpret_cast<const char*>(file.data()) + at, stop - at);
    ++row;
    at = end + 1;
  }
  return names;
}

}  // namespace shiori
