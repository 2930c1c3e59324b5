/*
 * Gives each seam its name and records each pass through one: the caller's counter goes up by one
 * and the trace gets a "not built yet" line naming what was skipped.
 */
#include "app/not_built_yet.h"

#include <string>

#include "app/vom_base.h"

namespace shiori {

std::string_view SeamName(Seam seam) {
  static constexpr std::array<std::string_view, static_cast<size_t>(Seam::kCount)> kNames = {
      "movie screen set-up",
      "movie device",
      "message window step",
  };
  return kNames[static_cast<size_t>(seam)];
}

void NotBuiltYet(TraceLog& trace, uint64_t& count, std::string_view what) {
  ++count;
  trace.Add("not built yet", std::string(what));
}

// Uses the engine core's own trace and the notBuiltYet counter of its frame counts.
void NotBuiltYet(CVomBase& vom, std::string_view what) {
  NotBuiltYet(vom.Trace(), vom.FrameCounts().notBuiltYet, what);
}

}  // namespace shiori
