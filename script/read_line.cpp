#include "script/read_line.h"

#include <cstring>

#include "script/script_messages.h"

namespace shiori::script {
namespace {

constexpr size_t kCodeLineCap = kLineBufferBytes;
// Choice blocks and text lines leave room for the NUL of a 64 KiB buffer.
constexpr size_t kTextLineCap = kLineBufferBytes - 1;

bool IsBlank(uint8_t b) {
  return b == ' ' || b == '\t';
}

bool IsAsciiLetterOrDigit(uint8_t b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

bool StartsCodeLine(uint8_t b) {
  // '>' selects a message window: it is read as a code line so that the
  // selection reaches the interpreter.
  return b == '!' || b == '$' || b == '%' || b == ':' || b == '^' || b == '_' || b == '>' ||
         IsAsciiLetterOrDigit(b);
}

bool StartsTextLine(uint8_t b) {
  return b == '[' || b == '\\' || b == '@' || IsLeadByte(b);
}

// Escapes copied as their two bytes.
bool IsPlainEscape(uint8_t b) {
  return std::strchr("iInNpPfF", b) != nullptr || (b >= '0' && b <= '9');
}

}  // namespace

LineReader::LineReader(std::span<const uint8_t> text, int textMode, ScriptReporter& reporter)
    : text_(text.data()), end_(text.size()), textMode_(textMode), reporter_(reporter) {
  // The text ends at its first NUL, as the engine's text always has.
  if (const void* nul = end_ > 0 ? std::memchr(text_, 0, end_) : nullptr) {
    end_ = static_cast<size_t>(static_cast<const uint8_t*>(nul) - text_);
  }
}

void LineReader::SkipLineEnd() {
  if (pos_ >= end_) return;
  if (text_[pos_] == '\r') {
    ++pos_;
    if (At(pos_) == '\n') ++pos_;
    ++physicalLine_;
  } else if (text_[pos_] == '\n') {
    ++pos_;
    ++physicalLine_;
  }
}

void LineReader::SkipRestOfLine() {
  while (!AtLineEnd()) ++pos_;
  SkipLineEnd();
}

void LineReader::SkipBlanks() {
  while (pos_ < end_ && IsBlank(text_[pos_])) ++pos_;
}

bool LineReader::CopyChar(std::string& out, size_t cap) {
  uint8_t b = text_[pos_];
  if (IsLeadByte(b)) {
    if (pos_ + 1 >= end_) {  // a lead byte that ends the text has no character to make
      ++pos_;
      return true;
    }
    if (out.size() + 2 > cap) return false;
    out.push_back(static_cast<char>(b));
    out.push_back(static_cast<char>(text_[pos_ + 1]));
    pos_ += 2;
    return true;
  }
  if (out.size() + 1 > cap) return false;
  out.push_back(static_cast<char>(b));
  ++pos_;
  return true;
}

bool LineReader::ReadLine(std::string& out) {
  out.clear();
  for (;;) {
    SkipBlanks();
    lineStart_ = physicalLine_;
    if (pos_ >= end_) return false;
    uint8_t first = text_[pos_];
    if (first == '\r' || first == '\n') {
      SkipLineEnd();
    } else if (first == '#') {
      SkipRestOfLine();
      continue;
    } else if (StartsCodeLine(first)) {
      ReadCodeLine(out);
    } else if (first == '/') {
      ReadChoiceBlock(out);
    } else if (StartsTextLine(first)) {
      ReadTextLine(out);
    } else {
      SkipRestOfLine();
    }
    return true;
  }
}

void LineReader::ReadCodeLine(std::string& out) {
  while (!AtLineEnd()) {
    uint8_t b = text_[pos_];
    if (b == '#') break;
    if (IsBlank(b)) {
      ++pos_;
      continue;
    }
    // A line cut here goes on as the next line.
    if (out.size() >= kCodeLineCap) return;
    out.push_back(static_cast<char>(b));
    ++pos_;
  }
  SkipRestOfLine();
}

void LineReader::ReadChoiceBlock(std::string& out) {
  out.push_back('/');
  ++pos_;
  while (pos_ < end_ && out.size() < kTextLineCap) {
    uint8_t b = text_[pos_];
    if (IsBlank(b)) {
      ++pos_;
    } else if (b == '\r' || b == '\n') {
      SkipLineEnd();  // the block goes on on the next physical line
    } else if (b == '#') {
      SkipRestOfLine();
    } else if (IsLeadByte(b)) {
      if (!CopyChar(out, kTextLineCap)) return;
    } else if (b == '/') {
      out.push_back('/');
      ++pos_;
      if (At(pos_) == '/' && out.size() < kTextLineCap) {
        out.push_back('/');
        ++pos_;
        SkipRestOfLine();
        return;
      }
    } else {
      ++pos_;  // single-byte characters have no place in a choice
    }
  }
}

bool LineReader::NextLineJoins() {
  SkipLineEnd();
  while (At(pos_) == '#') SkipRestOfLine();
  uint8_t first = At(pos_);
  return (IsLeadByte(first) || first == '@') && At(pos_ + 1) != '\n';
}

void LineReader::ReadTextLine(std::string& out) {
  bool join = textMode_ != 2;
  while (pos_ < end_) {
    if (out.size() >= kTextLineCap) return;  // the rest is read as the next line
    uint8_t b = text_[pos_];
    if (b == '\r' || b == '\n') {
      if (join && NextLineJoins()) {
        if (out.size() + 2 > kTextLineCap) return;
        out += "\\n";
        continue;
      }
      if (!join) SkipLineEnd();
      return;
    }
    if (b == '#') {
      SkipRestOfLine();
      return;
    }
    if (IsBlank(b)) {
      ++pos_;
      continue;
    }
    if (IsLeadByte(b)) {
      if (!CopyChar(out, kTextLineCap)) return;
      continue;
    }
    if (b == '[') {
      // A speaker name: copied up to its closing bracket.
      out.push_back('[');
      ++pos_;
      bool closed = false;
      while (!AtLineEnd()) {
        if (text_[pos_] == ']') {
          closed = true;
          break;
        }
        if (!CopyChar(out, kTextLineCap)) return;
      }
      if (!closed) {
        reporter_.Show(kMsgBadSpeakerName, kCaptionDebug);
        SkipLineEnd();  // the text goes on from the next line
        continue;
      }
      if (out.size() + 1 > kTextLineCap) return;
      out.push_back(']');
      ++pos_;
      SkipBlanks();
      join = true;
      if (AtLineEnd() || text_[pos_] == '#') {
        SkipRestOfLine();  // a name alone on its line: its text follows, with no break
        continue;
      }
      if (!IsLeadByte(text_[pos_])) reporter_.Show(kMsgBadSpeakerName, kCaptionDebug);
      continue;
    }
    if (b == '\\' || b == '@') {
      uint8_t kind = At(pos_ + 1);
      if (IsPlainEscape(kind)) {
        if (out.size() + 2 > kTextLineCap) return;
        out.push_back(static_cast<char>(b));
        out.push_back(static_cast<char>(kind));
        pos_ += 2;
        continue;
      }
      if (kind == 'c' || kind == 'C' || kind == 's' || kind == 'S') {
        if (out.size() + 2 > kTextLineCap) return;
        out.push_back(static_cast<char>(b));
        out.push_back(static_cast<char>(kind));
        pos_ += 2;
        // The escape's argument runs to the next character, escape or name.
        while (!AtLineEnd()) {
          uint8_t c = text_[pos_];
          if (IsLeadByte(c) || c == '\\' || c == '@' || c == '[') break;
          if (out.size() + 1 > kTextLineCap) return;
          out.push_back(static_cast<char>(c));
          ++pos_;
        }
        // A colour that runs to the line end goes on with the next line, unbroken.
        if ((kind == 'c' || kind == 'C') && AtLineEnd() && pos_ < end_) SkipLineEnd();
        continue;
      }
      // Unknown escape: the line ends before it.
      reporter_.Show(out, kCaptionBadEscape);
      SkipRestOfLine();
      return;
    }
    // Any other single-byte character ends the line after it; the rest of the
    // physical line is read as the next line.
    out.push_back(static_cast<char>(b));
    ++pos_;
    reporter_.Show(out, kCaptionBadTextByte);
    return;
  }
}

}  // namespace shiori::script
