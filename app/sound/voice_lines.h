// What voices ask of the text they belong to: the read-already mark of the
// line a voice is spoken on, and the backlog that replays it. Whoever keeps
// the read marks and the backlog implements it for the sound service.
#pragma once

#include <string_view>

namespace shiori {

class IVoiceLines {
 public:
  virtual ~IVoiceLines() = default;
  // The current line is marked read.
  virtual void MarkLineRead() = 0;
  // Whether the current line is shown for the first time.
  virtual bool LineUnread() = 0;
  // The voice is replayed with the next text the backlog records.
  virtual void AttachVoiceToNextText(std::string_view sjisName) = 0;
  virtual bool BacklogOpen() = 0;
};

}  // namespace shiori
