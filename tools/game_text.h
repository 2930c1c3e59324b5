// The text a player reads in a game, found the way the engine finds it: each
// script built by the engine's own loader, its text lines as the loader
// assembles them, the choices of its choice blocks and the captions of its
// scene buttons, in the order the script holds them. Each text knows the
// physical lines it was written on (so that a translation can be put in
// their place without moving any other line) and the window it is typed in.
// `shiori-tool text extract` and `text insert` are built on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "res/resource_lookup.h"

namespace shiori::tool {

enum class TextKind { kLine, kChoice, kCaption };

struct GameText {
  TextKind kind = TextKind::kLine;
  // The physical lines the logical line holding the text was written on
  // (from 1; `line` is the one `script check` names). `rewritable` when the
  // logical line fills them whole, so that they can be written anew.
  uint32_t line = 0;
  uint32_t lastLine = 0;
  bool rewritable = false;
  size_t choice = 0;     // which choice of its block (kChoice)
  std::string speaker;   // a text line's [name], Shift-JIS, without brackets
  std::string sjis;      // the text as the engine stores it (after the speaker)
  int window = -1;       // the window a text line or choice is shown in; -1 unknown
  int linesPerPage = 0;  // that window's text area; 0 when not known
  int charsPerLine = 0;
};

struct GameScript {
  std::string stem;   // UTF-8
  std::string where;  // txt/NAME.TXT, SCR/NAME.scr or SCR.AOS/NAME.SCR
  ScriptFile::Source source = ScriptFile::Source::kNone;
  std::vector<uint8_t> text;  // as read (unpacked)
  // The text mode the script is loaded in (mode(N) before the jump to it):
  // 2 keeps each physical text line a text of its own; -1 when the scripts
  // load it in more than one.
  int textMode = 0;
  std::vector<GameText> texts;
};

// The PO context of a text: its speaker's name (UTF-8) for a text line that
// names one, else empty.
std::string TextContext(const GameText& text);

// Every script of the game in `gameDir` that reads whole, in the order of
// their names' small-letter forms.
std::vector<GameScript> CollectGameText(const std::string& gameDir);

// The form translators see (UTF-8): "\n" escapes as line breaks, the other
// escapes as the script writes them with a backslash ("\p", "\c001").
std::string ReadableText(std::string_view sjis);

// A translation back into the engine's bytes for a text of `kind`: ASCII in
// its full-width forms (the windows type two-byte characters only), line
// breaks as "\n", and in text lines the escapes "\n \p \f \i \0-\9" and
// "\cNAME", "\sNAME" (or "\c{NAME}" when letters follow) kept. False when a
// character has no two-byte Shift-JIS form; `bad` then lists them (UTF-8).
bool EngineText(std::string_view utf8, TextKind kind, std::string& sjis, std::string& bad);

}  // namespace shiori::tool
