// The galleries' list files as `script lint` checks them: every record names
// a picture the gallery shows, and a picture the game does not have is a
// thumbnail that cannot open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "res/resource_lookup.h"

namespace shiori::tool {

struct GalleryFinding {
  std::string where;  // the list file inside the game folder: txt/cglist00.dat, SCR.AOS/...
  bool error;
  std::string message;  // UTF-8
};

// Every list the game has (cglist00.dat-cglist09.dat, then hmlist00.dat-
// hmlist09.dat, found as the engine finds them: loose in txt/ or SCR/, else
// in SCR.AOS), in that order: one warning for each record whose picture,
// NAME.bmp or else NAME.abm as a loose grp/ file or a GRP.AOS member, is
// missing, and an error for a list that does not read.
std::vector<GalleryFinding> LintGalleryLists(ResourceLookup& lookup);

}  // namespace shiori::tool
