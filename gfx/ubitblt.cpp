#include "gfx/ubitblt.h"

#include "gfx/presenter.h"

namespace shiori {

CUBitBlt::~CUBitBlt() {
  platform::Rect source, target;
  if (!Take(source, target)) return;
  // The source gives the virtual-screen origin; the target gives where and how much.
  presenter_.ShowRegion(source.left, source.top, target.left, target.top, target.Width(),
                        target.Height());
}

}  // namespace shiori
