// `shiori-tool text extract GAMEDIR -o GAME.pot`: the game's text as a PO
// template for translators.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/game_text.h"
#include "tools/po_file.h"

namespace shiori::tool {

// The template's messages: one per distinct text (context and text), in the
// order first met, each with every place it is used.
std::vector<PoEntry> TemplateEntries(const std::vector<GameScript>& scripts);

// `args`: GAMEDIR -o OUT.
int RunTextExtract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shiori::tool
