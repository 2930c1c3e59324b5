// The readers every code line is taken apart with: names, string literals,
// number literals and operators. Each takes a cursor into a NUL-terminated
// line and moves it past what it read; none reads past the NUL. Results go
// into fixed buffers, as the engine reads them: over-long tokens are cut
// with a message and the rest of the token is passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/script_reporter.h"

namespace shiori::script {

// A token in a fixed buffer of N bytes: at most N - 1 bytes and the NUL.
template <size_t N>
struct TokenText {
  char data[N] = {};
  size_t size = 0;
  std::string_view view() const { return {data, size}; }
  const char* c_str() const { return data; }
};

inline constexpr size_t kNameBytes = 256;
inline constexpr size_t kStringBytes = 256;
inline constexpr size_t kNumberBytes = 32;

using NameText = TokenText<kNameBytes>;
using StringText = TokenText<kStringBytes>;
using NumberText = TokenText<kNumberBytes>;

// Name characters: ASCII letters, digits and '_' (plus double-byte characters
// in names).
inline bool IsNameChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool IsLeadChar(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}
inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
inline void SkipBlanks(const char*& cursor) {
  while (*cursor == ' ' || *cursor == '\t') ++cursor;
}

// The operator table, in the order the evaluators switch on, ended by "".
inline constexpr const char* kOperators[] = {"+=", "-=", "*=", "/=", "%=", "`=", "+", "-", "*", "/",
                                             "%",  "`",  "&=", "|=", "^=", "~=", "&", "|", "^", "~",
                                             "==", "!=", "<=", ">=", "<",  ">",  "=", ""};
enum OperatorIndex {
  kOpAddAssign = 0,
  kOpSubAssign,
  kOpMulAssign,
  kOpDivAssign,
  kOpModAssign,
  kOpPowAssign,
  kOpAdd,
  kOpSub,
  kOpMul,
  kOpDiv,
  kOpMod,
  kOpPow,
  kOpAndAssign,
  kOpOrAssign,
  kOpXorAssign,
  kOpNotAssign,
  kOpAnd,
  kOpOr,
  kOpXor,
  kOpNot,
  kOpEqual,
  kOpNotEqual,
  kOpLessEqual,
  kOpGreaterEqual,
  kOpLess,
  kOpGreater,
  kOpAssign,
};

// Name characters and double-byte characters; empty when the cursor is at
// neither. A name of 256 bytes or more is cut to 255 with a message
// (caption "トークン取得エラー").
NameText ReadName(const char*& cursor, ScriptReporter& reporter);
// The body of a string literal; the cursor starts after the opening quote
// and ends after the closing one (or at the end of the line when there is
// none). A backslash takes the next byte literally; a lead byte takes its
// second byte. Cut to 255 bytes with a message (caption "文字列取得エラー").
StringText ReadString(const char*& cursor, ScriptReporter& reporter);
// An optional '-' or '~', an optional "0x", then digits, hexadecimal
// letters and '.'. Cut to 31 bytes with a message (caption "数値取得エラー").
NumberText ReadNumber(const char*& cursor, ScriptReporter& reporter);
// The 32-bit value of a number text (wrapping): '-' negates and '~'
// complements the rest, read as hexadecimal after "0x", else as decimal, up
// to the first byte outside the base.
int32_t NumberValue(std::string_view text);
// Whether callers read the number text as a float literal: it has a '.'.
inline bool IsFloatText(std::string_view text) {
  return text.find('.') != std::string_view::npos;
}
// A float literal's value (0 when it does not read as a number).
float FloatValue(std::string_view text);
// One operator character, with a following '=': its index in kOperators,
// or -1 (nothing consumed when the cursor is at no operator character).
// `text`, when given, receives the operator as written (a view of the line).
int ReadOperator(const char*& cursor, std::string_view* text = nullptr);

// Float to integer as the processor truncates: towards zero, and the
// "integer indefinite" value INT32_MIN for NaN and anything out of range.
int32_t TruncateToInt(double value);

}  // namespace shiori::script
