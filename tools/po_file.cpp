#include "tools/po_file.h"

#include <gettext-po.h>

#include <csetjmp>

namespace shiori::tool {
namespace {

// libgettextpo reports through callbacks, and a fatal one must not return:
// it jumps back to the call that started the work. Only the plain frames of
// RunGuarded lie between, so no destructor is skipped.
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

enum class Job { kRead, kWrite };

// Runs one libgettextpo call; null after a fatal report.
po_file_t RunGuarded(Job job, po_file_t file, const char* path) {
  std::jmp_buf fatal;
  tFatal = &fatal;
  po_file_t result = nullptr;
  if (setjmp(fatal) == 0)
    result =
        job == Job::kRead ? po_file_read(path, &kHandler) : po_file_write(file, path, &kHandler);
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

}  // namespace

bool WritePoTemplate(const std::string& path, const std::vector<PoEntry>& entries,
                     std::string& error) {
  error.clear();
  po_file_t file = po_file_create();
  po_message_iterator_t it = po_message_iterator(file, nullptr);
  po_message_t header = po_message_create();
  po_message_set_msgid(header, "");
  po_message_set_msgstr(header, kHeader);
  po_message_insert(it, header);
  for (const PoEntry& e : entries) {
    po_message_t m = po_message_create();
    if (!e.context.empty()) po_message_set_msgctxt(m, e.context.c_str());
    po_message_set_msgid(m, e.id.c_str());
    po_message_set_msgstr(m, "");
    if (!e.comment.empty()) po_message_set_extracted_comments(m, e.comment.c_str());
    for (const auto& [where, line] : e.references) po_message_add_filepos(m, where.c_str(), line);
    po_message_insert(it, m);
  }
  po_message_iterator_free(it);
  tErrors = &error;
  po_file_t written = RunGuarded(Job::kWrite, file, path.c_str());
  tErrors = nullptr;
  po_file_free(file);
  if (written == nullptr && error.empty()) error = "cannot write " + path;
  return written != nullptr && error.empty();
}

bool ReadPo(const std::string& path, std::vector<PoEntry>& entries, std::string& error) {
  error.clear();
  entries.clear();
  tErrors = &error;
  po_file_t file = RunGuarded(Job::kRead, nullptr, path.c_str());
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
