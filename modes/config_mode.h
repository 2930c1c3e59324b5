// The configuration screen: the player's settings on two pages, the
// display, text and reading options on the first and the sound on the
// second (three volumes and switches, and a volume and a switch for each of
// ten speaker groups). Every change reaches the running engine at once; the
// font and the window's opacity, shown in a preview, when the screen closes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gfx/buffer.h"
#include "gfx/image_set.h"
#include "modes/prog_mode.h"
#include "modes/screen_buttons.h"
#include "save/system_settings.h"

namespace shiori {

class CAntiFont;

// What the screen asks of the engine around it.
class IConfigScreenHost {
 public:
  virtual ~IConfigScreenHost() = default;
  // The engine's settings, changed in place.
  virtual SystemSettings& Settings() = 0;
  // The window or the full screen, at once.
  virtual void SetDisplayMode(int mode) = 0;
  enum SoundKind { kMusic, kVoice, kEffects };
  // After its "on" setting changed: the kind's sound stops or starts again.
  virtual void SoundSwitched(SoundKind kind, bool on) = 0;
  // After a volume setting changed: what plays takes it at once.
  virtual void VolumesChanged() = 0;
  // The player's yes to putting every setting back to its default.
  virtual bool AskReset() = 0;
  virtual CAntiFont& Font() = 0;
};

class CConfigMode final : public IProgMode {
 public:
  CConfigMode(const ModeParts& parts, IConfigScreenHost& engine)
      : IProgMode("config", parts), engine_(engine) {}
  ~CConfigMode() override { FreeBuffers(); }

  // The launch's parts: the buffers made (the name of one that could not be
  // made, else null), and freed.
  const char* Prepare(bool failBuffers);
  void Finish() { FreeBuffers(); }
  // The screen's font and opacity when it closed (the launcher applies
  // them when they changed).
  const SystemSettings& Working() const { return working_; }

  void Enter() override;
  void Update() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  // Items.
  static constexpr int kItemCount = 58;
  static constexpr int kFontName = 13;
  static constexpr int kPreviousFont = 14;
  static constexpr int kNextFont = 15;
  static constexpr int kPreview = 20;
  static constexpr int kAutoSpeed = 12;
  static constexpr int kOpacity = 21;
  static constexpr int kMusicVolume = 24;
  static constexpr int kMusicSwitch = 25;
  static constexpr int kVoiceVolume = 26;
  static constexpr int kVoiceSwitch = 27;
  static constexpr int kEffectsVolume = 28;
  static constexpr int kEffectsSwitch = 29;
  static const std::array<ButtonRect, kItemCount> kItems;
  // A slider's track length (the knob's travel), 0 for other items.
  static int TrackLength(int item);
  // The slider's value (0 ... 100) for a knob `offset` pixels along.
  static int SliderValue(int item, int offset);
  static int KnobOffset(int item, int value);
  // The chip sheet holds each page's items where they lie on the screen,
  // the page side by side (page 1 at x + 1280), one layer of the whole
  // screen per state (normal, hover, pressed) below each other.
  static constexpr int kSheetWidth = 2560;
  static constexpr int kSheetHeight = 2160;

  // The knob of slider `item` moved to `offset` along its track, as a drag
  // or the arrow keys move it: the setting follows, and the knob (and for
  // the opacity the preview) is drawn and painted.
  void SetSlider(int item, int offset);

  int Page() const { return page_; }
  int Hovered() const { return hovered_; }
  // The chosen face's place in the font list; -1 while it is one the list
  // does not hold.
  int FontIndex() const { return fontIndex_; }
  int KnobOf(int item) const { return knob_[static_cast<size_t>(item)]; }

 private:
  enum Kind { kTab, kChoice, kSlider, kToggle, kDisplay, kArrow, kButton };
  static Kind KindOf(int item);
  bool OnPage(int item) const;
  int Hit(platform::Point p) const;

  void FreeBuffers();
  bool LoadPage(int page);
  void ReadControls();
  // The item in its current picture (chosen, on, hovered), from the
  // background; not painted.
  void DrawItem(int item, bool hovered);
  void DrawPage();
  void DrawFontName();
  void DrawPreview();
  void PaintItem(int item);

  // What choosing an item does to the settings and the engine.
  bool Chosen(int item) const;
  void Choose(int item);
  void Toggle(int item);
  void Drag(int item);
  void StepFont(int step);
  void Reset();
  void ApplyAll();
  void MoveTo(int item);
  void Step(uint32_t key, int direction);

  IConfigScreenHost& engine_;
  SystemSettings working_;
  int page_ = 0;
  int hovered_ = kNoItem;
  int previous_ = kNoItem;
  int fontIndex_ = 0;
  std::array<int, kItemCount> knob_{};  // sliders' offsets, toggles' states
  // "Back Surface" (the page's background), "Backup Surface", the chip
  // sheet ("Chip Surface") and the message window of the preview.
  CBuffer back_, backup_;
  ImageSet chips_, window_;
};

}  // namespace shiori
