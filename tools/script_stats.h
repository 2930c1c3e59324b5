// `shiori-tool script lint GAMEDIR [NAME...] --stats`: a summary of a game's
// text — characters and text lines per speaker, choice blocks, voiced lines
// and the voices the game cannot find, and how long reading it takes in
// auto mode at the default settings.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace shiori::tool {

struct SpeakerStats {
  bool narration = false;  // the text lines without a [name]
  std::string name;        // UTF-8
  uint64_t lines = 0;
  uint64_t characters = 0;  // double-byte characters shown, escapes not counted
};

// A voice named by the scripts that neither cv/ nor CV.AOS holds.
struct MissingVoice {
  std::string name;   // UTF-8, the name the engine asks for (cv prefix included)
  std::string where;  // where it is first used: FILE:LINE
  uint64_t uses = 0;
};

struct ScriptStats {
  uint64_t scripts = 0;  // the scripts read (named ones that exist)
  uint64_t textLines = 0;
  uint64_t characters = 0;
  std::vector<SpeakerStats> speakers;  // most characters first, then by name
  uint64_t choiceBlocks = 0;
  uint64_t choices = 0;
  uint64_t voicedTextLines = 0;  // text lines with a \c escape
  uint64_t cvonLines = 0;
  // Voices whose name is not known before the game runs: a \c escape after
  // a cv() whose argument is not a string literal, or cvon of a variable.
  uint64_t voicesUnchecked = 0;
  std::vector<MissingVoice> missingVoices;  // in the order first used
  uint64_t readingMs = 0;
};

// Reads the scripts `stemsUtf8` of the game in `gameDir` with the engine's
// loader; missing or damaged ones are passed over (lint reports them).
ScriptStats CollectScriptStats(const std::string& gameDir,
                               const std::vector<std::string>& stemsUtf8);

// The summary as text lines, or as one JSON object on one line.
void PrintScriptStats(const ScriptStats& stats, bool json, std::ostream& out);

}  // namespace shiori::tool
