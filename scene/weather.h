// Falling weather (snow, rain, petals: 64 particles) and the scrolling
// overlay of `filter`, both above the normal sprites and below the system
// sprites, each fading in and out. The composer, the transitions and the
// sprite effects draw them through DrawParticles.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "gfx/buffer.h"

namespace shiori {

inline constexpr int kParticleCount = 64;
inline constexpr int kBigParticles = 16;
inline constexpr int kWeatherKinds = 3;

struct Particle {
  int x = 0, y = 0;
  int startX = 0, startY = 0;
  int width = 0, height = 0;  // of the current kind's picture (one frame)
  int big = 0;
  int frame = 0;
  int phase = 0;
};

// One particle picture: its frames stacked vertically.
struct ParticlePicture {
  CBuffer pixels;
  int cellHeight = 0;
  int frames = 1;
};

// The start table of the particles: the C runtime's classic linear
// congruential sequence from seed 0.
const std::array<int, kParticleCount>& ParticleStartTable();

class Weather {
 public:
  Weather();
  ~Weather();
  Weather(const Weather&) = delete;
  Weather& operator=(const Weather&) = delete;

  // The six pictures decoded and the 64 particles placed above the screen.
  // 0 on success, 1 when a small picture's buffer could not be made, 2 for a
  // big one (`failSmall`/`failBig` make it fail, for tests of the messages).
  int Initialise(bool failSmall = false, bool failBig = false);

  // `fall` (n): 1 to 3 start weather kind n - 1; 0 fades it out.
  void Fall(int n);
  // `filter`: velocity, and for n = 1 a new overlay from a picture file's
  // bytes (empty: the file is missing and the overlay stays as it was); 0
  // fades it out. False when the overlay's buffer could not be made.
  bool Filter(int n, std::string_view name, std::span<const uint8_t> file, int vx, int vy);
  // The composer drew a system button: the overlay goes off.
  void OverlayOff() { overlay_.state = 0; }
  // Both off (the return to the title).
  void Reset();
  // What a saved game holds of them while they are off, kept for its next
  // save: the weather's kind (one of the kinds there are) and the overlay's
  // picture name and velocities. Nothing starts.
  void KeepSettings(int kind, std::string_view overlayName, int vx, int vy);

  // The weather, then the overlay, onto a 1280 x 720 screen; with `advance`
  // they move and fade one step first. `suppress` (noScreenEffects) draws
  // nothing while the states still advance.
  void DrawParticles(CBuffer& target, bool advance, bool suppress);
  bool Active() const { return state_ != 0 || overlay_.state != 0; }

  // State, for tests and the save file.
  int state() const { return state_; }
  int opacity() const { return opacity_; }
  int kind() const { return kind_; }
  const std::array<Particle, kParticleCount>& particles() const { return particles_; }
  std::array<Particle, kParticleCount>& particles() { return particles_; }
  struct Overlay {
    int state = 0;
    int opacity = 0;
    CBuffer picture;
    int x = 0, y = 0;
    int vx = 0, vy = 0;
    std::string name;
  };
  const Overlay& overlay() const { return overlay_; }
  Overlay& overlay() { return overlay_; }

 private:
  void MoveDrift(Particle& p, bool& draw);
  void MoveRain(Particle& p, bool& draw);
  void DrawOverlay(CBuffer& target, bool advance, bool suppress);

  int state_ = 0;
  int opacity_ = 0;
  int kind_ = 0;
  std::array<Particle, kParticleCount> particles_{};
  std::array<ParticlePicture, kWeatherKinds> small_{};
  std::array<ParticlePicture, kWeatherKinds> big_{};
  Overlay overlay_;
};

}  // namespace shiori
