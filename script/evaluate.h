// The integer expressions of `%` assignments and the one comparison that
// `^if`, `^elif` and `^wh` test.
//
// Expressions have two left-associative levels: `&` `+` `-` `^` `|` (one
// level, so 2|1+1 is 4), then `*` `/` `%` and the power operator "`".
// Primaries are a parenthesised expression, `%name`, `!name` (truncated) and
// number literals. Arithmetic wraps at 32 bits; a zero divisor shows a
// message and gives 1 for `/` and 0 for `%`. Evaluation stops at the first
// byte no rule takes; the caller ignores what follows.
#pragma once

#include <cstdint>

#include "script/script_node.h"
#include "script/script_reporter.h"

namespace shiori::script {

// What the evaluators read variables from: the root variable list.
struct EvalScope {
  const ScriptList& variables;
  ScriptReporter& reporter;
};

// Parentheses nest at most this deep; a deeper `(` is a primary that no rule
// takes, so evaluation stops there (a hostile line cannot exhaust the stack).
inline constexpr int kMaxExpressionNesting = 256;

int32_t Evaluate(const char*& cursor, const EvalScope& scope);

// 1 when the comparison at the cursor holds, else 0. A `$name` or a quoted
// literal on the left compares strings (==, !=, <, >, byte-wise); otherwise
// numbers, as integers when both sides are integers and as floating point
// when either is a float (==, !=, <=, >=, <, >). Other operators show a
// message and give 0.
int EvaluateCondition(const char*& cursor, const EvalScope& scope);

}  // namespace shiori::script
