// The checks of one code line on its own, as the engine's readers take it
// apart: a command's argument list against the command table (how many
// values, of which type), string literals that are never closed, the
// comparison of ^if, ^elif and ^wh, and the expression of a `%`
// assignment. Code lines come as the loader stores them (blanks taken out
// outside strings). Each reads the line as the engine would and says what the
// engine would do with a fault it finds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/command_table.h"
#include "script/script_node.h"
#include "script/script_reporter.h"
#include "tools/argument_list.h"

namespace shiori::tool {

struct LineFinding {
  bool error;
  std::string message;  // UTF-8
};
using LineFindings = std::vector<LineFinding>;

// The argument list at `cursor` (after the command's name) of `command`.
// `cursor`: right after the name; `list`: the list read from there.
void CheckArguments(std::string_view command, const script::CommandInfo& info, const char* cursor,
                    const ArgumentList& list, LineFindings& out);

// String literals anywhere in a code line (a command, an assignment or a
// keyword line): a `"` or `'` opens one and only `"` closes it.
void CheckStringsClosed(const char* line, LineFindings& out);

// The comparison after `^if`, `^elif` or `^wh` (the cursor after the word).
void CheckCondition(std::string_view keyword, const char* cursor, script::ScriptReporter& reporter,
                    LineFindings& out);

// An integer assignment: `%name`, an operator and an expression.
void CheckIntegerAssignment(const char* line, script::ScriptReporter& reporter, LineFindings& out);

}  // namespace shiori::tool
