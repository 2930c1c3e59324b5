/*
 * Builds the 256-slot command table at compile time from a sparse list of rows, checking each
 * row's order, range and argument pattern. It then derives from the table the name array that
 * kCommandNames points to. Slots with no row are named "dummy", and the last slot keeps the empty
 * name. CommandAt indexes the table directly, and CommandNumber finds a name through a hash map
 * built on first use.
 */
#include "script/command_table.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace shiori::script {
namespace {

struct Row {
  int number;
  const char* name;
  const char* arguments;
  uint8_t flags;
};

// These are shorthands for the row flags; kFade both ends the run and starts a transition.
constexpr uint8_t kRun = kEndsRun;
constexpr uint8_t kScene = kSetsScenePending;
constexpr uint8_t kFade = kEndsRun | kStartsTransition;
// Both are null and differ only in what they tell the reader; ValidArguments accepts null.
constexpr const char* kOwnText = nullptr;   // the command reads the rest of its line
constexpr const char* kNoEffect = nullptr;  // any values are taken and ignored

// The named commands in number order; every number not listed is "dummy".
constexpr Row kRows[] = {
    {0, "nop", kOwnText, 0},
    {1, "debug", kOwnText, 0},
    {2, "def", kOwnText, 0},
    {3, "var", kOwnText, 0},
    {4, "array", kOwnText, 0},
    {5, "que", kOwnText, 0},
    {6, "stack", kOwnText, 0},
    {7, "pool", kOwnText, 0},
    {8, "enque", kOwnText, 0},
    {9, "deque", kOwnText, 0},
    {10, "push", kOwnText, 0},
    {11, "pop", kOwnText, 0},
    {12, "pick", kOwnText, 0},
    {13, "insp", kOwnText, 0},
    {14, "delp", kOwnText, 0},
    {15, "swap", kOwnText, 0},
    {16, "global", kOwnText, 0},
    {128, "title", "s", 0},
    {129, "memo", "|s", 0},
    {130, "menu", kNoEffect, 0},
    {131, "snap", kNoEffect, 0},
    {132, "mode", "i", 0},
    {133, "set", kNoEffect, 0},
    {134, "layer", kNoEffect, 0},
    {135, "msg", kNoEffect, 0},
    {136, "exit", "", 0},
    {137, "pause", "", kRun},
    {138, "wait", "i", kRun},
    {139, "call", kNoEffect, 0},
    {140, "ret", kNoEffect, 0},
    {141, "backtitle", "", 0},
    {142, "float", "i|a", 0},
    {143, "fnt", "ii|ii", 0},
    {144, "save", kNoEffect, 0},
    {145, "load", kNoEffect, 0},
    {146, "saveenable", "", 0},
    {147, "savedisable", "", 0},
    {148, "loadenable", "", 0},
    {149, "loaddisable", "", 0},
    {150, "skipenable", "", 0},
    {151, "skipdisable", "", 0},
    {152, "max", "i|i*", 0},
    {153, "min", "i|i*", 0},
    {154, "num", "s", 0},
    {155, "str", "n", 0},
    {156, "rand", "i", 0},
    {157, "clrbacklog", "", 0},
    {159, "wbl", "n|annnnn", 0},
    {160, "wnd", "n|naaaaaaa", 0},
    {161, "btn", "n|nnn", 0},
    {162, "spr", "n", 0},
    {163, "ch", "nnn|n", 0},
    {164, "bg", "annn", 0},
    {165, "anm", kNoEffect, 0},
    {166, "ss", kNoEffect, 0},
    {167, "gg", "i|iii", 0},
    {168, "bgm", kNoEffect, 0},
    {169, "env", kNoEffect, 0},
    {170, "se", kNoEffect, 0},
    {171, "cv", "s", 0},
    {176, "bgmon", "a|n", 0},
    {177, "bgmoff", "|nn", 0},
    {178, "envon", "s|n", 0},
    {179, "envoff", "|nn", 0},
    {180, "seon", "s|nn", 0},
    {181, "seoff", "|n", 0},
    {182, "cvon", "s", 0},
    {183, "cvoff", "", 0},
    {184, "avi", "s", 0},
    {185, "movie", "s|nn", 0},
    {192, "cls", "|n", 0},
    {193, "print", kNoEffect, 0},
    {194, "slct", kNoEffect, 0},
    {195, "fill", "nnn", kScene},
    {196, "mono", "n", kScene},
    {197, "ofs", kNoEffect, 0},
    {198, "scroll", kNoEffect, 0},
    {199, "move", kNoEffect, 0},
    {200, "ef", "nn|nnannn", kFade},
    {201, "efex", "nn|nnann", 0},
    {202, "bout", "i", kFade},
    {203, "bin", "i", kFade},
    {204, "wout", "i", kFade},
    {205, "win", "i", kFade},
    {207, "ud", "i|ai", kFade},
    {208, "udwait", kNoEffect, 0},
    {209, "readal", "n", 0},
    {224, "wndon", "|n", kRun},
    {225, "wndoff", "|n", kRun},
    {226, "chon", "nsnn|nn", kScene},
    {227, "choff", "n", kScene},
    {228, "bgon", "s|nn", kScene},
    {229, "bgoff", "", kScene},
    {230, "cgon", "s|nn", kScene},
    {231, "cgoff", "", kScene},
    {232, "ssset", kNoEffect, 0},
    {233, "ssreset", kNoEffect, 0},
    {234, "sson", kNoEffect, 0},
    {235, "ssoff", kNoEffect, 0},
    {236, "anmon", kNoEffect, 0},
    {237, "anmoff", kNoEffect, 0},
    {238, "anmenable", kNoEffect, 0},
    {239, "anmdisable", kNoEffect, 0},
    {240, "anmnum", "nn", 0},
    {241, "btnset", "isii|sii", 0},
    {242, "btnreset", "i", 0},
    {243, "btnon", "n", 0},
    {244, "btnoff", "n", 0},
    {245, "btnenable", "n", 0},
    {246, "btndisable", "", 0},
    {247, "rbtn", "n", 0},
    {248, "ggon", "n|n", 0},
    {249, "ggoff", "n", 0},
    {250, "raster", "n", 0},
    {251, "bmp", "s", 0},
    {252, "fall", "n", 0},
    {253, "filter", "n|ann", 0},
};

// Letters of the argument language, '|' once, '*' only last, at most ten
// slots.
constexpr bool ValidArguments(const char* text) {
  if (text == nullptr) return true;
  int slots = 0;
  bool bar = false;
  for (const char* p = text; *p != '\0'; ++p) {
    const char c = *p;
    if (c == '|') {
      // A second '|' is rejected.
      if (bar) return false;
      bar = true;
    } else if (c == '*') {
      // '*' must be the last character and must follow a letter. "i|i*" passes; "*" and "i|*"
      // fail.
      if (p[1] != '\0' || p == text || p[-1] == '|') return false;
    } else if (c == 'i' || c == 'f' || c == 'n' || c == 's' || c == 'a') {
      ++slots;
    } else {
      return false;
    }
  }
  // Only letters count as slots. "n|naaaaaaa" has 9 and passes.
  return slots <= 10;
}

constexpr std::array<CommandInfo, kCommandSlots> BuildTable() {
  std::array<CommandInfo, kCommandSlots> table{};
  for (CommandInfo& slot : table) slot = {"dummy", kNoEffect, 0};
  // This slot is never given a row, because rows must stay below it.
  table[kCommandSlots - 1] = {"", kNoEffect, 0};
  int last = -1;
  for (const Row& row : kRows) {
    // A row out of order or out of range stops the build here.
    if (row.number <= last || row.number >= kCommandSlots - 1 || !ValidArguments(row.arguments))
      throw "bad command row";
    last = row.number;
    table[row.number] = {row.name, row.arguments, row.flags};
  }
  return table;
}

constexpr std::array<CommandInfo, kCommandSlots> kTable = BuildTable();

constexpr std::array<const char*, kCommandSlots + 1> BuildNames() {
  std::array<const char*, kCommandSlots + 1> names{};
  for (int i = 0; i < kCommandSlots; ++i) names[i] = kTable[i].name;
  // The null ends the array after slot 255's empty name, giving 257 entries.
  names[kCommandSlots] = nullptr;
  return names;
}

constexpr std::array<const char*, kCommandSlots + 1> kNames = BuildNames();

// These pin slots whose numbers other code depends on.
static_assert(std::string_view(kTable[253].name) == "filter");
static_assert(std::string_view(kTable[17].name) == "dummy");

}  // namespace

const CommandInfo& CommandAt(int number) {
  // The number must be 0..255, because it indexes the array without a check.
  return kTable[static_cast<size_t>(number)];
}

int CommandNumber(std::string_view name) {
  // A game's scripts name a command on most of their lines.
  static const std::unordered_map<std::string_view, int> numbers = [] {
    std::unordered_map<std::string_view, int> map;
    // Slot 255 is left out, so the empty name gives -1. emplace keeps the first entry, so "dummy"
    // maps to 17.
    for (int i = 0; i < kCommandSlots - 1; ++i) map.emplace(kTable[i].name, i);
    return map;
  }();
  const auto found = numbers.find(name);
  return found == numbers.end() ? -1 : found->second;
}

// This points at the first of the 257 names built above.
const char* const* const kCommandNames = kNames.data();

}  // namespace shiori::script
