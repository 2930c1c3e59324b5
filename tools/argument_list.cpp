/*
 * Reads a parenthesised argument list byte by byte from a script line and sorts each value into
 * the engine's 'i', 'f' or 's' slot, keeping the text it was written as. StringLiteralEnd scans
 * ahead so that ReadArgumentList can stop at a string that never closes instead of passing it to
 * the string reader. A name that is not a literal or a prefixed variable is looked up in the
 * constant list, and the first unknown one ends the read with `stopped` set.
 */
#include "tools/argument_list.h"

#include "script/arguments.h"
#include "script/lexer.h"

namespace shiori::tool {

const char* StringLiteralEnd(const char* body) {
  for (const char* p = body; *p != '\0';) {
    if (*p == '"') return p + 1;
    // A lead byte or a backslash carries its next byte, so a quote that is the second byte of a
    // double-byte character, or an escaped quote, does not end the literal; the p[1] test keeps a
    // lone final byte from stepping past the terminator.
    p += (script::IsLeadChar(*p) || *p == '\\') && p[1] != '\0' ? 2 : 1;
  }
  return nullptr;
}

ArgumentList ReadArgumentList(const char* cursor, const script::ScriptList& constants,
                              script::ScriptReporter& reporter) {
  ArgumentList list;
  if (*cursor != '(') return list;
  list.present = true;
  ++cursor;
  for (;;) {
    const char c = *cursor;
    // Reaching the line's end without ')' still returns the values read so far, with `closed`
    // false.
    if (c == ')' || c == '\0') {
      list.closed = c == ')';
      return list;
    }
    if (c == ',') {
      ++cursor;
      continue;
    }
    const char* start = cursor;
    ListedValue value{'i', {}, std::nullopt, std::nullopt};
    // A variable's value is not known here, so only its slot type and its written text are kept.
    if (c == '!' || c == '$' || c == '%') {
      ++cursor;
      script::ReadName(cursor, reporter);
      value.type = c == '$' ? 's' : c == '!' ? 'f' : 'i';
    } else if (c == '"' || c == '\'') {
      if (StringLiteralEnd(cursor + 1) == nullptr) {
        list.stopped = true;
        list.unclosedString = true;
        return list;
      }
      ++cursor;
      value.type = 's';
      value.text = std::string(script::ReadString(cursor, reporter).view());
    } else if (script::IsDigit(c) || c == '-' || c == '~') {
      const script::NumberText number = script::ReadNumber(cursor, reporter);
      if (script::IsFloatText(number.view())) {
        value.type = 'f';
      } else {
        value.number = script::NumberValue(number.view());
      }
    } else {
      const script::NameText name = script::ReadName(cursor, reporter);
      const script::ScriptNode* constant =
          name.size > 0 ? script::FindNode(constants, name.view()) : nullptr;
      if (constant == nullptr) {
        list.stopped = true;
        // When no name could be read, the byte itself is reported; for example "(+)" gives unknown
        // "+".
        list.unknown = name.size > 0 ? std::string(name.view()) : std::string(1, c);
        return list;
      }
      if (constant->tag == script::kTagInt) {
        value.number = script::NodeInt(*constant);
      } else {
        value.type = constant->tag == script::kTagFloat ? 'f' : 's';
      }
    }
    // `written` runs from the value's first byte, including any quote or prefix, to where the
    // reader stopped.
    value.written.assign(start, cursor);
    list.values.push_back(std::move(value));
  }
}

}  // namespace shiori::tool
