/*
 * Line-level checks for script lint; each appends findings (an error flag and a UTF-8 message) to
 * LineFindings. CheckArguments measures an argument list the caller has already parsed against the
 * command's signature string. CheckStringsClosed looks for unclosed quotes, CheckCondition reads
 * the single comparison after a keyword, and CheckIntegerAssignment reads `%` assignments with the
 * recursive-descent ExpressionCheck. Reading goes through the engine's lexer calls (ReadName,
 * ReadNumber, ReadOperator, ReadString), which advance a cursor and report through the
 * ScriptReporter the caller passes in.
 */
#include "tools/script_line_check.h"

#include <algorithm>

#include "script/arguments.h"
#include "script/evaluate.h"
#include "script/lexer.h"
#include "tools/script_files.h"

namespace shiori::tool {
namespace {

using script::IsDigit;
using script::ReadName;
using script::ReadNumber;
using script::ReadOperator;
using script::ReadString;
using script::ScriptReporter;

// Every letter other than i, f and n, including 's', is named as a string.
const char* TypeName(char letter) {
  switch (letter) {
    case 'i':
      return "an integer";
    case 'f':
      return "a float";
    case 'n':
      return "a number";
    default:
      return "a string";
  }
}

// 'a' accepts anything, and 'n' accepts any type but 's'; other letters need an exact match, so a
// wanted 'i' rejects a given 'f'.
bool Fits(char wanted, char given) {
  return wanted == 'a' || wanted == given || (wanted == 'n' && given != 's');
}

std::string Values(size_t n) {
  return std::to_string(n) + (n == 1 ? " value" : " values");
}

// Parses a signature such as "si|n*": letters before '|' are required, letters after it optional,
// and a trailing '*' lets the last letter repeat. For "si|n*", At(0) is 's', At(2) is 'n', At(7)
// is 'n' and Max is kArgumentSlots; for "si|n", Max is 3 and At(4) is 'a', which accepts anything.
struct Signature {
  std::string required;
  std::string optional;
  bool repeats = false;
  explicit Signature(std::string_view text) {
    const size_t bar = text.find('|');
    required = text.substr(0, bar);
    if (bar != std::string_view::npos) optional = text.substr(bar + 1);
    // The star is stripped from whichever group ends the text: the optional one, or the required
    // one when there is no '|' part.
    std::string& last = optional.empty() ? required : optional;
    if (!last.empty() && last.back() == '*') {
      last.pop_back();
      repeats = true;
    }
  }
  size_t Max() const {
    return repeats ? script::kArgumentSlots : required.size() + optional.size();
  }
  char At(size_t slot) const {
    if (slot < required.size()) return required[slot];
    if (slot - required.size() < optional.size()) return optional[slot - required.size()];
    return repeats ? (optional.empty() ? required.back() : optional.back()) : 'a';
  }
};

// Too many values beyond the slots is an error. Too few is an error only when a missing required
// slot is 's'; with "is" and one value, the missing slot is a string, so nameMissing is true.
// Extra values within the slots are a warning, and the else-if keeps them from being reported
// twice.
void CheckCount(const std::string& name, const script::CommandInfo& info, const ArgumentList& list,
                LineFindings& out) {
  const std::vector<ListedValue>& values = list.values;
  const Signature signature(info.arguments);
  const size_t given = values.size();
  if (given > static_cast<size_t>(script::kArgumentSlots)) {
    out.push_back({true, name + ": " + Values(given) + "; the engine shows a message and drops " +
                             "all after the tenth"});
  }
  if (given < signature.required.size()) {
    const bool nameMissing =
        signature.required.find('s', given) != std::string::npos;  // a name the command needs
    std::string wanted;
    for (size_t i = given; i < signature.required.size(); ++i)
      wanted += std::string(wanted.empty() ? "" : ", ") + TypeName(signature.required[i]);
    out.push_back({nameMissing, name + " takes at least " + Values(signature.required.size()) +
                                    ", not " + std::to_string(given) + " (missing: " + wanted +
                                    "); the engine reads " + (nameMissing ? "an empty name" : "0") +
                                    " in their place"});
  } else if (given > signature.Max() && given <= static_cast<size_t>(script::kArgumentSlots)) {
    out.push_back({false, name + " takes at most " + Values(signature.Max()) + ", not " +
                              std::to_string(given) + "; the engine ignores the rest"});
  }
  // Types are checked only up to the smallest of the given count, Max and the slot count, so
  // surplus values get no type finding.
  const size_t checked = std::min({given, signature.Max(), size_t{script::kArgumentSlots}});
  for (size_t i = 0; i < checked; ++i) {
    const char wanted = signature.At(i);
    if (Fits(wanted, values[i].type)) continue;
    out.push_back({true, name + ": value " + std::to_string(i + 1) + " (" +
                             QuotedUtf8(values[i].written) + ") is " + TypeName(values[i].type) +
                             ", but the command reads " + TypeName(wanted) + " there"});
  }
}

}  // namespace

void CheckArguments(std::string_view command, const script::CommandInfo& info, const char* cursor,
                    const ArgumentList& list, LineFindings& out) {
  // A command with no signature is not checked.
  if (info.arguments == nullptr) return;
  const std::string name(command);
  if (!list.present) {
    // Text after the command without parentheses is an error; a bare command still gets its count
    // checked, so a command that needs values is reported.
    if (*cursor != '\0')
      out.push_back({true, name + ": " + QuotedUtf8(cursor) +
                               " after the command is no argument list (values go in parentheses "
                               "right after the name); the engine reads no values"});
    else
      CheckCount(name, info, list, out);
    return;
  }
  // When reading stopped, counts are skipped because the engine reads no further. Text longer than
  // one character, or starting with a name character, is called an unknown constant.
  if (list.stopped) {
    // An unclosed string is the string check's to report.
    if (!list.unclosedString)
      out.push_back({true, name + ": " +
                               (list.unknown.size() > 1 || script::IsNameChar(list.unknown[0])
                                    ? "unknown constant " + QuotedUtf8(list.unknown)
                                    : "unexpected " + QuotedUtf8(list.unknown)) +
                               " in the argument list; the engine shows a message and reads no "
                               "further"});
    return;
  }
  // A missing ")" is only a warning, and the count is still checked.
  if (!list.closed) out.push_back({false, name + ": the argument list has no closing \")\""});
  CheckCount(name, info, list, out);
}

void CheckStringsClosed(const char* line, LineFindings& out) {
  // A Shift-JIS lead byte moves the scan two bytes, so a trail byte equal to a quote is never
  // taken as one. Only the first unclosed string is reported.
  for (const char* p = line; *p != '\0';) {
    if (*p == '"' || *p == '\'') {
      const char* end = StringLiteralEnd(p + 1);
      if (end == nullptr) {
        out.push_back({true, "the string " + Utf8(p) +
                                 " is not closed by '\"' before the line ends; the engine takes "
                                 "the rest of the line into it"});
        return;
      }
      p = end;
    } else {
      p += script::IsLeadChar(*p) && p[1] != '\0' ? 2 : 1;
    }
  }
}

namespace {

// One side of a numeric comparison: `%name`, `!name` or a number.
bool NumberOperand(const char*& p, ScriptReporter& reporter) {
  // True only when a name follows the sigil, or the number text holds a digit; a lone "-" is read
  // but fails.
  if (*p == '%' || *p == '!') {
    ++p;
    return ReadName(p, reporter).size > 0;
  }
  const script::NumberText number = ReadNumber(p, reporter);
  return std::any_of(number.data, number.data + number.size, IsDigit);
}

// One side of a string comparison: `$name` or a literal.
bool StringOperand(const char*& p, ScriptReporter& reporter) {
  if (*p == '$') {
    ++p;
    return ReadName(p, reporter).size > 0;
  }
  // Any other character is skipped as the opening quote before ReadString reads the rest.
  if (*p == '\0') return false;
  ++p;  // the opening quote
  ReadString(p, reporter);
  return true;
}

bool IsRelation(int op) {
  return op >= script::kOpEqual && op <= script::kOpGreater;
}

}  // namespace

// The first character chooses string or number reading for both sides, and an optional '(' before
// and ')' after are skipped. Each fault ends the check with one finding, so at most one is
// reported per condition.
void CheckCondition(std::string_view keyword, const char* cursor, ScriptReporter& reporter,
                    LineFindings& out) {
  const std::string word = std::string("^").append(keyword);
  if (*cursor == '(') ++cursor;
  const char* start = cursor;
  const bool strings = *cursor == '$' || *cursor == '"';
  auto operand = [&](const char*& p) {
    return strings ? StringOperand(p, reporter) : NumberOperand(p, reporter);
  };
  const std::string kinds = strings ? "strings" : "numbers";
  if (!operand(cursor)) {
    out.push_back({true, word + ": the comparison " + QuotedUtf8(start) +
                             " has no value on its left (a %, ! or $ variable, a number or a "
                             "string); the engine compares 0"});
    return;
  }
  std::string_view written;
  const char* opAt = cursor;
  const int op = ReadOperator(cursor, &written);
  // Strings allow only equal, not-equal, less and greater; numbers allow every operator from
  // kOpEqual to kOpGreater.
  const bool allowed = strings ? (op == script::kOpEqual || op == script::kOpNotEqual ||
                                  op == script::kOpLess || op == script::kOpGreater)
                               : IsRelation(op);
  if (!allowed) {
    out.push_back({true, word + ": " +
                             (op < 0 ? "no comparison operator at " + QuotedUtf8(opAt)
                                     : QuotedUtf8(written) + " does not compare " + kinds) +
                             "; the engine shows a message and takes the condition as false"});
    return;
  }
  // The right side is missing when the text ends, or a ')' comes, before any operand is read.
  if (*cursor == '\0' || *cursor == ')' || !operand(cursor)) {
    out.push_back({true, word + ": the comparison " + QuotedUtf8(start) + " has no value after " +
                             QuotedUtf8(written) + "; the engine compares with " +
                             (strings ? "\"\"" : "0")});
    return;
  }
  if (*cursor == ')') ++cursor;
  // Anything left after the comparison and its optional ')' is reported, since the engine ignores
  // it.
  if (*cursor != '\0') {
    out.push_back({true, word + ": the engine tests one comparison and ignores " + QuotedUtf8(cursor) +
                             " after it"});
  }
}

namespace {

// The expression grammar of `%` assignments, read without values: the
// first fault found, as text, or empty.
class ExpressionCheck {
 public:
  // Holds the caller's cursor by reference, so after Expression() it rests where reading stopped,
  // and CheckIntegerAssignment tests what remains.
  ExpressionCheck(const char*& p, ScriptReporter& reporter) : p_(p), reporter_(reporter) {}

