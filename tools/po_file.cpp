#include "tools/po_file.h"

#include <gettext-po.h>

#include <algorithm>
#include <csetjmp>
#include <string_view>

#include "tools/tool_io.h"

namespace shiori::tool {
namespace {

// libgettextpo reports through callbacks, and a fatal one must not return:
// it jumps back to the call that started the work. Only the plain frames of
// RunGuardedRead lie between, so no destructor is skipped.
thread_local std::string* tErrors = nullptr;
thread_local std::jmp_buf* tFatal = nullptr;

void Note(int severity, const char* filename, size_t line, const char* text) {
  if (severity == PO_SEVERITY_WARNING || tErrors == nullptr) return;
  if (!tErrors->empty()) tErrors->append("; ");
  if (filename != nullptr) {
    tErrors->append(filename);
    if (line != static_cast<size_t>(-1)) tErrors->append(":").append(std::to_string(line));
    tErrors->append(": ");
  }
  std::string message = text != nullptr ? text : "unknown fault";
  while (!message.empty() && message.back() == '\n') message.pop_back();
  tErrors->append(message);
}

void XError(int severity, po_message_t, const char* filename, size_t line, size_t, int,
            const char* text) {
  Note(severity, filename, line, text);
  if (severity == PO_SEVERITY_FATAL_ERROR && tFatal != nullptr) std::longjmp(*tFatal, 1);
}

void XError2(int severity, po_message_t, const char* filename1, size_t line1, size_t, int,
             const char* text1, po_message_t, const char* filename2, size_t line2, size_t, int,
             const char* text2) {
  Note(severity == PO_SEVERITY_FATAL_ERROR ? PO_SEVERITY_ERROR : severity, filename1, line1, text1);
  XError(severity, nullptr, filename2, line2, 0, 0, text2);
}

const po_xerror_handler kHandler = {XError, XError2};

// Reads a PO file through the library; null after a fatal report.
po_file_t RunGuardedRead(const char* path) {
  std::jmp_buf fatal;
  tFatal = &fatal;
  po_file_t result = nullptr;
  if (setjmp(fatal) == 0) result = po_file_read(path, &kHandler);
  tFatal = nullptr;
  return result;
}

// The header of a new template: the charset that makes editors read UTF-8.
constexpr char kHeader[] =
    "Project-Id-Version: PACKAGE VERSION\n"
    "Language: \n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: 8bit\n"
    "X-Generator: shiori-tool text extract\n";

// The pieces of `text`, each ending after a line break (the last may not).
std::vector<std::string_view> SplitAfterBreaks(std::string_view text) {
  std::vector<std::string_view> pieces;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return pieces;
}

std::string& AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          const auto b = static_cast<unsigned char>(c);
          out += '\\';
          out += static_cast<char>('0' + (b >> 6));
          out += static_cast<char>('0' + ((b >> 3) & 7));
          out += static_cast<char>('0' + (b & 7));
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// `keyword "text"`, or with a line break before the end `keyword ""` and a
// line for each piece, as gettext writes them.
void AppendString(std::string& out, const char* keyword, std::string_view text) {
  const std::vector<std::string_view> pieces = SplitAfterBreaks(text);
  out.append(keyword).push_back(' ');
  if (pieces.size() <= 1) {
    AppendQuoted(out, text).push_back('\n');
    return;
  }
  out += "\"\"\n";
  for (std::string_view piece : pieces) AppendQuoted(out, piece).push_back('\n');
}

}  // namespace

bool WritePoTemplate(const std::string& path, const std::vector<PoEntry>& entries,
                     std::string& error) {
  // Written here rather than through the library: a game's template holds
  // tens of thousands of messages, and the library's writer (its charset
  // and line-width work for every string) takes most of a second over them.
  // The layout is gettext's own, so tools see no difference (the reader
  // below reads it back in the tests).
  std::string text = "msgid \"\"\nmsgstr \"\"\n";
  for (std::string_view line : SplitAfterBreaks(kHeader)) AppendQuoted(text, line).push_back('\n');
  for (const PoEntry& e : entries) {
    text += '\n';
    for (std::string_view line : SplitAfterBreaks(e.comment)) {
      if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
      text.append("#. ").append(line).push_back('\n');
    }
    // References as gettext lays them out: lines of at most 79 columns.
    size_t column = 0;
    for (const auto& [where, line] : e.references) {
      const std::string reference = where + ":" + std::to_string(line);
      if (column > 2 && column + 1 + reference.size() > 79) {
        text += '\n';
        column = 0;
      }
      if (column == 0) {
        text += "#:";
        column = 2;
      }
      text.append(" ").append(reference);
      column += 1 + reference.size();
    }
    if (column > 0) text += '\n';
    if (!e.context.empty()) AppendString(text, "msgctxt", e.context);
    AppendString(text, "msgid", e.id);
    text += "msgstr \"\"\n";
  }
  error.clear();
  if (!WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ReadPo(const std::string& path, std::vector<PoEntry>& entries, std::string& error) {
  error.clear();
  entries.clear();
  tErrors = &error;
  po_file_t file = RunGuardedRead(path.c_str());
  tErrors = nullptr;
  if (file == nullptr) {
    if (error.empty()) error = "cannot read " + path;
    return false;
  }
  if (!error.empty()) {
    po_file_free(file);
    return false;
  }
  po_message_iterator_t it = po_message_iterator(file, nullptr);
  while (po_message_t m = po_next_message(it)) {
    const char* id = po_message_msgid(m);
    if (po_message_is_obsolete(m) || id == nullptr || *id == '\0') continue;
    PoEntry e;
    const char* context = po_message_msgctxt(m);
    if (context != nullptr) e.context = context;
    e.id = id;
    const char* translation = po_message_msgstr(m);
    if (translation != nullptr) e.translation = translation;
    e.fuzzy = po_message_is_fuzzy(m) != 0;
    for (int i = 0; po_filepos_t pos = po_message_filepos(m, i); ++i)
      e.references.emplace_back(po_filepos_file(pos), po_filepos_start_line(pos));
    entries.push_back(std::move(e));
  }
  po_message_iterator_free(it);
  po_file_free(file);
  return true;
}

}  // namespace shiori::tool
