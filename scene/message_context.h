// What the message windows work with: their state, the scene and its
// screens, the text renderer with the display screen's text state, the
// engine flags, the settings they read, and the engine's side (clock,
// messages, script lookups, presenting, and the hooks of the backlog, the
// read-already marks, sound, choices and auto mode).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/skip_state.h"
#include "gfx/anti_font.h"
#include "scene/message_window.h"
#include "scene/scene_context.h"

namespace shiori {

class IMessageHost {
 public:
  virtual ~IMessageHost() = default;
  virtual uint32_t Now() = 0;
  // A script mistake, caption "デバッグ" (Shift-JIS text).
  virtual void Debug(std::string_view sjisText) = 0;
  // The string value of a variable (current context, then root); found
  // tells whether it exists.
  virtual std::string VariableText(std::string_view name, bool& found) = 0;
  // Whether the script line after the current one is empty.
  virtual bool NextLineEmpty() = 0;
  // Save and load switches of the interpreter (text mode 0 only).
  virtual void SetSaveLoadAllowed(bool allowed) = 0;
  // The scene screens built again from the sprite table.
  virtual void RecomposeScene() = 0;
  // A rectangle of the display screen, or all of it, to the window.
  virtual void ShowRegion(int x, int y, int w, int h) = 0;
  virtual void ShowAll() = 0;
  // The pointer in screen coordinates; false when the program is not the
  // active window (it then counts as (0, 0)).
  virtual bool Pointer(int& x, int& y) = 0;
  // The modal fade of wndon/wndoff: one message pumped (false when the
  // program closes) and the advance key.
  virtual bool PumpOne() = 0;
  virtual bool AdvanceKeyHeld() = 0;

  // `reg` becomes an integer; a mistake reported with the script's file and
  // line; the pointer moved (screen coordinates).
  virtual void SetRegInt(int32_t value) = 0;
  virtual void ReportAtLine(std::string_view sjisText) = 0;
  virtual void WarpPointer(int x, int y) = 0;

  // The backlog records a text as assembled (or a choice, or a line break
  // of text mode 2).
  virtual void RecordBacklog(std::string_view sjisLine) = 0;
  // The read-already store: the script's position marked as reached;
  // whether skipping stops at the text now typed (not read before, and
  // skipping passes read text only); whether the text is drawn as read.
  virtual void UpdateReadMarks() = 0;
  virtual bool StopSkippingHere() = 0;
  virtual bool ShowAsRead() = 0;
  // A voice escape of the text; the auto-mode deadline from the character
  // count; whether auto mode is on; a system button's action.
  virtual void PlayVoice(std::string_view sjisName) = 0;
  virtual void StartAutoTimer(int characters) = 0;
  virtual bool AutoModeOn() = 0;
  virtual void RunSystemButton(std::string_view word) = 0;
};

struct MessageContext {
  MessageState& m;
  SceneContext scene;
  CAntiFont& font;
  ScreenText& screenText;
  IMessageHost& host;
  uint32_t& waitState;
  int& skipState;
  int textMode = 0;
  int textSpeed = 0;
  bool antiAliased = true;
  // The configuration's setting that makes fades end at once.
  bool hurry = false;
  // The name plate pictures (null when not loaded).
  const GraphicRecord* plate = nullptr;
  const GraphicRecord* plateCell = nullptr;

  CBuffer& Display() { return *scene.screens.display; }
  int Opacity255() const { return scene.windowOpacity * 255 / 100; }
  bool Skipping() const { return IsSkipping(skipState); }
  int CharAdvance(const MessageWindow& w) const { return w.cellWidth + m.charSpacing; }
  int LineAdvance(const MessageWindow& w) const { return w.cellHeight + m.lineSpacing; }
  int PlateWidth() const;
  int PlateHeight() const;
  // The size restored under the plate: namecell1.bmp's, else the plate
  // picture's, else nothing (0).
  int PlateCellWidth() const;
  int PlateCellHeight() const;
};

// Screen selectors of the drawing routines.
CBuffer* ScreenBySelector(MessageContext& ctx, int selector);

}  // namespace shiori
