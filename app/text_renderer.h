// The engine's one text renderer, owned by the engine core and handed by
// reference to what draws text (message windows, scene buttons, the menu).
// Its font is made at first use, since the menu may draw before start-up
// has reached it; the font list is collected at the start-up checks and the
// canvas made once the virtual screens exist.
#pragma once

#include <memory>

namespace shiori {

class CAntiFont;
class CWindow;
namespace platform {
struct Platform;
}  // namespace platform

class TextRenderer {
 public:
  // The platform's glyph source (made here when it has none) and message
  // box; the window owns the font's messages (null before it exists).
  TextRenderer(platform::Platform& platform, CWindow* const& window);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  CAntiFont& Font();
  void CollectFonts();
  void Initialise();
  // At teardown; a later use makes the font again.
  void Release();

 private:
  platform::Platform& platform_;
  CWindow* const& window_;
  std::unique_ptr<CAntiFont> font_;
};

}  // namespace shiori
