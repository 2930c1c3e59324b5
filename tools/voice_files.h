// The voices a game has, found as the engine finds them: cv/NAME.ogg or
// cv/NAME.wav (folder and file in any letter case), then the same names in
// CV.AOS. For the tools that check every voice a game's scripts name.
#pragma once

#include <map>
#include <set>
#include <string>

#include "res/resource_lookup.h"

namespace shiori::tool {

// Opens the game's archives, CV.AOS among them (the engine opens it from
// the disc or the game folder; the tools read the game folder).
void OpenArchivesWithVoices(ResourceLookup& lookup);

class VoiceFiles {
 public:
  explicit VoiceFiles(ResourceLookup& lookup) : lookup_(lookup) {}
  // `sjisName`: the voice's name with the cv() prefix in front.
  bool Exists(const std::string& sjisName);

 private:
  void ListFolder();

  ResourceLookup& lookup_;
  std::map<std::string, bool> found_;
  // The engine searches the folder for each voice it plays; here the folder
  // is listed once, as a game names thousands of voices.
  bool listed_ = false;
  std::set<std::string> files_;  // the files of cv/, Shift-JIS, letters made small
};

}  // namespace shiori::tool
