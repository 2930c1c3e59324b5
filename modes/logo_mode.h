// The maker's logo at start: two pictures one after the other, the first
// with a jingle and held until a second after it has ended, with slow fades
// of their own that the player's "no screen effects" does not shorten. It
// leaves the screen black for the game's first frame.
#pragma once

#include "gfx/buffer.h"
#include "modes/prog_mode.h"

namespace shiori {

class CBlandLogo final : public IProgMode {
 public:
  explicit CBlandLogo(const ModeParts& parts) : IProgMode("logo", parts) {}
  ~CBlandLogo() override { Release(picture_); }

  // The launch's parts: the buffer made (its name when it could not be),
  // and, after the loop, the jingle stopped and the buffer freed.
  const char* Prepare(bool failBuffers);
  void Finish();

  void Enter() override;
  // A game without its logo starts at once: no pass of the pump is spent.
  int Loop() override { return m_bRunning ? IProgMode::Loop() : m_nResult; }
  void Update() override;
  void OnDecide() override;
  void OnSkip() override;

  // The jingles, one drawn at random.
  static const char* const kJingles[4];
  int JingleRow() const { return jingleRow_; }

 private:
  bool Load(const char* name);
  // False when the player's cancel ended the screen during the fade.
  bool FadeIn();
  bool FadeOut();
  bool Step(int row, const CBuffer& from);
  // Holds the picture `ms` after `since` (restarted while the jingle plays
  // when `untilJingleEnds`): false when cancel ended the screen.
  bool Hold(uint32_t ms, bool untilJingleEnds);

  int jingleRow_ = 0;
  CBuffer picture_;  // "Back Surface "
};

}  // namespace shiori
