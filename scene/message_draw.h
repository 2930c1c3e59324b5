// Drawing the message windows: characters with their outline, the window
// with its frame, buttons and name plate, the speaker's name, a whole text
// at once, and the choices.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/geometry.h"
#include "scene/message_context.h"

namespace shiori {

// Screen selectors of the drawing routines (kSceneScreen is 1, and so on).
inline constexpr int kSelectPrevious = 0;
inline constexpr int kSelectScene = 1;
inline constexpr int kSelectBase = 2;
inline constexpr int kSelectDisplay = 3;

// One two-byte character into the display screen at (x, y): the outline
// copies first (rings 1..w of eight positions; 0x815C leaves out the three
// to the left), then the character in the text colour.
void DrawCharacter(MessageContext& ctx, uint32_t code, int x, int y);
void DrawCharacterAtCursor(MessageContext& ctx, const MessageWindow& window, uint32_t code);

void DrawWindow(MessageContext& ctx, CBuffer& source, MessageWindow& window, CBuffer& target);
void DrawNamePlate(MessageContext& ctx, const MessageWindow& window, CBuffer& target,
                   CBuffer& source);
// Draws the window into the display screen (redrawing the scene first when
// an effect hid the windows) and, with `present`, shows it.
void ShowWindowNow(MessageContext& ctx, MessageWindow& window, CBuffer& source, bool present);
void DrawSpeakerName(MessageContext& ctx, std::string_view name, MessageWindow& window,
                     platform::Rect* dirty, bool resetLine, bool onPlate);
// The current window again with a complete text, at once.
void RedrawWindowText(MessageContext& ctx, std::string_view text, bool present);
void DrawChoices(MessageContext& ctx, MessageWindow& window, bool present, CBuffer& source);
void HighlightChoice(MessageContext& ctx, MessageWindow& window, int previous, int next);

// The window's system buttons in their states, the one under the pointer
// with its hover picture; RedrawSystemButtons first restores their places on
// the display screen (a hover change).
void DrawSystemButtons(MessageContext& ctx, CBuffer& source, MessageWindow& window,
                       CBuffer& target);
void RedrawSystemButtons(MessageContext& ctx, MessageWindow& window);

// The window's fill over the part of (x, y, width, height) it covers, at the
// window opacity.
void DrawFillShare(MessageContext& ctx, const MessageWindow& window, CBuffer& target, int x, int y,
                   int width, int height);
// The fill's and the frame picture's share of a rectangle of the display
// screen, at the window opacity (after the rectangle was restored from the
// scene).
void RedrawFrameShare(MessageContext& ctx, MessageWindow& window, int x, int y, int width,
                      int height);

// ---- Text layout shared by typing and redrawing.
// Places one two-byte character: a full line wraps first unless the
// character may not begin a line; draws it and advances.
void PlaceCharacter(MessageContext& ctx, MessageWindow& window, uint32_t code);
// Text x home, text y one line down (to the top after the page's last line).
void NewLine(MessageContext& ctx, MessageWindow& window);
void AdvanceLine(MessageWindow& window, int lineAdvance);
// The line-breaking rule: a full line wraps before a character that may
// begin a line.
void WrapForCharacter(MessageWindow& window, uint32_t code, int lineAdvance);
// With word wrapping on (MessageWindow::wrapWords), a word of single-byte
// text (full-width forms of ASCII after a space) that does not fit the rest
// of the line starts the next one; a word longer than a line still breaks
// where the line is full. `at` is the word's first byte in `text`.
void WrapForWord(MessageWindow& window, std::string_view text, size_t at, int lineAdvance);
// A typed text (escapes, speaker names, pendingText's line breaks) laid out
// on a window's grid by the typing rules, without its waits: `place` is
// called for each character with the window's text position on it. The
// redraw, the backlog's measure and its drawing all lay text out here.
void LayOutText(std::string_view text, MessageWindow& window, int charAdvance, int lineAdvance,
                const std::function<void(uint32_t)>& place);
// The bytes of a name after the voice and variable escapes.
inline bool IsEscapeNameByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// Characters that may not begin a line (they stay on a full one).
bool MayNotBeginLine(uint32_t code);

}  // namespace shiori
