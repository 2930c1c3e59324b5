/*
 * Builds a PO template from the game's scripts. Each text is keyed by its context and readable
 * form; a repeated key joins the earlier entry, adding its script reference and any new note on
 * the room its window offers. RunTextExtract parses GAMEDIR and -o, collects the scripts, builds
 * and writes the entries, then prints how many texts and places were written.
 */
#include "tools/text_extract.h"

#include <unordered_map>
#include <utility>

#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

constexpr char kExtractUsage[] = "usage: shiori-tool text extract GAMEDIR -o GAME.pot";

// What a translator must know of the room a text has.
std::string RoomComment(const GameText& t) {
  // Captions carry no window size, so they get a fixed note.
  if (t.kind == TextKind::kCaption) return "The caption of a scene button.";
  // With no known window size there is nothing to say, and the caller skips an empty note.
  if (t.linesPerPage <= 0 || t.charsPerLine <= 0) return std::string();
  std::string comment = (t.kind == TextKind::kChoice ? "A choice in window " : "Window ") +
                        std::to_string(t.window) + ": " + std::to_string(t.charsPerLine) +
                        " characters a line";
  if (t.kind == TextKind::kLine) {
    comment += ", " + std::to_string(t.linesPerPage) + " lines a page";
    // The speaker note needs both a speaker and a second line on the page, e.g. "Window 2: 30
    // characters a line, 4 lines a page (the first holds the speaker's name)."
    if (!t.speaker.empty() && t.linesPerPage > 1)
      comment += " (the first holds the speaker's name)";
  }
  return comment + ".";
}

}  // namespace

std::vector<PoEntry> TemplateEntries(const std::vector<GameScript>& scripts) {
  std::vector<PoEntry> entries;
  // By context, a byte no text has, and text.
  std::unordered_map<std::string, size_t> seen;
  for (const GameScript& s : scripts) {
    for (const GameText& t : s.texts) {
      std::string id = ReadableText(t.sjis);
      std::string context = TextContext(t);
      // try_emplace inserts only a new key, recording the index the entry is about to take; for a
      // repeat, `it` gives the earlier entry's index. The 0x01 separator keeps context "a" with
      // text "bc" apart from "ab" with "c".
      auto [it, added] = seen.try_emplace(context + '\x01' + id, entries.size());
      if (added) {
        PoEntry& e = entries.emplace_back();
        e.context = std::move(context);
        e.id = std::move(id);
      }
      PoEntry& e = entries[it->second];
      // Only a repeat of the last reference is dropped, so the several choices of one block list
      // their line once; a repeat that is not adjacent is kept.
      if (e.references.empty() || e.references.back() != std::make_pair(s.where, size_t{t.line}))
        e.references.emplace_back(s.where, t.line);
      const std::string room = RoomComment(t);
      // find is a substring test, so a note already contained in the comment, even inside a longer
      // one, is not added again; distinct notes are joined by newlines.
      if (!room.empty() && e.comment.find(room) == std::string::npos)
        e.comment += (e.comment.empty() ? "" : "\n") + room;
    }
  }
  return entries;
}

int RunTextExtract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string game, output;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (game.empty() && !args[i].starts_with("-")) {
      game = args[i];
    } else {
      return Fail(err, kExitUsage, kExtractUsage);
    }
  }
  if (game.empty() || output.empty()) return Fail(err, kExitUsage, kExtractUsage);
  const std::vector<GameScript> scripts = CollectGameText(game);
  if (scripts.empty()) return Fail(err, kExitBadData, game + ": no scripts found");
  const std::vector<PoEntry> entries = TemplateEntries(scripts);
  std::string error;
  if (!WritePoTemplate(output, entries, error)) return Fail(err, kExitBadData, error);
  size_t places = 0;
  // Places are the references summed over all entries, so one text used in three lines counts as 1
  // text and 3 places.
  for (const PoEntry& e : entries) places += e.references.size();
  out << entries.size() << " texts (" << places << " places) from " << scripts.size()
      << " scripts written to " << output << '\n';
  return kExitOk;
}

}  // namespace shiori::tool
