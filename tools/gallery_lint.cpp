/*
 * Finds every cglistNN.dat and hmlistNN.dat the game has and checks that each record's picture
 * exists. GalleryListWhere searches in the engine's order, loose in txt, then loose in SCR, then
 * SCR.AOS, and returns the location text used in findings. The list is then read through
 * ResourceLookup and parsed, and each record's name is tried as a .bmp and then as an .abm.
 */
#include "tools/gallery_lint.h"

#include <cstdio>

#include "res/gallery_list.h"
#include "res/loose_files.h"
#include "tools/script_files.h"

namespace shiori::tool {
namespace {

// Where the engine's search for a script data file ends, as lint names it;
// empty when the game has no such file.
std::string GalleryListWhere(ResourceLookup& lookup, const std::string& name) {
  // Loose paths are built with a backslash for FindLooseFile, while the reported location uses a
  // slash.
  for (const char* folder : {"txt", "SCR"}) {
    if (FindLooseFile(lookup.gameDir(), std::string(folder) + "\\" + name))
      return std::string(folder) + "/" + name;
  }
  // Following the >= 0 test, a negative size means the archive has no such member.
  if (lookup.archive(ArcKind::kScr).SizeOf(name) >= 0) return "SCR.AOS/" + name;
  return {};
}

bool GalleryPictureExists(ResourceLookup& lookup, const std::string& fileName) {
  return FindLooseFile(lookup.gameDir(), "grp\\" + fileName) ||
         lookup.archive(ArcKind::kGrp).SizeOf(fileName) >= 0;
}

}  // namespace

std::vector<GalleryFinding> LintGalleryLists(ResourceLookup& lookup) {
  std::vector<GalleryFinding> findings;
  for (const char* prefix : {"cglist", "hmlist"}) {
    for (int n = 0; n < 10; ++n) {
      char name[16];
      // %02d gives two digits, so n from 0 to 9 yields cglist00.dat to cglist09.dat.
      std::snprintf(name, sizeof name, "%s%02d.dat", prefix, n);
      const std::string where = GalleryListWhere(lookup, name);
      if (where.empty()) continue;
      GalleryList list;
      std::string why;
      // The record loop below runs only for a list that parses; one that does not is reported as
      // an error and its records are not checked.
      if (!ParseGalleryList(lookup.ReadScriptData(name), list, &why)) {
        findings.push_back({where, true, "not a gallery list the engine can read: " + why});
        continue;
      }
      for (size_t i = 0; i < list.records.size(); ++i) {
        const std::string& stem = list.records[i].name;
        // The record is passed when either extension is found, loose or in GRP.AOS.
        if (GalleryPictureExists(lookup, stem + ".bmp") ||
            GalleryPictureExists(lookup, stem + ".abm"))
          continue;
        findings.push_back({where, false,
                            "record " + std::to_string(i) + ": picture " + QuotedUtf8(stem) +
                                " not found (" + Utf8(stem) + ".bmp or .abm in grp/ or GRP.AOS)"});
      }
    }
  }
  return findings;
}

}  // namespace shiori::tool
