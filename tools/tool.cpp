/*
 * Dispatches shiori-tool's commands. The first argument picks a command group and the remaining
 * arguments go to that group's runner, whose return value becomes the exit status. The help text
 * lists each group's subcommands with their arguments and states the meaning of the exit statuses.
 * A new group therefore needs both a branch in RunTool and lines in the help text.
 */
#include "tools/tool.h"

#include "tools/aos_commands.h"
#include "tools/dat_commands.h"
#include "tools/gallery_commands.h"
#include "tools/huff_commands.h"
#include "tools/image_commands.h"
#include "tools/save_commands.h"
#include "tools/script_commands.h"
#include "tools/sjis_commands.h"
#include "tools/text_commands.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

// Printed whole for help, --help and -h. Each description starts after 35 characters, and
// continuation lines are indented by the same 35 spaces; a command form longer than that is
// followed by two spaces instead. Groups are headed by a line ending in a colon. Adjacent literals
// join into one string, so a break between literals, as in the script lines entry, does not change
// the output.
constexpr char kHelp[] =
    "usage: shiori-tool COMMAND ...\n"
    "\n"
    "Archives (.AOS):\n"
    "  aos list ARCHIVE                 one line per member: name, size, offset (tab-separated;\n"
    "                                   the offset is counted from the archive's data base)\n"
    "  aos extract ARCHIVE DIR [MEMBER...]  write members (all when none named) into DIR\n"
    "  aos cat ARCHIVE MEMBER           write one member to standard output\n"
    "  aos pack OUT.AOS INPUT...        pack files, and the files directly inside folders;\n"
    "                                   member names are the file names (31 bytes of Shift-JIS)\n"
    "Packed files (.cmp images, .scr scripts):\n"
    "  huff encode IN OUT               pack IN\n"
    "  huff decode IN OUT               unpack IN\n"
    "Pictures (.bmp, .abm, .msk; .cmp is unpacked first):\n"
    "  image info FILE                  body type, size, frames, groups and sequences\n"
    "  image to-png FILE OUT.png [--frame K | --sheet]  the 32-bit picture (masks as grey)\n"
    "  image from-png IN.png OUT --type 32|248|24|8 [--cmp]  248 and 8 get a 256-colour palette\n"
    "  image anim OUT --type 1|2|3 --frames A.png B.png ... [--seq MODE:F,F,...]...\n"
    "             [--group FIRST:X,Y,W,H]... [--cmp]  an animation (MODE 2 plays once; type 2:\n"
    "                                   frames from FIRST on form a group over that rectangle)\n"
    "  image compare A.png B.png [--tolerance N] [--diff OUT.png]  exit 0 when the colours match\n"
    "                                   (within N), 1 when not, saying how many pixels differ\n"
    "Scripts (NAME is the stem: START for txt/START.TXT, SCR/START.scr or SCR.AOS START.SCR):\n"
    "  script lines GAMEDIR NAME        the numbered lines the interpreter sees (number TAB "
    "text),\n"
    "                                   then label TAB name TAB line and macro TAB name TAB lines\n"
    "  script check GAMEDIR [NAME...]   every preprocessing message of the scripts (all when none\n"
    "                                   named) as FILE:LINE: [caption] text; exit 1 when any\n"
    "  script lint GAMEDIR [NAME...] [--json] [--stats]  static checks of the scripts (all\n"
    "                                   when none named), one finding a line, sorted, as\n"
    "                                   FILE:LINE: error|warning: message (LINE is the text's\n"
    "                                   own line; 0 for the whole file). Errors: jumps to\n"
    "                                   labels, sections or scripts that do not exist; blocks\n"
    "                                   not closed or closed by the wrong keyword; unknown\n"
    "                                   commands, macros, keywords and constants; arguments of\n"
    "                                   the wrong type; strings not closed; comparisons and\n"
    "                                   assignments the engine reads otherwise than written;\n"
    "                                   containers misused; UTF-8 scripts and characters\n"
    "                                   Shift-JIS lacks. Warnings: pictures, sounds and voices\n"
    "                                   named by literals and not in the game, values missing\n"
    "                                   or too many, variables not declared or of another\n"
    "                                   type, text longer than its window; linting the whole\n"
    "                                   game, the galleries' lists (cglistNN.dat, hmlistNN.dat):\n"
    "                                   a record whose picture (NAME.bmp or .abm) is missing,\n"
    "                                   as LIST:0: warning: record N: ... Exit 1 on an error\n"
    "                                   --json: one {\"file\",\"line\",\"severity\",\"message\"}\n"
    "                                   object a line\n"
    "                                   --stats: then a summary of the text (speakers, choices,\n"
    "                                   voices not found, auto-mode reading time)\n"
    "  script pack IN.TXT OUT.scr       compress a plain script\n"
    "  script unpack IN.scr OUT.TXT     decompress a packed script\n"
    "Text encodings (script sources kept in UTF-8):\n"
    "  sjis encode IN OUT               UTF-8 to Shift-JIS (code page 932)\n"
    "  sjis decode IN OUT               Shift-JIS to UTF-8\n"
    "Text (the engine's renderer; TEXT in UTF-8, @1 and @0 are the heart symbols):\n"
    "  text render [--face NAME] [--size N] [--colour RRGGBB] TEXT OUT.png  TEXT on black,\n"
    "                                   as wide as its advances and as high as the size\n"
    "  text fonts                       the faces the configuration offers, TAB the file\n"
    "Translations (PO files, UTF-8):\n"
    "  text extract GAMEDIR -o GAME.pot every text the player reads, in reading order, with\n"
    "                                   its script line, speaker and window size\n"
    "  text insert GAMEDIR --po GAME.xx.po --out NEWDIR [--wrap-words]  the scripts with the\n"
    "                                   translated texts in place (every line number kept),\n"
    "                                   texts too long for their window reported; refused\n"
    "                                   whole when a translation has no Shift-JIS form;\n"
    "                                   --wrap-words also writes setup.ini with word wrapping\n"
    "Player files (system.dat, global.dat, readal.dat; the kind is taken from the name):\n"
    "  dat show FILE                    print the settings, globals or read marks (UTF-8)\n"
    "  dat check FILE                   check the file as the engine does at start\n"
    "  dat settings OUT [NAME=VALUE...] a system.dat of the defaults with the named settings\n"
    "                                   changed (the names dat show prints)\n"
    "Gallery lists (cglist00.dat-cglist09.dat, hmlist00.dat-hmlist09.dat):\n"
    "  gallery show FILE                one record a line (index, name, group, scene; extra and\n"
    "                                   flag when not 0), the counts, each group's records\n"
    "  gallery make OUT --from LIST.txt a list from UTF-8 lines NAME GROUP SCENE (# comments);\n"
    "                                   groups numbered 0, 1, 2... in order, a group's records\n"
    "                                   together (group G is thumbnail G%9 of page G/9); names\n"
    "                                   at most 31 bytes of Shift-JIS\n"
    "Saved games (the slot files file00.dat-file99.dat, file101.dat):\n"
    "  save show FILE                   print the saved state section by section (UTF-8)\n"
    "  save check FILE                  check the file as the engine does before a load\n"
    "\n"
    "  help                             this text\n"
    "\n"
    "Exit status: 0 done, 1 bad or refused data, 2 wrong command line.\n";

}  // namespace

