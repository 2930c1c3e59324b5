// The scene's part of a saved game: gathered into the file's record, put
// back from one, and shown again with the load's cross-fade.
#include <algorithm>

#include "app/persistence/save_messages.h"
#include "app/scene/scene_service_impl.h"
#include "common/captions.h"
#include "gfx/blit.h"
#include "gfx/load_graphic.h"
#include "gfx/presenter.h"
#include "platform/message_box.h"
#include "save/packed_colour.h"
#include "save/save_image.h"
#include "scene/compose.h"
#include "scene/sprite_commands.h"

namespace shiori {
namespace {

using save::PackColour;
using save::UnitByte;

// An empty name only clears the record's name and loads nothing. Otherwise the name is cleared
// before LoadGraphic runs, so the record's name comes only from this load and never from the
// picture it held before.
void LoadPicture(const SceneServiceNeeds& needs, GraphicRecord& record, const std::string& name,
                 const GraphicLoadOptions& options) {
  if (name.empty()) {
    record.name[0] = 0;
    return;
  }
  // A picture that cannot be loaded is told and left out (not the old one).
  record.name[0] = 0;
  LoadGraphic(record, name, options, needs.resources, needs.box, needs.owner());
}

}  // namespace

// One saved sprite is written per table slot, hidden ones included, so ReadFrom rebuilds a table
// of the same size in which every sprite keeps its index.
void SceneServiceImpl::WriteTo(save::SaveImage& image) const {
  image.colourFilter = state_.filterKind;
  for (int k = 0; k < state_.sprites.Count(); ++k) {
    const GraphicRecord& r = state_.sprites[k];
    save::SavedSprite s;
    // The picture, position and cells are written only for a shown sprite. A hidden one keeps the
    // record's defaults, and ReadFrom's LoadPicture then loads nothing for it. The layer, blend,
    // anchor and sequence are written in every case.
    if (r.Shown()) {
      s.picture = std::string(r.Name());
      s.x = r.x;
      s.y = r.y;
      s.cellsMinusOne = r.cellsMinusOne;
      s.cell = r.cell;
    }
    s.layerKind = r.layerKind;
    s.blend = r.blend;
    s.anchor = r.anchor;
    s.sequence = r.currentSequence;
    image.sprites.push_back(std::move(s));
  }

  // Slot 3, the read-text colouring, is not the scene's.
  image.screen = {
      state_.rasterOn, state_.rasterKind,       static_cast<int32_t>(state_.backgroundColour),
      image.screen[3], state_.rightClickButton, weather_.state(),
      weather_.kind(), weather_.overlay().state};
  // The screen slots are read back by position: 0 raster on, 1 raster kind, 2 background colour, 4
  // right-click button, 5 weather state, 6 weather kind, 7 overlay state. The overlay's name and
  // its two parameters go beside them, for KeepSettings and Filter on load.
  image.filterName = weather_.overlay().name;
  image.filterParameters = {weather_.overlay().vx, weather_.overlay().vy};
  // One record is written per button, so indexes survive the save. A hidden button, or one without
  // a picture, is saved with the default empty picture, and ReadFrom then leaves it as a default
  // SceneButton.
  for (const SceneButton& b : state_.buttons) {
    save::SavedSceneButton s;
    // A hidden button keeps its picture's name; it stays hidden.
    if (b.visible && b.image.Shown()) {
      s.picture = std::string(b.image.Name());
      s.x = b.x;
      s.y = b.y;
      s.caption = b.caption;
      s.captionX = b.captionX;
      s.captionY = b.captionY;
    }
    image.sceneButtons.push_back(std::move(s));
  }
  // The three colour bytes go into one value with PackColour, and ReadFrom takes them apart again
  // with UnitByte at 24, 16 and 8. The other nine fields keep this order, because ReadFrom reads
  // them as u[1] to u[9].
  for (const Gauge& gauge : state_.gauges.gauges) {
    image.gauges.push_back({PackColour(gauge.red, gauge.green, gauge.blue), gauge.x, gauge.y,
                            gauge.width, gauge.height, gauge.tintPercent, gauge.shown,
                            gauge.direction, gauge.maximum, gauge.value});
  }
}

// filterKind is set before the sprites because each sprite's picture load applies it. Create sizes
// the table to the saved count before the slots are filled by index.
void SceneServiceImpl::ReadFrom(const save::SaveImage& image) {
  // The sprites, after the colour filter their pictures go through.
  state_.filterKind = image.colourFilter;
  state_.sprites.Create(static_cast<int>(image.sprites.size()));
  for (size_t k = 0; k < image.sprites.size(); ++k) {
    const save::SavedSprite& s = image.sprites[k];
    GraphicRecord& r = state_.sprites[static_cast<int>(k)];
    GraphicLoadOptions options;
    options.kind = k == 0 ? 0 : 1;
    options.applyFilter = true;
    options.filterKind = state_.filterKind;
    options.expandIndexed = true;
    LoadPicture(needs_, r, s.picture, options);
    // The position and cells are put back only when the picture loaded. The layer, blend, anchor
    // and sequence are put back in every case, as WriteTo wrote them. Each value is narrowed to
    // the width of its record field.
    if (r.Shown()) {
      r.x = static_cast<int16_t>(s.x);
      r.y = static_cast<int16_t>(s.y);
      r.cellsMinusOne = static_cast<uint8_t>(s.cellsMinusOne);
      r.cell = static_cast<uint8_t>(s.cell);
    }
    r.layerKind = static_cast<int8_t>(s.layerKind);
    r.blend = static_cast<uint8_t>(s.blend);
    r.anchor = static_cast<uint8_t>(s.anchor);
    r.currentSequence = static_cast<uint16_t>(s.sequence);
  }

  // The screen-wide state, the weather and the overlay.
  state_.rasterOn = image.screen[0];
  state_.rasterKind = image.screen[1];
  state_.backgroundColour = static_cast<uint32_t>(image.screen[2]);
  // Slot 3 is skipped because the scene does not own it.
  state_.rightClickButton = image.screen[4];
  // Reset first, so none of the weather running before the load survives. KeepSettings then stores
  // the saved kind and overlay even when neither is started again.
  weather_.Reset();
  weather_.KeepSettings(image.screen[6], image.filterName, image.filterParameters[0],
                        image.filterParameters[1]);
  // Only the weather kinds there are (the kind is any number in a file).
  if ((image.screen[5] == 1 || image.screen[5] == 2) && image.screen[6] >= 0 &&
      image.screen[6] < kWeatherKinds)
    weather_.Fall(image.screen[6] + 1);
  // The overlay is started again only when its saved state is non-zero and it has a name. It reads
  // "<name>.abm" and uses mode 1, as `filter 1` does. The rain above passes kind + 1, so a saved
  // kind of 0 becomes Fall(1).
  if (image.screen[7] != 0 && !image.filterName.empty())
    weather_.Filter(1, image.filterName,
                    needs_.resources.ReadGraphicFile(image.filterName + ".abm"),
                    image.filterParameters[0], image.filterParameters[1]);
  // This runs after every weather call above, so the scene's weatherOn matches whatever was
  // started again.
  WeatherChanged();

  // Every button starts as a default SceneButton, and the list size is the saved count. A button
  // with an empty or unloadable picture stays that way.
  state_.buttons.assign(image.sceneButtons.size(), SceneButton{});
  for (size_t i = 0; i < image.sceneButtons.size(); ++i) {
    const save::SavedSceneButton& s = image.sceneButtons[i];
    SceneButton& b = state_.buttons[i];
    if (s.picture.empty()) continue;
    GraphicLoadOptions options;
    options.kind = 1;
    options.expandIndexed = true;
    LoadPicture(needs_, b.image, s.picture, options);
    if (!b.image.Shown()) continue;
    // As `btnset` keeps it: the name as the script gave it.
    std::fill(b.image.name.begin(), b.image.name.end(), '\0');
    // The fill comes first and at most size − 1 characters are copied, so the last byte stays
    // zero. With an N-byte name array, a longer name keeps N − 1 characters.
    std::copy_n(s.picture.begin(), std::min(s.picture.size(), b.image.name.size() - 1),
                b.image.name.begin());
    // These are the same settings BtnSet gives: three frames, visible, and state 0, which
    // DrawSceneButtons does not skip.
    b.frameCount = 3;
    b.x = static_cast<int16_t>(s.x);
    b.y = static_cast<int16_t>(s.y);
    b.visible = true;
    b.state = 0;
    b.caption = s.caption;
    b.captionX = static_cast<int16_t>(s.captionX);
    b.captionY = static_cast<int16_t>(s.captionY);
  }

  // The gauges are rebuilt to the saved count, and each one's fields are read in the order WriteTo
  // wrote them.
  state_.gauges.Create(static_cast<int>(image.gauges.size()));
  for (size_t g = 0; g < image.gauges.size(); ++g) {
    const auto& u = image.gauges[g];
    Gauge& gauge = state_.gauges[static_cast<int>(g)];
    gauge.red = UnitByte(u[0], 24);
    gauge.green = UnitByte(u[0], 16);
    gauge.blue = UnitByte(u[0], 8);
    gauge.x = static_cast<int16_t>(u[1]);
    gauge.y = static_cast<int16_t>(u[2]);
    gauge.width = static_cast<int16_t>(u[3]);
    gauge.height = static_cast<int16_t>(u[4]);
    gauge.tintPercent = static_cast<int8_t>(u[5]);
    gauge.shown = static_cast<uint8_t>(u[6]);
    gauge.direction = static_cast<uint16_t>(u[7]);
    gauge.maximum = static_cast<int16_t>(u[8]);
    gauge.value = static_cast<int16_t>(u[9]);
  }
}

void SceneServiceImpl::RedrawAfterLoad() {
  SceneContext ctx = Context();
  Recompose(ctx);
  // The gauges that were shown, at their values (only level bars are drawn).
  for (int g = 0; g < state_.gauges.Count(); ++g) {
    const Gauge& gauge = state_.gauges[g];
    if (!gauge.shown) continue;
    // A direction above 3 shows a message box and the gauge is skipped. A direction of 1 to 3 is
    // neither reported nor drawn. Recompose runs before this loop, so the bars land on the
    // finished scene.
    if (gauge.direction > 3) {
      needs_.box.Show(needs_.owner(), kMsgGaugeDirection, kCaptionDebug, platform::kMbOk);
      continue;
    }
    if (gauge.direction == 0) DrawGaugeBar(ctx, gauge);
  }
}

// The copy runs only when both the display and the previous screen exist. The effect starts at
// now() with a length of 500 over the whole screen. It carries waitState and textState, so they
// can be put back when it ends.
void SceneServiceImpl::StartLoadCrossFade(int waitState, int textState) {
  // The old picture is where the cross-fade starts (no load screen holds it).
  if (CBuffer* display = needs_.presenter.Display())
    if (CBuffer* previous = needs_.presenter.Screen(kPreviousScreen))
      BlitCopy(*previous, 0, 0, kScreenWidth, kScreenHeight, *display, 0, 0);
  state_.effects.SetEffect(kEffectLoadCrossFade, 0, 0, kScreenWidth, kScreenHeight, 500,
                           static_cast<int>(needs_.now()), waitState, textState);
}

}  // namespace shiori
