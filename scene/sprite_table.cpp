/*
 * Implements the sprite table's set-up and its read-only queries: finding a record's number from a
 * pointer, finding the top shown normal sprite, asking about animated body types, and turning a
 * `chon` x request into the stored x. The queries read only the `sprites` vector, which `Create`
 * fills.
 */
#include "scene/sprite_table.h"

namespace shiori {

void SpriteTable::Create(int n) {
  sprites.clear();
  if (n <= 0) return;
  sprites.resize(static_cast<size_t>(n));
  for (GraphicRecord& r : sprites) {
    r.pixels.assign(1, 0);
    r.palette.assign(1024, 0);
    r.alphaPlane.assign(1, 0);
  }
}

int SpriteTable::IndexOf(const GraphicRecord* record) const {
  // The range check comes before the subtraction, so the pointer difference is only taken inside
  // the vector.
  if (sprites.empty() || record < sprites.data() || record >= sprites.data() + sprites.size())
    return -1;
  return static_cast<int>(record - sprites.data());
}

int SpriteTable::LastShownNormal() const {
  // The scan runs downward, so the first match is the highest-numbered one. Sprite 0 is checked
  // last.
  for (int k = Count() - 1; k >= 0; --k)
    if ((*this)[k].Shown() && (*this)[k].layerKind == kLayerNormal) return k;
  return -1;
}

bool IsAnimated(const SpriteTable& table, int k) {
  if (!table.Has(k)) return false;
  const GraphicRecord& r = table[k];
  return r.Shown() && r.bodyType >= 1 && r.bodyType <= 3;
}

bool AnyAnimated(const SpriteTable& table, AnimationKind kind) {
  for (const GraphicRecord& r : table.sprites) {
    if (!r.Shown()) continue;
    switch (kind) {
      case AnimationKind::kAny:
        if (r.bodyType >= 1 && r.bodyType <= 3) return true;
        break;
      case AnimationKind::kStackedComposite:
        if (r.bodyType == 1) return true;
        break;
      case AnimationKind::kGrouped:
        if (r.bodyType == 2) return true;
        break;
      case AnimationKind::kStacked:
        if (r.bodyType == 3) return true;
        break;
    }
  }
  return false;
}

// With kPosCenter, width 200 and the centre anchor, the result is 640 - 100 = 540. With a plain x
// of 100, width 50 and the right anchor, it is 50. kPosNon returns before the anchor step.
int ResolveChonX(int requested, int currentX, int width, int anchor) {
  int x = requested;
  switch (requested) {
    case kPosLeft:
      x = 320;
      break;
    case kPosCenter:
      x = 640;
      break;
    // 959, not 960: where the characters on the right have always stood.
    case kPosRight:
      x = 959;
      break;
    case kPosNon:
      return currentX;
    default:
      break;
  }
  if (anchor == kAnchorCentre)
    x -= width / 2;
  else if (anchor == kAnchorRight)
    x -= width;
  return x;
}

}  // namespace shiori