  // Two precedence levels: terms joined by & + - ^ |, each term made of primaries joined by * / %
  // and the backquote. The first fault found is returned at once.
  std::string Expression() {
    for (;;) {
      if (std::string fault = Term(); !fault.empty()) return fault;
      if (*p_ != '&' && *p_ != '+' && *p_ != '-' && *p_ != '^' && *p_ != '|') return {};
      ++p_;
    }
  }

 private:
  std::string Term() {
    for (;;) {
      if (std::string fault = Primary(); !fault.empty()) return fault;
      if (*p_ != '*' && *p_ != '/' && *p_ != '%' && *p_ != '`') return {};
      ++p_;
    }
  }
  std::string Primary() {
    const char* at = p_;
    const char c = *p_;
    if (c == '(') {
      // Each open bracket adds to the depth, and going past kMaxExpressionNesting stops the check.
      if (++depth_ > script::kMaxExpressionNesting) return "the brackets nest too deep";
      ++p_;
      if (std::string fault = Expression(); !fault.empty()) return fault;
      --depth_;
      if (*p_ != ')') return "a \"(\" is not closed; the engine shows a message";
      ++p_;
      return {};
    }
    if (c == '%' || c == '!') {
      ++p_;
      if (ReadName(p_, reporter_).size > 0) return {};
      return QuotedUtf8(std::string(1, c)) + " without a variable name";
    }
    // A '-' or '~' is read as part of a number literal, so a sign with no digit after it is a
    // fault.
    if (IsDigit(c) || c == '-' || c == '~') {
      const script::NumberText number = ReadNumber(p_, reporter_);
      if (std::any_of(number.data, number.data + number.size, IsDigit)) return {};
      return QuotedUtf8(number.view()) + " is no number (a sign goes with a number literal only)";
    }
    return c == '\0' ? "a value is missing at the end" : "no value at " + QuotedUtf8(at);
  }

