/*
 * Evaluates the integer expressions and comparisons of script lines, reading bytes from a cursor
 * the caller owns and leaving it on the first byte no rule took. ExpressionReader is a recursive
 * descent through Expression, Term and Primary. It shares the caller's cursor by reference and
 * counts parenthesis depth. EvaluateCondition reads an operand, an operator and another operand,
 * then sends strings to CompareStrings and numbers to Relation. Missing variables read as 0 or
 * empty, and problems are shown through the scope's reporter while evaluation goes on with a
 * fallback value.
 */
#include "script/evaluate.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "script/lexer.h"
#include "script/script_messages.h"

namespace shiori::script {
namespace {

// A variable that does not exist reads as 0.
int32_t IntVariable(const EvalScope& scope, std::string_view name) {
  const ScriptNode* node = FindNode(scope.variables, name);
  return node != nullptr ? NodeInt(*node) : 0;
}

float FloatVariable(const EvalScope& scope, std::string_view name) {
  const ScriptNode* node = FindNode(scope.variables, name);
  return node != nullptr ? NodeFloat(*node) : 0.0f;
}

std::string_view StringVariable(const EvalScope& scope, std::string_view name) {
  const ScriptNode* node = FindNode(scope.variables, name);
  return node != nullptr ? NodeString(*node) : std::string_view();
}

// p_ aliases the caller's cursor, so every advance made here is seen by the caller when Evaluate
// returns.
class ExpressionReader {
 public:
  ExpressionReader(const char*& cursor, const EvalScope& scope) : p_(cursor), scope_(scope) {}

  int32_t Expression() {
    // Work is done in uint32_t so overflow wraps: 0x7FFFFFFF+1 gives 0x80000000, which is read
    // back as -2147483648.
    uint32_t value = static_cast<uint32_t>(Term());
    for (;;) {
      char op = *p_;
      // All five operators share one level and apply left to right, so 6-2&3 is (6-2)&3, which is
      // 0.
      if (op != '&' && op != '+' && op != '-' && op != '^' && op != '|') break;
      ++p_;
      uint32_t right = static_cast<uint32_t>(Term());
      switch (op) {
        case '&':
          value &= right;
          break;
        case '+':
          value += right;
          break;
        case '-':
          value -= right;
          break;
        case '^':
          value ^= right;
          break;
        default:
          value |= right;
          break;
      }
    }
    return static_cast<int32_t>(value);
  }

 private:
  int32_t Term() {
    int32_t value = Primary();
    for (;;) {
      char op = *p_;
      // The power operator binds like '*', so 2*3`2 is (2*3) to the power 2, which is 36.
      if (op != '*' && op != '/' && op != '%' && op != '`') break;
      ++p_;
      int32_t right = Primary();
      value = Apply(op, value, right);
    }
    return value;
  }

  int32_t Apply(char op, int32_t left, int32_t right) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    switch (op) {
      case '*':
        // Multiplying as unsigned wraps instead of overflowing, so 65536*65536 gives 0.
        return static_cast<int32_t>(static_cast<uint32_t>(left) * static_cast<uint32_t>(right));
      case '/':
      case '%':
        if (right == 0) {
          scope_.reporter.Show(kMsgZeroDivision, kCaptionZeroDivision);
          return op == '/' ? 1 : 0;
        }
        // The one quotient that does not fit wraps instead of trapping.
        if (left == kMin && right == -1) return op == '/' ? kMin : 0;
        // Division truncates toward zero, so -7/2 is -3 and -7%2 is -1.
        return op == '/' ? left / right : left % right;
      default:
        // The power is computed in double and truncated. 2`-1 is 0.5, giving 0, and 2`31 exceeds
        // int32_t, so TruncateToInt gives -2147483648.
        return TruncateToInt(std::pow(static_cast<double>(left), static_cast<double>(right)));
    }
  }

  int32_t Primary() {
    SkipBlanks(p_);
    int32_t value = 0;
    char c = *p_;
    if (c == '(') {
      // At the limit the '(' is left unconsumed, so the enclosing level finds it instead of ')',
      // reports that and steps over it.
      if (depth_ >= kMaxExpressionNesting) return 0;
      ++p_;
      SkipBlanks(p_);
      // depth_ counts only the parentheses still open, and restoring it afterwards keeps (1)+(2)
      // at depth 1.
      ++depth_;
      value = Expression();
      --depth_;
      if (*p_ != ')') scope_.reporter.Show(kMsgNoClosingParen, kCaptionSyntax);
      // Either way evaluation goes on after the next byte (never past the end).
      if (*p_ != '\0') ++p_;
    } else if (c == '%') {
      ++p_;
      value = IntVariable(scope_, ReadName(p_, scope_.reporter).view());
    } else if (c == '!') {
      ++p_;
      value = TruncateToInt(FloatVariable(scope_, ReadName(p_, scope_.reporter).view()));
    } else if (IsDigit(c) || c == '-' || c == '~') {
      value = NumberValue(ReadNumber(p_, scope_.reporter).view());
    }
    SkipBlanks(p_);
    return value;
  }

