// `shiori-tool text insert GAMEDIR --po GAME.xx.po --out NEWDIR
// [--wrap-words]`: the game's scripts with a translation in place of their
// text, every other line as it was and every line where it was, so that read
// marks, saves and jumps keep working.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace shiori::tool {

// The lines a text (Shift-JIS, as the engine stores it after the speaker)
// takes in a window of `linesPerPage` lines of `charsPerLine` characters,
// laid out by the windows' own line breaking: the most any page of it needs.
int LinesNeeded(std::string_view sjis, bool speaker, int linesPerPage, int charsPerLine,
                bool wrapWords);

int RunTextInsert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
