/*
 * Turns script bytes into bounded token texts and numeric values. ReadName, ReadString and
 * ReadNumber each move the caller's cursor over a whole token, copying what fits into a fixed-size
 * TokenText and reporting when bytes were dropped. NumberValue, FloatValue and TruncateToInt
 * convert texts and doubles to numbers, and ReadOperator maps one- or two-byte operators to word
 * indices.
 */
#include "script/lexer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "script/script_messages.h"
#include "script/script_node.h"

namespace shiori::script {
namespace {

// Accepts decimal digits, hex letters of either case and '.', so one scan covers decimal,
// hexadecimal and float texts.
bool IsNumberChar(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '.';
}

template <size_t N>
bool Put(TokenText<N>& out, char c) {
  // At most N-1 bytes are stored; a byte that does not fit is dropped and counted as a cut.
  if (out.size + 1 > N - 1) return false;
  out.data[out.size++] = c;
  return true;
}

template <size_t N>
bool PutPair(TokenText<N>& out, const char* pair) {
  // Stores both bytes of a pair or neither, so a double-byte character is never split.
  if (out.size + 2 > N - 1) return false;
  out.data[out.size++] = pair[0];
  out.data[out.size++] = pair[1];
  return true;
}

}  // namespace

NameText ReadName(const char*& cursor, ScriptReporter& reporter) {
  NameText out;
  bool cut = false;
  for (;;) {
    char c = *cursor;
    if (IsLeadChar(c) && cursor[1] != '\0') {
      cut |= !PutPair(out, cursor);
      cursor += 2;
    } else if (IsNameChar(c)) {
      cut |= !Put(out, c);
      ++cursor;
    } else {
      break;
    }
  }
  if (cut) reporter.Show(out.view(), kCaptionToken);
  return out;
}

StringText ReadString(const char*& cursor, ScriptReporter& reporter) {
  StringText out;
  bool cut = false;
  while (*cursor != '\0') {
    char c = *cursor;
    if (c == '"') {
      ++cursor;
      break;
    }
    if (IsLeadChar(c) && cursor[1] != '\0') {
      cut |= !PutPair(out, cursor);
      cursor += 2;
    } else if (c == '\\' && cursor[1] != '\0') {
      cut |= !Put(out, cursor[1]);
      cursor += 2;
    } else {
      // A lone lead byte or backslash before the line end stands for itself.
      cut |= !Put(out, c);
      ++cursor;
    }
  }
  if (cut) reporter.Show(out.view(), kCaptionString);
  return out;
}

NumberText ReadNumber(const char*& cursor, ScriptReporter& reporter) {
  NumberText out;
  bool cut = false;
  if (*cursor == '-' || *cursor == '~') Put(out, *cursor++);
  if (cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X')) {
    Put(out, *cursor++);
    Put(out, *cursor++);
  }
  while (IsNumberChar(*cursor)) cut |= !Put(out, *cursor++);
  if (cut) reporter.Show(out.view(), kCaptionNumber);
  return out;
}

int32_t NumberValue(std::string_view text) {
  size_t i = 0;
  char sign = 0;
  if (!text.empty() && (text[0] == '-' || text[0] == '~')) sign = text[i++];
  uint32_t value = 0;
  // "-0x10" gives -16, "~5" gives -6, and "12.5" stops at '.', giving 12. Extra digits wrap modulo
  // 2^32.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    for (i += 2; i < text.size(); ++i) {
      char c = text[i];
      uint32_t digit;
      if (IsDigit(c)) {
        digit = static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        break;
      }
      value = value * 16 + digit;
    }
  } else {
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    }
  }
  if (sign == '-') value = 0u - value;
  if (sign == '~') value = ~value;
  return static_cast<int32_t>(value);
}

float FloatValue(std::string_view text) {
  double value = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large (or too small) for a double: the nearest float is infinity (or 0).
    value = 0.0;
    bool big = false;
    for (const char* p = text.data(); p != end && p != text.data() + text.size(); ++p) {
      if (*p == 'e' || *p == 'E') {
        // An exponent not followed by '-' is taken to mean the magnitude was too large. Otherwise
        // it was too small, and the value stays 0.
        big = p + 1 < text.data() + text.size() && p[1] != '-';
        break;
      }
    }
    if (big) value = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  } else if (error != std::errc()) {
    return 0.0f;
  }
  constexpr double kMax = std::numeric_limits<float>::max();
  // Doubles beyond the float range map to signed infinity, so 1e39 gives infinity.
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

int ReadOperator(const char*& cursor, std::string_view* text) {
  const char* start = cursor;
  if (*cursor == '\0' || std::strchr("!%&*+-/<=>^|~`", *cursor) == nullptr) {
    if (text != nullptr) *text = {};
    return -1;
  }
  ++cursor;
  // An operator is one byte from the set, optionally followed by '=', so "<=" and "<" are both
  // looked up, and "<<" reads as "<".
  if (*cursor == '=') ++cursor;
  std::string_view op(start, static_cast<size_t>(cursor - start));
  if (text != nullptr) *text = op;
  return FindWord(kOperators, op);
}

int32_t TruncateToInt(double value) {
  // NaN and values whose truncation falls outside int32_t give -2147483648. -2147483648.9 still
  // fits and truncates to -2147483648, and 2.7 gives 2.
  if (std::isnan(value) || value >= 2147483648.0 || value <= -2147483649.0) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

}  // namespace shiori::script