  const char*& p_;
  ScriptReporter& reporter_;
  int depth_ = 0;
};

}  // namespace

// The line starts at '%', so reading starts one byte in. The order is: target and operator, then
// relations are rejected, then bare arithmetic operators, and only the remaining operators go on
// to have their expression read.
void CheckIntegerAssignment(const char* line, ScriptReporter& reporter, LineFindings& out) {
  const char* cursor = line + 1;
  const script::NameText target = ReadName(cursor, reporter);
  // The text only for a finding: most assignments are sound.
  auto shown = [&] { return QuotedUtf8(std::string("%").append(target.view())); };
  std::string_view written;
  const int op = ReadOperator(cursor, &written);
  if (target.size == 0 || op < 0) {
    out.push_back({true, QuotedUtf8(line) + " is no assignment (%name, an operator such as = or +=, "
                                        "and an expression); the engine changes nothing"});
    return;
  }
  if (IsRelation(op)) {
    out.push_back({true, shown() + ": " + QuotedUtf8(written) +
                             " compares and assigns nothing; the engine shows a message"});
    return;
  }
  // These ranges hold operators without '='; "%a + 1" is reported as "+" and "+=" is suggested.
  const bool plain = (op >= script::kOpAdd && op <= script::kOpPow) ||
                     (op >= script::kOpAnd && op <= script::kOpNot);
  if (plain) {
    out.push_back({true, shown() + ": " + QuotedUtf8(written) + " assigns nothing (" +
                             QuotedUtf8(std::string(written) + "=") +
                             " would); the engine changes "
                             "nothing"});
    return;
  }
  const char* start = cursor;
  std::string fault = ExpressionCheck(cursor, reporter).Expression();
  // A valid expression with text left after it is still a fault, since the engine drops that text.
  if (fault.empty() && *cursor != '\0')
    fault = "the engine stops reading at " + QuotedUtf8(cursor) + " and ignores the rest";
  if (!fault.empty())
    out.push_back({true, shown() + ": in the expression " + QuotedUtf8(start) + ", " + fault});
}

}  // namespace shiori::tool
