// CUBitBlt: a changed-rectangle accumulator for one scope that shows what it
// gathered on the display when the scope ends.
#pragma once

#include "gfx/draw_rect.h"

namespace shiori {

class Presenter;

class CUBitBlt : public CDrawRect {
 public:
  explicit CUBitBlt(Presenter& presenter) : presenter_(presenter) {}
  ~CUBitBlt() override;
  CUBitBlt(const CUBitBlt&) = delete;
  CUBitBlt& operator=(const CUBitBlt&) = delete;

 private:
  Presenter& presenter_;
};

}  // namespace shiori
