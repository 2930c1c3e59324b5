/*
 * Converts one whole file between UTF-8 and Shift-JIS in strict mode and writes the result to a
 * second path. If conversion fails, it reports the input path with the line and column where
 * conversion stopped. Where turns that byte offset into the position.
 */
#include "tools/sjis_commands.h"

#include <algorithm>

#include "platform/text_encoding.h"
#include "tools/tool.h"
#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

// "LINE:COLUMN" (both from 1, the column in bytes) of an offset into `text`.
std::string Where(std::string_view text, size_t offset) {
  // Clamping means an offset at or past the end still gives a position, on the last line.
  offset = std::min(offset, text.size());
  const size_t line =
      1 + static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
  // The search starts one byte before the offset, so a newline sitting at the offset belongs to
  // the line it ends. For example, with "ab\ncd" and offset 4 there is one newline before it, so
  // the line is 2; the newline found is at 2, so the column is 4 - 3 + 1 = 2.
  const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const size_t column =
      offset - (lineStart == std::string_view::npos || offset == 0 ? 0 : lineStart + 1) + 1;
  return std::to_string(line) + ":" + std::to_string(column);
}

}  // namespace

int RunSjisCommand(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 3 || (args[0] != "encode" && args[0] != "decode")) {
    return Fail(err, kExitUsage, "usage: shiori-tool sjis encode|decode IN OUT");
  }
  const std::optional<std::vector<uint8_t>> in = ReadFileBytes(args[1]);
  if (!in) return Fail(err, kExitBadData, "cannot read " + args[1]);
  const std::string_view text(reinterpret_cast<const char*>(in->data()), in->size());
  std::string out;
  size_t bad = 0;
  const bool encode = args[0] == "encode";
  // On failure, `bad` is the offset the converter reports, and it is passed to Where.
  const bool ok = encode ? platform::Utf8ToSjisStrict(text, out, bad)
                         : platform::SjisToUtf8Strict(text, out, bad);
  if (!ok) {
    return Fail(err, kExitBadData,
                args[1] + ":" + Where(text, bad) +
                    (encode ? ": a character with no Shift-JIS form, or not UTF-8"
                            : ": bytes that are not Shift-JIS"));
  }
  // This runs only after the whole conversion has succeeded, so a failed conversion never touches
  // OUT.
  if (!WriteFileAtomically(args[2], std::vector<uint8_t>(out.begin(), out.end())))
    return Fail(err, kExitBadData, "cannot write " + args[2]);
  return kExitOk;
}

}  // namespace shiori::tool
