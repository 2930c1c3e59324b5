/*
 * Font() builds the font on first use, creating the platform's glyph source first when it has
 * none. CollectFonts and Initialise both go through Font(), so either may come first. After
 * Release, the next call builds a fresh font.
 */
#include "app/text_renderer.h"

#include "app/window.h"
#include "gfx/anti_font.h"
#include "gfx/buffer.h"
#include "platform/glyph_source.h"
#include "platform/platform.h"

namespace shiori {

TextRenderer::TextRenderer(platform::Platform& platform, CWindow* const& window)
    : platform_(platform), window_(window) {}

TextRenderer::~TextRenderer() = default;

CAntiFont& TextRenderer::Font() {
  if (!font_) {
    if (!platform_.glyphs) platform_.glyphs = platform::CreateSystemGlyphSource();
    // The window pointer is read through a reference to the core's member, so a font made once the
    // window exists gets its handle; one made earlier keeps null.
    font_ = std::make_unique<CAntiFont>(*platform_.glyphs, *platform_.messageBox,
                                        window_ ? window_->Handle() : nullptr);
  }
  return *font_;
}

void TextRenderer::CollectFonts() {
  Font().EnumerateFonts();
}

void TextRenderer::Initialise() {
  Font().Initialise(&MmxSwitch);
}

void TextRenderer::Release() {
  font_.reset();
}

}  // namespace shiori
