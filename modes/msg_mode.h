// The engine's yes/no question: the question's picture with a yes and a no
// button, cross-faded in over a darkened copy of the screen (or over the
// paused movie frame). 1 yes, 2 no, -1 when it did not run.
#pragma once

#include <array>

#include "gfx/buffer.h"
#include "gfx/image_set.h"
#include "modes/prog_mode.h"
#include "modes/screen_buttons.h"

namespace shiori {

// The four questions; the wording is part of each picture.
enum ConfirmKind : int {
  kConfirmLoad = 0,   // "qload_yn.abm"
  kConfirmExit = 1,   // "end_yn.abm"
  kConfirmTitle = 2,  // "title_yn.abm"
  kConfirmReset = 3,  // "cfini_yn.abm", the configuration's defaults
};

// A movie the dialog pauses while it shows, and shows behind it.
class IPausableMovie {
 public:
  virtual ~IPausableMovie() = default;
  virtual bool IsPlaying() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // The frame on screen now, into a 1280 x 720 buffer.
  virtual void GrabFrame(CBuffer& into) = 0;
};

class CMsgMode final : public IProgMode {
 public:
  explicit CMsgMode(const ModeParts& parts) : IProgMode("confirm", parts) {}
  ~CMsgMode() override { FreeBuffers(); }

  // Set by the launcher before each run.
  int kind = 0;
  IPausableMovie* movie = nullptr;

  // The launch's parts (the engine's launcher runs them around Run).
  // The kind clamped, the sound row drawn, the buffers made: the name of a
  // buffer that could not be made, else null.
  const char* Prepare(bool failBuffers);
  // The movie resumed, the sound stopped, the buffers freed.
  void Finish();

  void Enter() override;
  void Update() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  // Item numbers.
  static constexpr int kPanel = 0;
  static constexpr int kYes = 1;
  static constexpr int kNo = 2;
  static const std::array<ButtonRect, 3> kItems;
  // The sounds: [row][column], columns 0 open (kind 0), 1 yes to quit,
  // 2 open (kind 2), 3 open (kind 3).
  static const char* const kSounds[4][4];

  int SoundRow() const { return soundRow_; }
  int Hovered() const { return hovered_; }

 private:
  void FreeBuffers();
  // The item's rectangle from the composed dialog, then its picture of
  // `chip` over it, painted.
  void DrawItem(int item, const ChipPosition& chip, bool paint = true);
  void Answer(int result);
  void FadeOutToScreen();
  void Linger();
  void MoveTo(int item);
  void Arrow(uint32_t key, int fromNothing, int fromYes, int fromNo);

  int soundRow_ = 0;
  int hovered_ = kNoItem;
  int previous_ = kNoItem;
  bool moviePaused_ = false;
  // The screen as it was ("Back DIB"), the darkened backdrop
  // ("m_SecondaryDIB"), the picture a fade starts from ("m_SecondaryDIB_tmp"),
  // the composed dialog ("Back Surface").
  CBuffer screenCopy_, backdrop_, fadeFrom_, dialog_;
  // The question's picture and its buttons ("YesNo Surface").
  ImageSet sheet_;
};

}  // namespace shiori
