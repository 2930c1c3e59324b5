// The one top-level window: creation, its message queue, showing and
// presenting pixels. Strings are Shift-JIS; backends convert at their edge.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display.h"
#include "platform/geometry.h"
#include "platform/messages.h"

namespace shiori::platform {

struct WindowCreateInfo {
  std::string sjisTitle;
  std::string className;
  int clientWidth = 1280;
  int clientHeight = 720;
  uint32_t style = 0;
  uint32_t exStyle = 0;
};

// Results of IWindow::Create.
inline constexpr int kCreateOk = 0;
inline constexpr int kCreateClassFailed = 1;   // the window system could not be set up
inline constexpr int kCreateWindowFailed = 2;  // the window itself could not be made

enum class FullScreen { kWindowed, kDesktop, kChangedMode };

class IWindow {
 public:
  virtual ~IWindow() = default;

  // Creates the window hidden and centred on the desktop.
  virtual int Create(const WindowCreateInfo& info) = 0;
  // Removes the OS window. Engine code sends WM_DESTROY to its hooks itself.
  virtual void Destroy() = 0;
  virtual bool Exists() const = 0;

  virtual void SetTitle(const std::string& sjisTitle) = 0;
  virtual void SetStyle(uint32_t style) = 0;
  virtual void SetExStyle(uint32_t exStyle) = 0;
  virtual uint32_t Style() const = 0;
  // Places the window; `topmost` keeps it above ordinary windows.
  virtual void SetPos(int x, int y, int width, int height, bool topmost) = 0;
  virtual void Show(int command) = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsMinimised() const = 0;
  virtual void SetForeground() = 0;
  virtual void SetFocus() = 0;
  // True while this window is the active one (it has the keyboard focus).
  virtual bool IsActive() const = 0;
  virtual Rect ClientRect() const = 0;
  virtual Rect WindowRect() const = 0;

  // Takes at most one message from the queue; false when there is none.
  virtual bool PeekMessage(Message& out) = 0;
  // Queues a message for the main thread; safe from any thread.
  virtual void PostMessage(uint32_t id, uintptr_t wParam, intptr_t lParam) = 0;
  // Queues a message carrying UTF-8 text (kWmTextInput, kWmTextEditing):
  // the text travels in Message::text; safe from any thread.
  virtual void PostText(uint32_t id, uintptr_t wParam, std::string utf8) = 0;
  virtual void PostQuit(int exitCode) = 0;
  // Whether typing goes through the input method (composition of Japanese
  // text); the engine turns it off except while a text field is open.
  virtual void EnableTextInput(bool /*enable*/) {}
  // Where the text being typed is (client coordinates), so that the input
  // method puts its candidate list beside it rather than over it.
  virtual void SetTextInputRect(const Rect& /*client*/) {}

  // Shows the rectangle `source` of a 32-bit B,G,R,A picture (rows `pitch`
  // bytes apart) at (targetX, targetY) of the client area.
  virtual void Present(const uint8_t* pixels, int pitch, const Rect& source, int targetX,
                       int targetY) = 0;

  // The scaled picture of full-screen mode 1. Between Begin and End the window
  // keeps a picture of pictureWidth x pictureHeight and shows all of it scaled
  // with bilinear filtering into `shown` (client coordinates), black around it;
  // Present is not used meanwhile. Begin answers false when this window cannot
  // scale, and the caller stays with 1:1 presenting.
  virtual bool BeginScaledPicture(int /*pictureWidth*/, int /*pictureHeight*/,
                                  const Rect& /*shown*/) {
    return false;
  }
  // Copies the rectangle `source` of a 32-bit picture into the kept picture at
  // (targetX, targetY) (only that much is uploaded), then shows the whole kept
  // picture scaled.
  virtual void PresentScaled(const uint8_t* /*pixels*/, int /*pitch*/, const Rect& /*source*/,
                             int /*targetX*/, int /*targetY*/) {}
  virtual void EndScaledPicture() {}

  // ---- The engine's own menu bar and full screen.
  // A strip kept above the client area for the menu bar (0: none). The
  // client area, its coordinates, Present and the pointer stay below it;
  // the window's outer rectangle grows by it, so the pointer over the strip
  // has a negative y.
  virtual void SetMenuStrip(int /*height*/) {}
  virtual int MenuStrip() const { return 0; }
  // How far the outer rectangle reaches beyond the client area on each side
  // (left, top, right, bottom as thicknesses; the strip counts in the top).
  virtual Rect FrameExtents() const { return {0, MenuStrip(), 0, 0}; }
  // A picture shown over everything else, its top-left at the top-left of
  // the strip (of the client area when there is no strip): B,G,R,A with A
  // as the opacity. The window keeps a copy; null removes it.
  virtual void SetOverlay(const uint8_t* /*pixels*/, int /*pitch*/, int /*width*/,
                          int /*height*/) {}
  // Makes the client area black (the borders around a picture).
  virtual void FillBlack(const Rect& /*area*/) {}
  // Full screen at the desktop's resolution, at the display mode `mode`
  // (the desktop's own resolution comes back when it ends), or a window
  // again. False when the window system refused.
  virtual bool SetFullScreen(FullScreen kind, const DisplayMode& /*mode*/ = {}) {
    return kind == FullScreen::kWindowed;
  }
};

}  // namespace shiori::platform
