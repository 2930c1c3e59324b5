// The save and load screen: ten pages of ten slots (and, to load, the quick
// slot), each row with its number, the file's date and the player's
// comment, the thumbnail of the row under the pointer, a marker on the slot
// written last, and an in-screen yes/no panel that, to save, holds a
// one-line field for the comment.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/buffer.h"
#include "gfx/image_set.h"
#include "input/text_field.h"
#include "modes/prog_mode.h"
#include "modes/screen_buttons.h"

namespace shiori {

class CAntiFont;

// What the screen asks of the saved games and of the engine around it.
class ISaveScreenHost {
 public:
  virtual ~ISaveScreenHost() = default;

  struct Slot {
    bool exists = false;
    int64_t writeTime = 0;  // nanoseconds since 1970 (UTC)
    std::string memo;       // Shift-JIS, from the slot's header
    std::string comment;
  };
  // Slots 0 ... 99 and the quick slot 100.
  virtual Slot ReadSlot(int slot) = 0;
  // The regular slot written last, or kNoItem.
  virtual int MostRecentSlot() = 0;
  // The slot's 560 x 315 thumbnail; false when it has none.
  virtual bool ReadThumbnail(int slot, std::vector<uint8_t>& pixels) = 0;
  // The running game into `slot` with the thumbnail: 1 written, 0 not (the
  // failure has been told).
  virtual int WriteSaveFile(int slot, const uint8_t* thumbnail, int width, int height) = 0;
  // `slot`'s game in place of the running one, without asking: 1 loaded.
  virtual int ReadSaveFile(int slot) = 0;
  // The script's memo now, and the comment the next save writes.
  virtual std::string CurrentMemo() = 0;
  virtual void SetSaveComment(std::string sjisComment) = 0;
  // The input method on, with its window at `area` of the virtual screen,
  // or off.
  virtual void TextInput(bool on, const platform::Rect& area) = 0;
  // The text renderer (its font set to the screen's by the launcher).
  virtual CAntiFont& Font() = 0;
  // The game's picture as it was when the screen opened (the thumbnail's
  // source).
  virtual const CBuffer* GameScreen() = 0;
};

class CSaveMode final : public IProgMode {
 public:
  CSaveMode(const ModeParts& parts, ISaveScreenHost& saves)
      : IProgMode("save", parts), saves_(saves) {}
  ~CSaveMode() override { FreeBuffers(); }

  static constexpr int kSaving = 0;
  static constexpr int kLoading = 1;

  // Set by the launcher before each run: the mode, and in load mode the
  // surface a loaded game's cross-fade starts from.
  int mode = kSaving;
  CBuffer* transitionSource = nullptr;

  // The launch's parts: the sound row drawn and the buffers made (the name
  // of one that could not be made, else null); the field hidden and the
  // buffers freed.
  const char* Prepare(bool failBuffers);
  void Finish();
  // Whether the run loaded a game (then the screen is not restored).
  bool Loaded() const { return loaded_; }
  // After a display-mode switch: the input method's window follows the
  // comment field.
  void DisplayModeChanged();

  intptr_t OnMessage(platform::IWindow* window, uint32_t message, uintptr_t wParam,
                     intptr_t lParam) override;
  void Enter() override;
  void Update() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  // Item numbers.
  static constexpr int kRows = 10;
  static constexpr int kFirstTab = 10;
  static constexpr int kPages = 10;
  static constexpr int kReturn = 20;
  static constexpr int kMarker = 21;
  static constexpr int kPreview = 22;
  static constexpr int kQuickRow = 23;
  static constexpr int kSavePanel = 24;
  static constexpr int kLoadPanel = 28;
  static constexpr int kComment = 27;
  static constexpr int kQuickSlot = 100;
  static const std::array<ButtonRect, 31> kItems;
  // [row][column]: 0 a slot chosen to save, 1 the save confirmed, 2 a slot
  // chosen to load.
  static const char* const kSounds[4][3];

  // What the screen shows now, for tests.
  int Page() const { return page_; }
  int RecentSlot() const { return recent_; }
  int Hovered() const { return hovered_; }
  const std::string& RowLine(int row) const { return rows_[row].line; }
  const CTextField& Field() const { return field_; }
  bool PanelOpen() const { return panelOpen_; }

 private:
  struct Row {
    std::string line;  // "No.01 2026/12/14 10:00"
    std::string memo;
    std::string comment;
    bool exists = false;
  };

  void FreeBuffers();
  bool LoadPictures();
  int SlotOfItem(int item) const;
  int RowIndex(int item) const { return item == kQuickRow ? kRows : item; }
  void BuildRows();
  // Items drawn onto the visible screen (over the background), not painted.
  void DrawItem(int item, int state);
  void DrawPage();
  void ShowThumbnail(int slot);
  void ShowCaptured();
  int NormalState(int item) const;
  void MoveTo(int item);
  void Arrow(uint32_t key, int target);

  // The yes/no panel over the screen, with its own loop.
  void RunPanel(int item);
  void DrawPanelItem(int item, int state);
  void PaintItem(int item);
  void PanelLoop(int item);
  void PanelKeys(int item, int yes, int no);
  bool InField(platform::Point p) const;
  void PanelYes(int item);
  void DrawField();
  void FocusField(bool focus);
  void CaptureThumbnail();

  ISaveScreenHost& saves_;
  int page_ = 0;
  int hovered_ = kNoItem;
  int previous_ = kNoItem;
  int recent_ = kNoItem;
  int panelHovered_ = kNoItem;
  int panelPrevious_ = kNoItem;
  int outcome_ = 0;  // the panel: 0 open, 1 done, 2 refused
  bool panelOpen_ = false;
  bool loaded_ = false;
  bool enterPressed_ = false;
  int soundRow_ = 0;
  std::array<Row, kRows + 1> rows_{};  // the page's rows, then the quick row
  // The caret's blink: on for the first half of each period since the last
  // change.
  uint32_t caretSince_ = 0;
  bool caretShown_ = false;

  // "Back Surface", "Backup Surface", "Capture Surface", the chip sheet
  // ("Chip Surface") and the panel's sheet ("YesNo Surface").
  CBuffer back_, backup_, capture_;
  ImageSet chips_, yesNo_;
  CTextField field_;
};

}  // namespace shiori
