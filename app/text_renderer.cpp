// The engine's one text renderer: made when the font list is collected at
// the start-up checks, its canvas once the virtual screens exist.
#include "app/app_base.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "gfx/buffer.h"

namespace shiori {

CAntiFont& CVomBase::AntiFont() {
  if (!antiFont) {
    platform::Platform& platform = app.platform;
    if (!platform.glyphs) platform.glyphs = platform::CreateSystemGlyphSource();
    antiFont = std::make_unique<CAntiFont>(*platform.glyphs, *platform.messageBox,
                                           window ? window->Handle() : nullptr);
  }
  return *antiFont;
}

void CVomBase::CollectFonts() {
  AntiFont().EnumerateFonts();
}

void CVomBase::InitialiseTextRenderer() {
  AntiFont().Initialise(&MmxSwitch);
}

}  // namespace shiori
