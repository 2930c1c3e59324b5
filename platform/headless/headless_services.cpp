/*
 * Records each message box instead of showing it. Caption and text are converted from Shift JIS to
 * UTF-8, the answer comes from the test's queue or else from DefaultAnswer(flags), and the box is
 * kept for Boxes and Lines.
 */
#include "platform/headless/headless_services.h"

#include <cstdio>

#include "platform/text_encoding.h"

namespace shiori::platform::headless {
namespace {

// Drops carriage returns and turns each line feed into a backslash and an n, so "a\r\nb" becomes
// one line, a\nb.
std::string OneLine(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

}  // namespace

int HeadlessMessageBox::Show(IWindow* owner, std::string_view sjisText,
                             std::string_view sjisCaption, uint32_t flags) {
  RecordedBox box;
  box.captionUtf8 = SjisToUtf8(sjisCaption);
  box.textUtf8 = SjisToUtf8(sjisText);
  box.flags = flags;
  box.owned = owner != nullptr;
  // Queued answers are used first in, first out; once the queue is empty, each box gets its flags'
  // default.
  if (!answers_.empty()) {
    box.answer = answers_.front();
    answers_.erase(answers_.begin());
  } else {
    box.answer = DefaultAnswer(flags);
  }
  if (echo_) {
    std::fprintf(stderr, "[%s] %s\n", box.captionUtf8.c_str(), OneLine(box.textUtf8).c_str());
  }
  boxes_.push_back(std::move(box));
  return boxes_.back().answer;
}

std::vector<std::string> HeadlessMessageBox::Lines() const {
  std::vector<std::string> lines;
  for (const auto& b : boxes_) lines.push_back("[" + b.captionUtf8 + "] " + OneLine(b.textUtf8));
  return lines;
}

}  // namespace shiori::platform::headless
