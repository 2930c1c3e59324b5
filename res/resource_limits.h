// How much memory one resource may take. Game data states its own sizes
// (a packed file's unpacked length, a member's size); these caps keep a
// damaged or hostile file from asking for more than any real game needs.
#pragma once

#include <cstddef>

namespace shiori {

// The largest unpacked `.cmp` image or `.scr` script, and the largest file or
// member read whole. The work areas of the original game held 225 MiB
// (0xE100800 bytes) each; 256 MiB accepts all it could hold, and memory is
// taken per resource as needed rather than reserved up front.
inline constexpr size_t kMaxResourceBytes = size_t{256} << 20;

}  // namespace shiori