  const char*& p_;
  const EvalScope& scope_;
  int depth_ = 0;
};

struct Number {
  bool isFloat = false;
  int32_t i = 0;
  double f = 0.0;
  double AsDouble() const { return isFloat ? f : static_cast<double>(i); }
};

// Unlike Primary, this reads a single operand with no parentheses or arithmetic. A literal is a
// float when IsFloatText says so.
Number ReadNumberOperand(const char*& p, const EvalScope& scope) {
  Number n;
  if (*p == '%') {
    ++p;
    n.i = IntVariable(scope, ReadName(p, scope.reporter).view());
  } else if (*p == '!') {
    ++p;
    n.isFloat = true;
    n.f = FloatVariable(scope, ReadName(p, scope.reporter).view());
  } else {
    NumberText text = ReadNumber(p, scope.reporter);
    if (IsFloatText(text.view())) {
      n.isFloat = true;
      n.f = FloatValue(text.view());
    } else {
      n.i = NumberValue(text.view());
    }
  }
  return n;
}

// Unsigned byte order; a prefix is less than the longer string.
int CompareBytes(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  // memcmp is skipped when either side is empty. Comparing "ab" with "abc" matches on 2 bytes, and
  // then the shorter string gives -1.
  int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int CompareStrings(const char*& p, const EvalScope& scope) {
  std::string left;
  if (*p == '$') {
    ++p;
    left = StringVariable(scope, ReadName(p, scope.reporter).view());
  } else {
    ++p;  // the opening quote
    left = ReadString(p, scope.reporter).view();
  }
  SkipBlanks(p);
  // Only ==, != , < and > are accepted for strings, so <= and >= reach the default branch.
  int op = ReadOperator(p);
  SkipBlanks(p);
  std::string right;
  if (*p == '$') {
    ++p;
    right = StringVariable(scope, ReadName(p, scope.reporter).view());
  } else {
    if (*p != '\0') ++p;  // whatever byte is there stands for the opening quote
    right = ReadString(p, scope.reporter).view();
  }
  int order = CompareBytes(left, right);
  switch (op) {
    case kOpEqual:
      return order == 0;
    case kOpNotEqual:
      return order != 0;
    case kOpLess:
      return order < 0;
    case kOpGreater:
      return order > 0;
    default:
      scope.reporter.Show(kMsgBadStringOperator, kCaptionDebug);
      return 0;
  }
}

template <typename T>
int Relation(int op, T a, T b) {
  switch (op) {
    case kOpEqual:
      return a == b;
    case kOpNotEqual:
      return a != b;
    case kOpLessEqual:
      return a <= b;
    case kOpGreaterEqual:
      return a >= b;
    case kOpLess:
      return a < b;
    default:
      return a > b;
  }
}

}  // namespace

int32_t Evaluate(const char*& cursor, const EvalScope& scope) {
  return ExpressionReader(cursor, scope).Expression();
}

int EvaluateCondition(const char*& cursor, const EvalScope& scope) {
  SkipBlanks(cursor);
  if (*cursor == '$' || *cursor == '"') return CompareStrings(cursor, scope);
  Number left = ReadNumberOperand(cursor, scope);
  SkipBlanks(cursor);
  int op = ReadOperator(cursor);
  SkipBlanks(cursor);
  Number right = ReadNumberOperand(cursor, scope);
  // Both operands are read before the operator is checked, so the cursor has moved past the whole
  // comparison even when it fails.
  if (op < kOpEqual || op > kOpGreater) {
    scope.reporter.Show(kMsgBadNumberOperator, kCaptionDebug);
    return 0;
  }
  if (!left.isFloat && !right.isFloat) return Relation(op, left.i, right.i);
  // Mixed operands compare as double, so 1 < 1.5 holds, while two integers compare exactly as
  // int32_t.
  return Relation(op, left.AsDouble(), right.AsDouble());
}

}  // namespace shiori::script
