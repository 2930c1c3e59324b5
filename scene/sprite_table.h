// The sprite table and the gauge table: the records a script builds its
// picture from. Nothing here draws; the composer (scene/compose.h) renders
// the records and the commands (scene/sprite_commands.h) change them.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/graphic_record.h"

namespace shiori {

// Layer kinds (`layerKind`, the `SYS` property of `ch`).
inline constexpr int kLayerNormal = 0;
inline constexpr int kLayerSystem = 1;
inline constexpr int kLayerWindowOpacity = 2;  // opacity follows the window-transparency setting
inline constexpr int kLayerHiddenByChon = 3;   // `chon` hides it instead of showing it

// Blend modes (`blend`, the `ADD` property of `ch`).
inline constexpr int kBlendAlpha = 0;
inline constexpr int kBlendAdd = 1;
inline constexpr int kBlendBlack = 2;
inline constexpr int kBlendWhite = 3;
inline constexpr int kBlendSub = 4;
inline constexpr int kBlendHalf = 5;

// Anchors (`anchor`, the `PNT` property): how `chon` reads its x.
inline constexpr int kAnchorLeft = 0;
inline constexpr int kAnchorCentre = 1;
inline constexpr int kAnchorRight = 2;

// The named x positions of `chon`.
inline constexpr int kPosLeft = 65520;
inline constexpr int kPosCenter = 65521;
inline constexpr int kPosRight = 65522;
inline constexpr int kPosNon = 65523;

// Property numbers of `ch` and `gg`.
inline constexpr int kPropSize = 1;
inline constexpr int kPropPos = 2;
inline constexpr int kPropTrans = 3;
inline constexpr int kPropSys = 4;
inline constexpr int kPropMax = 4;
inline constexpr int kPropAdd = 5;
inline constexpr int kPropDir = 5;
inline constexpr int kPropPnt = 6;
inline constexpr int kPropColor = 6;
inline constexpr int kPropValue = 7;
inline constexpr int kPropPer = 8;

struct Gauge {
  uint8_t red = 0, green = 0, blue = 0;
  int16_t x = 0, y = 0, width = 0, height = 0;
  int8_t tintPercent = 0;  // 0: solid colour
  uint8_t shown = 0;
  uint16_t direction = 0;  // only 0 is drawable
  int16_t maximum = 0;
  int16_t value = 0;
};

// The most records `spr` and `gg` make. A script number beyond them is a
// mistake (a damaged script would otherwise ask for gigabytes); the table is
// then left as it was.
inline constexpr int kMaxSprites = 4096;
inline constexpr int kMaxGauges = 4096;

// Sprite 0 is the background; 1..n-1 are the characters and system sprites.
// Records stay at their places until the table is made again, so pointers
// into it are stable between two `spr` commands.
struct SpriteTable {
  std::vector<GraphicRecord> sprites;

  // `spr`: n fresh records (nothing when n <= 0). Each gets a one-byte pixel
  // block, a palette and a one-byte alpha plane, so that drawing a record
  // that was never loaded is harmless.
  void Create(int n);
  int Count() const { return static_cast<int>(sprites.size()); }
  bool Has(int k) const { return k >= 0 && k < Count(); }
  GraphicRecord& operator[](int k) { return sprites[static_cast<size_t>(k)]; }
  const GraphicRecord& operator[](int k) const { return sprites[static_cast<size_t>(k)]; }
  // The number of a record of this table, or -1 (windows, buttons).
  int IndexOf(const GraphicRecord* record) const;
  // The highest-numbered shown sprite with layer kind 0, background
  // included; -1 when there is none.
  int LastShownNormal() const;
};

// Shown, and of body type 1, 2 or 3.
bool IsAnimated(const SpriteTable& table, int k);
// Which animations AnyAnimated asks about.
enum class AnimationKind { kAny, kStacked, kGrouped, kStackedComposite };
// Any shown animation of the kind: kAny (1, 2 or 3), kStackedComposite (type 1),
// kGrouped (type 2), kStacked (type 3).
bool AnyAnimated(const SpriteTable& table, AnimationKind kind);

struct GaugeTable {
  std::vector<Gauge> gauges;
  void Create(int n) { gauges.assign(n > 0 ? static_cast<size_t>(n) : 0, Gauge{}); }
  int Count() const { return static_cast<int>(gauges.size()); }
  bool Has(int g) const { return g >= 0 && g < Count(); }
  Gauge& operator[](int g) { return gauges[static_cast<size_t>(g)]; }
};

// The x `chon` stores for a requested x: the named positions, then the anchor.
// `NON` keeps the current x and ignores the anchor.
int ResolveChonX(int requested, int currentX, int width, int anchor);

}  // namespace shiori
