// ReadLine: turns the physical lines of a script text into normalised
// logical lines, the only form the interpreter ever sees.
//
// After leading blanks (space, tab) the first byte decides the kind:
//   CR LF                 empty line
//   #                     comment: dropped, the next line is read instead
//   ! $ % : ^ _ > 0-9 A-Z a-z   code line: blanks removed, cut at '#'
//   /                     choice block: may span physical lines, ends at "//"
//   [ \ @ or a lead byte  text line: may join the following physical lines
//   anything else         ignored: an empty line
//
// The text is untrusted: it ends at its last byte or at a NUL, whichever
// comes first, and nothing is read past it. Lines end with CR LF as the game
// data has them; a lone LF or CR ends a line too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "script/script_reporter.h"

namespace shiori::script {

// The caller's line buffer: a logical line holds at most this many bytes
// (a code line exactly this many; a choice block or text line one fewer).
inline constexpr size_t kLineBufferBytes = 65536;

inline bool IsLeadByte(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

class LineReader {
 public:
  // `textMode` 2 keeps every physical text line a line of its own.
  LineReader(std::span<const uint8_t> text, int textMode, ScriptReporter& reporter);

  // Reads one logical line into `out` and moves past it. False, with `out`
  // empty, when the text has ended before any line.
  bool ReadLine(std::string& out);

  size_t cursor() const { return pos_; }
  bool AtEnd() const { return pos_ >= end_; }
  // The physical line (from 1) the cursor is on: messages point there.
  uint32_t physicalLine() const { return physicalLine_; }
  // The physical line on which the last logical line began.
  uint32_t lineStart() const { return lineStart_; }

 private:
  uint8_t At(size_t i) const { return i < end_ ? text_[i] : 0; }
  bool AtLineEnd() const { return pos_ >= end_ || text_[pos_] == '\r' || text_[pos_] == '\n'; }
  void SkipLineEnd();
  void SkipRestOfLine();
  void SkipBlanks();
  // Copies the character at the cursor: a lead byte with the byte after it.
  // False (nothing copied) when it does not fit below `cap`.
  bool CopyChar(std::string& out, size_t cap);

  void ReadCodeLine(std::string& out);
  void ReadChoiceBlock(std::string& out);
  void ReadTextLine(std::string& out);
  // Whether a text line going on at the line end under the cursor joins the
  // next physical line (comment lines in between vanish).
  bool NextLineJoins();

  const uint8_t* text_;
  size_t end_;
  size_t pos_ = 0;
  int textMode_;
  ScriptReporter& reporter_;
  uint32_t physicalLine_ = 1;
  uint32_t lineStart_ = 1;
};

}  // namespace shiori::script
