// The engine's own single-line text field: where the player types a line of
// text (the save screen's comment). It is drawn into the virtual screen by
// the engine, not by the window system, so it behaves the same in every
// display mode and in headless runs. The platform only delivers the typed
// text and the input method's composition as window messages
// (kWmTextInput, kWmTextEditing); everything else happens here.
//
// Text is kept in Shift-JIS, as everywhere in the engine. A typed character
// that has no Shift-JIS form is refused (never stored as '?').
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace shiori {

class CAntiFont;
class CBuffer;

class CTextField {
 public:
  // Where the field lies on the 1280 x 720 screen.
  void Place(const platform::Rect& area) {
    dirty_ = dirty_ || area != area_;
    area_ = area;
  }
  const platform::Rect& Area() const { return area_; }

  // Showing empties the field, enables it and gives it the focus; hiding
  // empties it and takes the focus away.
  void Show(bool show);
  bool Visible() const { return visible_; }
  void SetFocus(bool focus);
  bool HasFocus() const { return visible_ && focused_; }

  // At most `bytes` bytes of text (0: no limit): after every change the text
  // is cut back to the limit at a whole character.
  void SetLimit(size_t bytes);
  // Replaces the text (cut to the limit); the caret goes to its end.
  void SetText(std::string_view sjis);
  const std::string& Text() const { return text_; }
  // The caret as a byte offset into Text(), always at a character start.
  size_t Caret() const { return caret_; }
  // The input method's text being composed (Shift-JIS; characters with no
  // Shift-JIS form left out), shown underlined at the caret; empty when the
  // player is not composing.
  const std::string& Composition() const { return composition_; }

  // One window message while the field has the focus: the editing keys
  // (kWmKeyDown with Backspace, Delete, Left, Right, Home, End), committed
  // text (kWmTextInput) and the composition (kWmTextEditing). True when the
  // field took it. Tab, Enter and system keys are never taken: they belong
  // to the field's owner. Nothing is taken while the field is hidden or
  // without the focus.
  bool OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

  // Whether the field looks different from its last Draw.
  bool Dirty() const { return dirty_; }
  // Draws the field over its area of `screen`: a white box, the text in
  // black, bold, (area height - 4) high, scrolled so that the caret shows,
  // the composition underlined, and the caret when `caretOn` and focused.
  // Uses `font` and gives it back its font afterwards.
  void Draw(CBuffer& screen, CAntiFont& font, bool caretOn);

 private:
  platform::Rect area_{};
  bool visible_ = false;
  bool focused_ = false;
  bool dirty_ = true;
  size_t limit_ = 0;
  std::string text_;
  size_t caret_ = 0;
  std::string composition_;
  // The first pixel column of the text shown at the field's left edge.
  int scroll_ = 0;
};

}  // namespace shiori
