// The seams where the engine core reaches a subsystem that is not built yet.
// Each does what the finished engine does when the subsystem has nothing to
// say (no screen, no answer), and says so: a line on the trace channel and
// a count, so a run never passes one silently. A subsystem that lands takes
// its seam off the list (and the test that lists them).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace shiori {

class CVomBase;
class TraceLog;

enum class Seam {
  kMovieScreenSetUp,
  kMovieDevice,
  kMessageWindowStep,
  kCount
};

std::string_view SeamName(Seam seam);

// Traces "not built yet: <what>" and counts it.
void NotBuiltYet(TraceLog& trace, uint64_t& count, std::string_view what);
inline void NotBuiltYet(TraceLog& trace, uint64_t& count, Seam seam) {
  NotBuiltYet(trace, count, SeamName(seam));
}
// The same on the engine core's trace and count.
void NotBuiltYet(CVomBase& vom, std::string_view what);
inline void NotBuiltYet(CVomBase& vom, Seam seam) {
  NotBuiltYet(vom, SeamName(seam));
}

}  // namespace shiori