// `args` starts at the command word, which must match a group name exactly and with case. The
// runner's return value is passed through unchanged.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // An empty command line is a usage error, reported on the error stream rather than printing the
  // help.
  if (args.empty()) return Fail(err, kExitUsage, "no command (try: shiori-tool help)");
  const std::string& command = args[0];
  // The group runners never see the command word; a subcommand such as "list" arrives as their
  // args[0].
  std::vector<std::string> rest(args.begin() + 1, args.end());
  // Help ignores any further arguments and writes to the output stream, since the text is the
  // requested result.
  if (command == "help" || command == "--help" || command == "-h") {
    out << kHelp;
    return kExitOk;
  }
  // Each group gets its argument tail and the streams it writes to; the order of the tests does
  // not matter, because the names are distinct.
  if (command == "aos") return RunAosCommand(rest, out, err);
  // The huff runner is given only the error stream; per the help, its commands write to a named
  // OUT file.
  if (command == "huff") return RunHuffCommand(rest, err);
  if (command == "image") return RunImageCommand(rest, out, err);
  if (command == "script") return RunScriptCommand(rest, out, err);
  if (command == "dat") return RunDatCommand(rest, out, err);
  if (command == "gallery") return RunGalleryCommand(rest, out, err);
  if (command == "save") return RunSaveCommand(rest, out, err);
  // The sjis runner also gets only the error stream, its commands writing to OUT as the help
  // shows.
  if (command == "sjis") return RunSjisCommand(rest, err);
  // RunTextCommand dispatches further, to render, fonts, extract and insert.
  if (command == "text") return RunTextCommand(rest, out, err);
  // An unknown command is reported with the word as typed and a pointer to help, with the same
  // status as an empty command line.
  return Fail(err, kExitUsage, "unknown command: " + command + " (try: shiori-tool help)");
}

}  // namespace shiori::tool
