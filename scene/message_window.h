// Message windows: the records `wnd` defines, the text being typed into the
// current one, and the text attributes `fnt` sets. The logic lives in
// scene/message_text.cpp (lines, typing, clicks), the drawing in
// scene/message_draw.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/buffer.h"
#include "gfx/graphic_record.h"

namespace shiori {

// Visibility of a window.
inline constexpr int kWindowShown = 1;
inline constexpr int kWindowToShow = 0;  // hidden, shown by the next text
inline constexpr int kWindowHidden = 2;

// The most windows one `wnd` makes.
inline constexpr int kMaxMessageWindows = 256;

// Frames of a still system-button picture.
inline constexpr int kSystemButtonFrames = 3;

// One system button of a window (`wnd` property 9).
struct SystemButton {
  GraphicRecord image;  // a vertical strip of frames
  std::string word;     // savemenu, loadmenu, automode, ...
  int x = 0, y = 0;     // relative to the window
  int state = 0;        // 0 normal, 2 hit
  bool hasHover = false;
  GraphicRecord hover;
  int hoverX = 0, hoverY = 0;

  int FrameCount() const;
  int FrameHeight() const;
};

struct MessageWindow {
  int x = 0, y = 0;
  int width = 0, height = 0;
  int visibility = kWindowHidden;
  int textX = 0, textY = 0;  // next character, relative to the window
  int column = 0;
  int line = 0;
  int cellWidth = 0, cellHeight = 0;
  int charsPerLine = 0, linesPerPage = 0;
  int homeX = 0, homeY = 0;
  uint8_t fillRed = 0, fillGreen = 0, fillBlue = 0;
  int fillX = 0, fillY = 0, fillWidth = 0, fillHeight = 0;
  bool hasFill = false;
  GraphicRecord frame;
  int frameX = 0, frameY = 0;
  GraphicRecord pageIcon;
  int pageIconX = 0, pageIconY = 0;  // -1: after the last character
  GraphicRecord clickIcon;
  int clickIconX = 0, clickIconY = 0;  // where the waiting icon is drawn
  std::vector<SystemButton> buttons;
  // Drawn since it was last cleared (a click that ends a page clears it).
  bool drawn = false;
  // Hidden by the cancel command (shown again by it, a text, choices or cls).
  bool hiddenByCancel = false;
  // The game's word wrapping (setup.ini): single-byte text breaks at spaces.
  bool wrapWords = false;

  bool HasFrame() const { return frame.Shown(); }
  void Home() {
    textX = homeX;
    textY = homeY;
    column = 0;
    line = 0;
  }
};

// One line of a choice block in the current window (laid out by the choices).
struct ChoiceSlot {
  int x = 0, y = 0, width = 0, height = 0;  // relative to the window
  std::string text;                         // Shift-JIS
};
inline constexpr int kChoiceSlots = 15;

// Text the player has read before, when read text is coloured (a pale blue).
inline constexpr uint32_t kReadTextColour = 0xFFC8A0;  // COLORREF

struct MessageState {
  MessageState() = default;
  MessageState(const MessageState&) = delete;
  MessageState& operator=(const MessageState&) = delete;
  ~MessageState() {
    Release(fadeFrom);
    Release(fadeTo);
    Release(work);
  }

  std::vector<MessageWindow> windows;
  int currentWindow = -1;
  // The text being typed: the assembled line and the typing cursor in it.
  std::string workText;
  size_t cursor = 0;
  // Where the text typed since the last wait began (for pendingText).
  size_t typedFrom = 0;
  std::string pendingText;  // one page (64 KiB at most)
  std::string speakerName;
  int bracketDepth = 0;
  bool instantDisplay = false;
  uint32_t lastCharacterTime = 0;
  int displayedCount = 0;  // characters of the last text line (auto mode)
  // The previous character ended a full line (no extra line for "\n").
  bool lineJustFilled = false;
  // The wait icons' animation.
  uint32_t iconStart = 0;
  // The cancel command hid the shown windows.
  bool hiddenByCancel = false;
  // Characters drawn, outline copies included (tests, benchmarks).
  uint64_t characterDraws = 0;
  // The pictures a window fade starts from and ends on, and a screen-sized
  // work picture for the fill and the frame's share of a restored rectangle
  // (made on first use; the scene's own scratch picture belongs to the
  // sprite drawing, which a frame picture may need while drawn here). The
  // fade's end is a window drawn with its fill, so it cannot be the work
  // picture the fill is laid from.
  CBuffer fadeFrom;
  CBuffer fadeTo;
  CBuffer work;

  std::array<ChoiceSlot, kChoiceSlots> choices;
  int choiceCount = 0;
  int highlightedChoice = -1;  // the hovered choice (-1: none)
  // The current window's system button under the pointer (-1: none).
  int hoveredSystemButton = -1;

  // The text on show was read in an earlier pass and read text is coloured:
  // its characters take the read-text colour.
  bool textRead = false;

  // Text attributes (`fnt`, the configuration).
  uint32_t textColour = 0xFFFFFF;  // COLORREF
  uint32_t outline = 0;            // colour in the low bytes, width in the top byte
  int charSpacing = 0;
  int lineSpacing = 0;

  MessageWindow* Current() {
    return currentWindow >= 0 && currentWindow < static_cast<int>(windows.size())
               ? &windows[static_cast<size_t>(currentWindow)]
               : nullptr;
  }
  int OutlineWidth() const { return static_cast<int>(outline >> 24); }
  uint32_t OutlineColour() const { return outline & 0xFFFFFF; }
};

}  // namespace shiori
