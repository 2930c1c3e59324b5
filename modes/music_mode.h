// The music room: the game's sixteen tracks played on request, one at a
// time, in turn (continuous) or looping (repeat). The game's picture and
// music fade out together when it opens; the room and its track fade out
// together when it closes, and the game's music starts again.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "gfx/buffer.h"
#include "gfx/image_set.h"
#include "modes/prog_mode.h"
#include "modes/screen_buttons.h"

namespace shiori {

class IMusicRoomHost {
 public:
  virtual ~IMusicRoomHost() = default;
  // The music the game plays now, as the script's `bgm` names it (empty
  // when none).
  virtual std::string CurrentMusicName() = 0;
  virtual void PlayMusic(std::string_view sjisName, bool loop) = 0;
  virtual int MusicLoopFlag() = 0;  // 2 loop, 1 once
  virtual void SetMusicLoopFlag(int flag) = 0;
  virtual bool MusicChannelIdle() = 0;
  virtual void SetMusicAttenuation(int attenuation) = 0;
  virtual void StopMusicChannel() = 0;
  // The player's settings: the music's attenuation, and whether music plays.
  virtual int MusicAttenuationSetting() = 0;
  virtual bool MusicOn() = 0;
};

class CBGMMode final : public IProgMode {
 public:
  CBGMMode(const ModeParts& parts, IMusicRoomHost& music)
      : IProgMode("music room", parts), music_(music) {}
  ~CBGMMode() override { FreeBuffers(); }

  const char* Prepare(bool failBuffers);
  void Finish() { FreeBuffers(); }

  void Enter() override;
  void Update() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override { Arrow(0); }
  void OnDown() override { Arrow(1); }
  void OnLeft() override { Arrow(2); }
  void OnRight() override { Arrow(3); }

  static constexpr int kContinuous = 0;
  static constexpr int kRepeat = 1;
  static constexpr int kStop = 2;
  static constexpr int kReturn = 3;
  static constexpr int kFirstTrack = 4;
  static constexpr int kTracks = 16;
  static constexpr int kItemCount = 20;
  static const std::array<ButtonRect, kItemCount> kItems;
  // The arrows' targets: [item][up, down, left, right].
  static const int kArrows[kItemCount][4];

  enum PlayMode { kNormalPlay = 0, kContinuousPlay = 1, kRepeatPlay = 2 };
  int PlayModeNow() const { return playMode_; }
  int CurrentTrack() const { return track_; }
  const std::string& RememberedMusic() const { return remembered_; }

 private:
  void FreeBuffers();
  bool Load(ImageSet& set, const char* name);
  void DrawItem(int item, bool pressed);
  void DrawAll();
  void PaintItem(int item);
  void FadeWithMusic(const CBuffer& picture);
  void PlayTrack(int track);
  void SetPlayMode(int mode);
  void StopTrack();
  void Leave();
  void Arrow(int direction);

  IMusicRoomHost& music_;
  int hovered_ = kNoItem;
  int previous_ = kNoItem;
  int track_ = kNoItem;
  bool playing_ = false;
  int playMode_ = kNormalPlay;
  std::string remembered_;
  // "Back Surface ", "Backup Surface " (the game as it was, then the room),
  // the chip sheet and the track sheet ("BGMボタン Surface ").
  CBuffer back_, backup_, game_;
  ImageSet chips_, tracks_;
};

}  // namespace shiori
