/*
 * Keeps the falling-particle weather and the scrolling overlay as two small state machines (0 off,
 * 1 on, 2 fading out) that script commands set and each frame's draw advances. Initialise decodes
 * a small and a big picture for each kind. Fall then sizes and restarts the 64 particles, whose
 * start places come from a fixed pseudo-random table, so the pattern is the same on every run.
 * DrawParticles fades the weather, moves each particle by its kind's rule and blends it at the
 * shared opacity, then hands over to DrawOverlay, which fades, tiles and scrolls the overlay
 * picture.
 */
#include "scene/weather.h"

#include <algorithm>
#include <cstring>

#include "gfx/blit.h"
#include "gfx/decode_graphic.h"
#include "gfx/particle_pictures.h"
#include "scene/screen_warps.h"

namespace shiori {
namespace {

// Particles and the overlay wrap and are culled against this size, and DrawOverlay draws an
// overlay only when its picture is at least this big.
constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;

struct PictureDescription {
  const char* small;
  const char* big;
  int frames;
};
// Indexed by kind_ (Fall's n minus 1). Each picture stacks `frames` cells vertically, so
// cellHeight is height / frames; the kinds with one frame never change cell.
constexpr PictureDescription kPictures[kWeatherKinds] = {
    {"SNOW01", "SNOW02", 1},
    {"RAIN01", "RAIN02", 1},
    {"HANA01", "HANA02", 16},
};

// One step of a fade-out: a quarter off, nothing below 16.
int FadeOut(int opacity) {
  // From 255 the steps run 192, 144, 108, 81, 61, 46, 35, 27, 21, 16, then 12, which is cut to 0.
  // Without the cut, values below 4 would never fall, because x / 4 is 0 there.
  opacity -= opacity / 4;
  return opacity < 16 ? 0 : opacity;
}

// A decoded picture's first frame into a buffer of its own; false when the
// file cannot be read or the buffer cannot be made.
bool DecodeInto(std::span<const uint8_t> file, CBuffer& buffer, int& height) {
  GraphicRecord record;
  GraphicLoadOptions options;
  options.expandIndexed = true;
  if (!DecodeGraphic(record, file, options) || record.width <= 0 || record.height <= 0)
    return false;
  const size_t bytes = static_cast<size_t>(record.width) * record.height * 4;
  // A result shorter than width * height * 4 bytes is refused before Release, so a bad file leaves
  // the old buffer in place.
  if (record.pixels.size() < bytes) return false;
  Release(buffer);
  if (Create(buffer, BufferStorage::kHeap, record.width, record.height, nullptr) != kBufferOk)
    return false;
  // The copy goes row by row through Row(y) rather than in one block, so it follows whatever row
  // layout the buffer has.
  for (int y = 0; y < record.height; ++y)
    std::memcpy(buffer.Row(y), record.pixels.data() + static_cast<size_t>(y) * record.width * 4,
                static_cast<size_t>(record.width) * 4);
  height = record.height;
  return true;
}

}  // namespace

const std::array<int, kParticleCount>& ParticleStartTable() {
  // The table is built once, on the first call, as a function-local static.
  static const std::array<int, kParticleCount> table = [] {
    std::array<int, kParticleCount> t{};
    uint32_t seed = 0;
    for (int& v : t) {
      // The arithmetic wraps modulo 2^32 in uint32_t. Keeping bits 16 to 30 gives values from 0 to
      // 32767.
      seed = seed * 214013u + 2531011u;
      v = static_cast<int>((seed >> 16) & 0x7FFF);
    }
    return t;
  }();
  return table;
}

Weather::Weather() {
  const std::array<int, kParticleCount>& r = ParticleStartTable();
  for (int i = 0; i < kParticleCount; ++i) {
    Particle& p = particles_[static_cast<size_t>(i)];
    // The first 16 particles are big and sit at x = 40, 120, ..., 1240. The small ones start at x
    // = 13 for i = 16 and run to x = 1235 for i = 63.
    p.big = i < kBigParticles ? 1 : 0;
    p.startX = p.big ? 40 + 80 * i : -403 + 26 * i;
    // Particle 0 takes 32 because 64 - i would index one past the table's end; the others read the
    // table backwards, r[63] down to r[1]. The start y then lies between -719 and 0.
    const int v = i == 0 ? 32 : r[static_cast<size_t>(64 - i)];
    p.startY = -(v % 720);
    // The phase range 0..64 matches the 65 entries MoveDrift reads.
    p.phase = r[static_cast<size_t>(i)] % 65;
    p.x = p.startX;
    p.y = p.startY;
  }
}

Weather::~Weather() {
  for (auto* set : {&small_, &big_})
    for (ParticlePicture& p : *set) Release(p.pixels);
  Release(overlay_.picture);
}

int Weather::Initialise(bool failSmall, bool failBig) {
  for (int k = 0; k < kWeatherKinds; ++k) {
    const PictureDescription& d = kPictures[k];
    for (bool big : {false, true}) {
      ParticlePicture& picture = (big ? big_ : small_)[static_cast<size_t>(k)];
      int height = 0;
      const bool fail = big ? failBig : failSmall;
      // The loop stops at the first failure, so later kinds stay undecoded.
      if (fail || !DecodeInto(ParticlePictureFile(big ? d.big : d.small), picture.pixels, height))
        return big ? 2 : 1;
      picture.frames = d.frames;
      // For example, a 16-frame picture 512 pixels tall gives 32-pixel cells.
      picture.cellHeight = height / d.frames;
    }
  }
  return 0;
}

void Weather::Fall(int n) {
  if (n == 0) {
    // Only weather that is on starts fading; weather that is off or already fading is left alone.
    if (state_ == 1) state_ = 2;
    return;
  }
  // Values outside 0..3 change nothing.
  if (n < 1 || n > 3) return;
  kind_ = n - 1;
  state_ = 1;
  // A fading weather restarts at full opacity.
  opacity_ = 255;
  int smallFrame = 0, bigFrame = 0;
  for (Particle& p : particles_) {
    const ParticlePicture& picture = (p.big ? big_ : small_)[static_cast<size_t>(kind_)];
    p.width = picture.pixels.Width();
    p.height = picture.cellHeight;
    p.x = p.startX;
    p.y = p.startY;
    // Big and small particles count cells separately. With 16 frames, the 48 small particles take
    // cells 0..15 three times over. The max guards the modulo against a zero frame count.
    const int frames = std::max(picture.frames, 1);
    p.frame = (p.big ? bigFrame++ : smallFrame++) % frames;
  }
}

bool Weather::Filter(int n, std::string_view name, std::span<const uint8_t> file, int vx, int vy) {
  if (n == 0) {
    // Only this step leaves the velocity as it was.
    if (overlay_.state == 1) overlay_.state = 2;
    return true;
  }
  // The velocity is stored for any nonzero n, even when no new picture follows.
  overlay_.vx = vx;
  overlay_.vy = vy;
  // Any n other than 1, or an empty file, ends here: the velocity changes, and the picture and
  // state do not.
  if (n != 1 || file.empty()) return true;
  int height = 0;
  if (!DecodeInto(file, overlay_.picture, height)) return false;
  overlay_.state = 1;
  // The overlay starts at 1 rather than 0 because an on overlay at opacity 0 is switched off at
  // the end of DrawOverlay. The fade-in then runs 1, 64, 111, 147, 174, and so on.
  overlay_.opacity = 1;
  // DrawOverlay reduces x and y modulo the picture size, so this start shows the picture from its
  // top-left corner.
  overlay_.x = overlay_.picture.Width();
  overlay_.y = height;
  overlay_.name = std::string(name.substr(0, 31));
  return true;
}

void Weather::Reset() {
  // These switch off at once, with no fade. The pictures, the kind and the particle positions are
  // kept.
  state_ = 0;
  opacity_ = 0;
  overlay_.state = 0;
  overlay_.opacity = 0;
}

void Weather::KeepSettings(int kind, std::string_view overlayName, int vx, int vy) {
  // An out-of-range kind keeps the previous one.
  if (kind >= 0 && kind < kWeatherKinds) kind_ = kind;
  overlay_.name = std::string(overlayName.substr(0, 31));
  overlay_.vx = vx;
  overlay_.vy = vy;
}

void Weather::MoveDrift(Particle& p, bool& draw) {
  const std::array<int, 65>& s = RasterSineTable();
  // The sideways sway applies only once the particle is below the top edge. It adds the sine entry
  // scaled by 2/64 with rounding, less one.
  if (p.y > 0) p.x += (s[static_cast<size_t>(p.phase)] * 2 + 32) / 64 - 1;
  p.phase = p.phase >= 64 ? 0 : p.phase + 1;
  const ParticlePicture& picture = (p.big ? big_ : small_)[static_cast<size_t>(kind_)];
  p.frame = p.frame + 1 >= picture.frames ? 0 : p.frame + 1;
  // Big particles fall 3 pixels per step and small ones 2.
  p.y += 2 + p.big;
  if (p.x >= kScreenW) p.x -= p.width + kScreenW;
  draw = p.y < kScreenH;
  // Just past the bottom (722 or 723), the particle returns to its start place above the screen.
  if (p.y >= 722 + p.big) {
    p.x = p.startX;
    p.y = p.startY;
  }
}

void Weather::MoveRain(Particle& p, bool& draw) {
  // Rain slants 24 pixels left per step once visible and falls 64 pixels, or 128 if big. Both
  // edges therefore wrap by width + 1280.
  if (p.y > 0) p.x -= 24;
  const ParticlePicture& picture = (p.big ? big_ : small_)[static_cast<size_t>(kind_)];
  p.frame = p.frame + 1 >= picture.frames ? 0 : p.frame + 1;
  p.y += 64 + 64 * p.big;
  if (p.x <= -p.width) p.x += p.width + kScreenW;
  if (p.x >= kScreenW) p.x -= p.width + kScreenW;
  draw = p.y < kScreenH;
  // The thresholds 784 and 848 are one step past 720. A drop below the screen is hidden for a step
  // and then reset.
  if (p.y >= 784 + 64 * p.big) {
    p.x = p.startX;
    p.y = p.startY;
  }
}

void Weather::DrawParticles(CBuffer& target, bool advance, bool suppress) {
  // The fade advances only on advancing frames, but a zero opacity turns the weather off either
  // way.
  if (state_ == 2 && advance) opacity_ = FadeOut(opacity_);
  if (opacity_ == 0) state_ = 0;
  if (state_ != 0 && !suppress) {
    for (Particle& p : particles_) {
      bool draw = true;
      if (advance) {
        if (kind_ == 1)
          MoveRain(p, draw);
        else
          MoveDrift(p, draw);
      }
      // This skips particles that moved past the bottom this step, and particles still wholly left
      // of or above the screen, as most are just after Fall.
      if (!draw || p.x < -p.width || p.y < -p.height) continue;
      const ParticlePicture& picture = (p.big ? big_ : small_)[static_cast<size_t>(kind_)];
      BlitAlphaScaled(target, p.x, p.y, p.width, p.height, picture.pixels, 0,
                      p.frame * picture.cellHeight, opacity_);
    }
  }
  // The overlay runs whether or not the weather is on.
  DrawOverlay(target, advance, suppress);
}

void Weather::DrawOverlay(CBuffer& target, bool advance, bool suppress) {
  Overlay& o = overlay_;
  if (advance) {
    // The fade-in raises the opacity by a quarter of the gap to 255.
    if (o.state == 1) o.opacity = std::clamp(o.opacity + (255 - o.opacity) / 4, 0, 255);
    if (o.state == 2) o.opacity = FadeOut(o.opacity);
  }
  const int w = o.picture.Width(), h = o.picture.Height();
  if (o.state != 0 && !suppress && w >= kScreenW && h >= kScreenH) {
    // The screen shows the picture from (x, y) on, wrapping at its edges:
    // up to two pieces across and two down.
    const int ox = ((o.x % w) + w) % w, oy = ((o.y % h) + h) % h;
    // With w = 1600 and ox = 1500, the first piece is 100 pixels wide and the second fills the
    // other 1180 from column 0.
    const int wa = std::min(kScreenW, w - ox), ha = std::min(kScreenH, h - oy);
    BlitAlphaScaled(target, 0, 0, wa, ha, o.picture, ox, oy, o.opacity);
    if (wa < kScreenW)
      BlitAlphaScaled(target, wa, 0, kScreenW - wa, ha, o.picture, 0, oy, o.opacity);
    if (ha < kScreenH) {
      BlitAlphaScaled(target, 0, ha, wa, kScreenH - ha, o.picture, ox, 0, o.opacity);
      if (wa < kScreenW)
        BlitAlphaScaled(target, wa, ha, kScreenW - wa, kScreenH - ha, o.picture, 0, 0, o.opacity);
    }
  }
  // Scrolling comes after drawing, so this frame shows the old position. Going past -screen size
  // or past the picture size wraps to the other end.
  if (advance && o.state != 0) {
    o.x += o.vx;
    if (o.x < -kScreenW) o.x = w;
    if (o.x > w) o.x = -kScreenW;
    o.y += o.vy;
    if (o.y < -kScreenH) o.y = h;
    if (o.y > h) o.y = -kScreenH;
  }
  if (o.state != 0 && o.opacity == 0) o.state = 0;
}

}  // namespace shiori
