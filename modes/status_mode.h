// The status screen: five gauges summing up the story (three heroines, the
// three together, and a fifth once the game has been finished) read from
// script variables. It shows each gauge at the level the player saw last,
// animates every changed one in turn, and records the levels it showed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "gfx/buffer.h"
#include "gfx/image_set.h"
#include "modes/prog_mode.h"
#include "modes/screen_buttons.h"

namespace shiori {

class IStatusHost {
 public:
  virtual ~IStatusHost() = default;
  // A root-list integer by name (any case); nothing when there is none.
  virtual std::optional<int32_t> RootInt(std::string_view name) = 0;
  // Written only when it exists as an integer.
  virtual void SetRootInt(std::string_view name, int32_t value) = 0;
};

class CStigmaMode final : public IProgMode {
 public:
  CStigmaMode(const ModeParts& parts, IStatusHost& values)
      : IProgMode("status", parts), values_(values) {}
  ~CStigmaMode() override { FreeBuffers(); }

  // Set by the launcher: 0, 1 or 2, and the scene shown while it opens.
  int page = 0;
  const CBuffer* scene = nullptr;

  const char* Prepare(bool failBuffers);
  // The levels written back (also when the screen ended at once), the
  // buffers freed.
  void Finish();

  void Enter() override;
  void Update() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override { WaitForRelease(KEY_UP); }
  void OnDown() override { WaitForRelease(KEY_DOWN); }
  void OnLeft() override { WaitForRelease(KEY_LEFT); }
  void OnRight() override { WaitForRelease(KEY_RIGHT); }

  static constexpr int kGauges = 5;
  static constexpr int kReturnItem = 40;
  static const ButtonRect kReturn;
  // Where each gauge lies, and its highest level.
  static const std::array<platform::Rect, kGauges> kGaugeAreas;
  static const std::array<int, kGauges> kTopLevel;
  // The picture of gauge `g` at `level` in the chip sheet; nothing for a
  // level the gauge does not have.
  static std::optional<ChipPosition> GaugeChip(int g, int level);

  struct Gauge {
    int level = 0;     // the level now (read, or on pages 1 and 2 computed)
    int previous = 0;  // the level shown last time
  };
  const Gauge& GaugeAt(int g) const { return gauges_[static_cast<size_t>(g)]; }
  int Stage() const { return counter_; }
  int Phase() const { return phase_; }
  bool GameFinished() const { return gameEnd_ != 0; }

 private:
  void FreeBuffers();
  void ReadValues();
  void DrawGauge(int g, int level, CBuffer& target);
  void Compose(CBuffer& target, bool current);
  void StageStep();
  bool Changed(int g) const;
  void EffectStep(int g, platform::Point at);
  void BlendStep(int g, int n);
  void NextStage();

  IStatusHost& values_;
  std::array<Gauge, kGauges> gauges_{};
  int gameEnd_ = 0;
  int phase_ = 0;
  int counter_ = 0;
  uint32_t lastStep_ = 0;
  int hovered_ = kNoItem;
  int previous_ = kNoItem;
  int position_ = 0;  // within the effect's sequence
  bool loaded_ = false;
  // "Back Surface ", "Base Surface " (the page as it should look now),
  // "Backup Surface ", the mask plane, the chip sheet and the effect.
  CBuffer back_, base_, backup_;
  std::vector<uint8_t> mask_;
  ImageSet chips_, effect_;
};

}  // namespace shiori
