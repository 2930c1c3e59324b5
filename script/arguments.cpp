/*
 * Turns a command's parenthesised argument text into the ten typed slots of ArgumentSlots, moving
 * the cursor item by item. SlotFiller hands out slots in order and keeps counting past the tenth,
 * so the overflow is reported once at the end. Variables and constants are looked up in the two
 * ScriptLists passed in, and each name not found produces a debug message through the reporter.
 */
#include "script/arguments.h"

#include <algorithm>
#include <string>

#include "script/lexer.h"
#include "script/script_messages.h"

namespace shiori::script {
namespace {

class SlotFiller {
 public:
  explicit SlotFiller(ArgumentSlots& slots) : slots_(slots) {}

  // Every value-carrying item takes the next slot; values after the tenth
  // are read and dropped.
  void Fill(int32_t type, const void* bytes, size_t size) {
    // Values beyond the tenth are counted but not stored.
    if (count_ < kArgumentSlots) {
      // For example, a 300-byte string keeps its first 255 bytes.
      size = std::min(size, kArgumentSlotBytes - 1);  // the slot's last byte stays 0
      // With no bytes, only the type is written, and the slot keeps the zeros ParseArguments
      // cleared into it. An empty string therefore reads as "".
      if (bytes != nullptr && size > 0) std::memcpy(slots_.value[count_].data(), bytes, size);
      slots_.type[count_] = type;
    }
    ++count_;
  }
  void FillString(std::string_view text) { Fill(kArgString, text.data(), text.size()); }
  void FillInt(int32_t v) { Fill(kArgInt, &v, 4); }
  void FillFloat(float v) { Fill(kArgFloat, &v, 4); }

  int count() const { return count_; }

 private:
  ArgumentSlots& slots_;
  int count_ = 0;
};

void SkipToEnd(const char*& cursor) {
  // This puts the cursor on the terminating NUL, which abandons the rest of the line.
  cursor += std::strlen(cursor);
}

void FillFromVariable(SlotFiller& filler, char sign, const ScriptNode* node) {
  // A missing variable or a container still takes a slot, typed by its sign, so the later
  // arguments keep their positions.
  if (node == nullptr ||
      (node->tag != kTagFloat && node->tag != kTagInt && node->tag != kTagString)) {
    filler.Fill(sign, nullptr, 0);  // a container leaves the slot as it was
  } else if (sign == kTagString && node->tag == kTagString) {
    filler.FillString(NodeString(*node));
  } else {
    // The bytes of the value as the sign reads them: a string read with `%`
    // gives its first four bytes, a number read with `$` its four bytes.
    filler.Fill(sign, node->value, 4);
  }
}

}  // namespace

void ParseArguments(const char*& cursor, ArgumentSlots& slots, const ScriptList& variables,
                    const ScriptList& constants, ScriptReporter& reporter) {
  // Clearing first means a call without a list leaves Count() at 0.
  slots.Clear();
  // The cursor is not moved when there is no list.
  if (*cursor != '(') return;
  ++cursor;
  SlotFiller filler(slots);
  for (;;) {
    SkipBlanks(cursor);
    char c = *cursor;
    // A line ending before ')' ends the list without a message.
    if (c == ')' || c == '\0') break;
    // Commas only advance the cursor, so "(1,,2)" fills two slots.
    if (c == ',') {
      ++cursor;
    } else if (c == '!' || c == '$' || c == '%') {
      ++cursor;
      NameText name = ReadName(cursor, reporter);
      const ScriptNode* node = FindNode(variables, name.view());
      if (node == nullptr) {
        reporter.Show(FormatSjis(kMsgArgumentUndeclared, {std::string(1, c), name.view()}),
                      kCaptionDebug);
      }
      FillFromVariable(filler, c, node);
    } else if (c == '"' || c == '\'') {
      // The opening quote is consumed here; ReadString reads the rest.
      ++cursor;
      filler.FillString(ReadString(cursor, reporter).view());
    } else if (IsDigit(c) || c == '-' || c == '~') {
      NumberText text = ReadNumber(cursor, reporter);
      if (IsFloatText(text.view())) {
        filler.FillFloat(FloatValue(text.view()));
      } else {
        filler.FillInt(NumberValue(text.view()));
      }
    } else {
      NameText name = ReadName(cursor, reporter);
      // An empty name is not looked up and takes the undefined-constant path.
      const ScriptNode* node = name.size > 0 ? FindNode(constants, name.view()) : nullptr;
      if (node == nullptr) {
        reporter.Show(FormatSjis(kMsgConstantUndefined, {name.view()}), kCaptionDebug);
        // The slots filled so far stay, and the command sees nothing more of the line.
        SkipToEnd(cursor);
        break;
      }
      if (node->tag == kTagInt) {
        filler.FillInt(NodeInt(*node));
      } else if (node->tag == kTagFloat) {
        filler.FillFloat(NodeFloat(*node));
      } else if (node->tag == kTagString) {
        filler.FillString(NodeString(*node));
      } else {
        reporter.Show(FormatSjis(kMsgConstantBadValue, {name.view()}), kCaptionDebug);
        SkipToEnd(cursor);
        break;
      }
    }
  }
  if (*cursor == ')') ++cursor;
  // For example, twelve values keep ten, with one message, and the rest of the line is skipped.
  if (filler.count() > kArgumentSlots) {
    reporter.Show(kMsgTooManyArguments, kCaptionDebug);
    SkipToEnd(cursor);
  }
}

// Several names share a value, such as TRANS and MEMBER, both 3.
void InitialiseConstants(ScriptList& constants) {
  struct Constant {
    const char* name;
    int32_t value;
  };
  static constexpr Constant kConstants[] = {
      {"ALL", -1},     {"NUM", 0},        {"SIZE", 1},      {"POS", 2},     {"TRANS", 3},
      {"MEMBER", 3},   {"SYS", 4},        {"TXT", 4},       {"MAX", 4},     {"ADD", 5},
      {"CEL", 5},      {"DIR", 5},        {"PNT", 6},       {"FRM", 6},     {"COLOR", 6},
      {"FP", 7},       {"VALUE", 7},      {"PP", 8},        {"PER", 8},     {"BTN", 9},
      {"MOD", 10},     {"BL_BCK", 0},     {"BL_FWD", 1},    {"BL_TOP", 2},  {"BL_BTM", 3},
      {"BL_EXT", 4},   {"OL_CUTIN", 0},   {"OL_RGB", 1},    {"OL_MASK", 2}, {"OL_BL", 10},
      {"OL_BR", 11},   {"OL_BT", 12},     {"OL_BB", 13},    {"OL_WL", 15},  {"OL_WR", 16},
      {"OL_WT", 17},   {"OL_WB", 18},     {"EF_L2R", 1},    {"EF_R2L", 2},  {"EF_T2B", 3},
      {"EF_B2T", 4},   {"EF_SLR", 11},    {"EF_STB", 12},   {"EF_RLR", 16}, {"EF_RRL", 17},
      {"LEFT", 65520}, {"CENTER", 65521}, {"RIGHT", 65522}, {"NON", 65523},
  };
  // Emptying the list first keeps repeated calls from appending the names twice.
  FreeList(constants);
  for (const Constant& c : kConstants) AppendInt(constants, c.name, c.value);
}

}  // namespace shiori::script
