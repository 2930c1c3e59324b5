// The messages service's inside: the windows' state, the display screen's
// text state, the name plate pictures, the auto timer and the backlog; the
// service is the windows' host (IMessageHost) and the voices' view of the
// read marks and the backlog (IVoiceLines). Only app/messages/ and the
// service's tests include this header.
#pragma once

#include <string>

#include "app/messages/messages_service.h"
#include "app/scene/scene_service.h"
#include "app/sound/voice_lines.h"
#include "gfx/anti_font.h"
#include "gfx/graphic_record.h"
#include "scene/backlog.h"
#include "scene/message_context.h"
#include "scene/message_window.h"
#include "script/arguments.h"

namespace shiori {

class MessagesServiceImpl final : public MessagesService,
                                  public IMessageHost,
                                  public IVoiceLines,
                                  public ISceneOverlays {
 public:
  explicit MessagesServiceImpl(MessagesNeeds needs) : needs_(std::move(needs)) {}
  MessagesServiceImpl(const MessagesServiceImpl&) = delete;
  MessagesServiceImpl& operator=(const MessagesServiceImpl&) = delete;

  // MessagesService (message_windows.cpp)
  void RegisterCommands(script::Interpreter& interpreter) override;
  void LoadCells() override;
  void FreeCells() override;
  int TextSize() const override { return textSize_; }
  void SetTextSize(int size) override { textSize_ = size; }
  void SetWordWrap(bool on) override { wordWrap_ = on; }
  void ShowTextLine(std::string_view sjisLine) override;
  void ShowChoiceBlock(std::string_view sjisBlock) override;
  void SelectWindow(std::string_view sjisLine) override;
  void TextLineBreak() override;
  void FontChanged() override;
  void ResetForNewScene() override;
  void TypingTick() override;
  void PointerMoved() override;
  void Release() override;
  void Cancel() override;
  void Key(uint32_t code) override;
  void GlideToCurrentChoice() override;
  bool AnyWindowShown() const override;
  bool WindowShownNow() override;
  void RedrawWindowText() override;
  bool WaitIconStep(int& x, int& y, int& w, int& h) override;
  void HideWindows(bool fromScene) override;
  bool WindowStep(int effectKind) override;
  // (auto_skip.cpp)
  void ReturnedToTitle() override { readTextColouring_ = 1; }
  void TextWaitStep() override;
  void ToggleAutoMode() override;
  void StartSkipping() override;
  // (backlog_commands.cpp)
  void ClearBacklogAndPendingText() override;
  void Wheel(int wheel) override;
  bool BacklogOpen() override { return backlog_.open; }
  void DrawBacklog() override;
  // (window_state.cpp)
  void CollectInto(save::SaveImage& image) const override;
  void ResetWindows() override;
  void ApplyFrom(const save::SaveImage& image) override;
  void ApplyTextFrom(const save::SaveImage& image) override;
  void NoteRestoredTextRead() override;
  void ShowRestoredText() override;
  void ShowWindowAfterLoad() override;
  IVoiceLines& VoiceLines() override { return *this; }
  ISceneOverlays& Overlays() override { return *this; }

  // ISceneOverlays (HideWindows, WindowStep and ShowWindowAfterLoad above)
  bool WindowShown() override { return WindowShownNow(); }
  void RedrawMessageText() override { RedrawWindowText(); }
  bool WaitCursorStep(int& x, int& y, int& w, int& h) override { return WaitIconStep(x, y, w, h); }
  bool BacklogShown() override { return backlog_.open; }
  void RedrawBacklog() override { DrawBacklog(); }
  void DrawSceneButtonCaption(const SceneButton& button, CBuffer& scene) override;

  // IMessageHost (message_host.cpp)
  uint32_t Now() override { return needs_.now(); }
  void Debug(std::string_view sjisText) override;
  std::string VariableText(std::string_view name, bool& found) override;
  bool NextLineEmpty() override;
  void SetSaveLoadAllowed(bool allowed) override;
  void RecomposeScene() override;
  void ShowRegion(int x, int y, int w, int h) override;
  void ShowAll() override;
  bool Pointer(int& x, int& y) override;
  bool PumpOne() override;
  bool AdvanceKeyHeld() override;
  void SetRegInt(int32_t value) override;
  void ReportAtLine(std::string_view sjisText) override;
  void WarpPointer(int x, int y) override;
  void RecordBacklog(std::string_view sjisLine) override { RecordBacklogText(sjisLine); }
  void UpdateReadMarks() override { MarkReadPosition(); }
  bool StopSkippingHere() override;
  bool ShowAsRead() override;
  void PlayVoice(std::string_view sjisName) override;
  void StartAutoTimer(int characters) override;
  bool AutoModeOn() override;
  void RunSystemButton(std::string_view word) override { needs_.runSystemButton(word); }

  // IVoiceLines
  void MarkLineRead() override { MarkReadPosition(); }
  bool LineUnread() override { return CurrentLineUnread(); }
  void AttachVoiceToNextText(std::string_view sjisName) override;

  // The windows' host view for the scene's message routines.
  MessageContext Context();
  // The state itself (the commands and the tests).
  MessageState& State() { return state_; }
  Backlog& History() { return backlog_; }
  const GraphicRecord& NamePlate() const { return namePlate_; }
  // A picture of a window (frame, icon or button) by name; none when empty.
  void LoadWindowPicture(GraphicRecord& record, std::string_view name);
  // One property of `wnd` (or of `wbl`'s window), from slot `first` on.
  void ApplyWindowProperty(MessageWindow& w, int property, const script::ArgumentSlots& a,
                           int first);
  void SetReadTextColouring(bool on) { readTextColouring_ = on ? 1 : 0; }
  void PostToWindow(uint32_t message, uintptr_t wParam) { needs_.post(message, wParam); }

  // Read marks, skipping and auto mode (auto_skip.cpp).
  void MarkReadPosition();
  bool CurrentLineUnread();
  void HoldToSkip();
  void ToggleSkip();
  uint32_t AutoDelay(int characters) const;

  // The backlog (backlog_commands.cpp).
  Backlog::Metrics BacklogMetrics() const;
  void RecordBacklogText(std::string_view sjisText);
  bool OpenBacklog(bool onFirstPage);
  void CloseBacklog();
  // One page back (-1) or on (1, closing after the newest); to the first or
  // the newest page (opening the backlog there when it is closed).
  void BacklogPage(int step);
  void BacklogJump(bool toFirst);
  void BacklogClick();
  void BacklogPointerMoved();
  void ShowBacklogPage();
  void SkipAndBacklogKeys(uint32_t code);

 private:
  // The message font from the settings and `fnt`, into the renderer.
  void ApplyMessageFont();
  // readal; wbl.
  void RegisterAutoSkipCommands(script::Interpreter& interpreter);
  void RegisterBacklogCommands(script::Interpreter& interpreter);

  MessagesNeeds needs_;
  // The script service (it outlives this one).
  ScriptService* Script() const { return needs_.script.get(); }
  MessageState state_;
  ScreenText displayText_;
  GraphicRecord namePlate_;
  GraphicRecord nameCell_;
  GraphicRecord messageCell_;
  // The message text's size now (the settings' size until a script changes
  // it).
  int textSize_ = 20;
  bool wordWrap_ = false;
  // Read text is drawn in its own colour (`readal`; on at start and at the
  // title).
  int readTextColouring_ = 1;
  struct AutoTimer {
    bool set = false;         // a deadline is pending
    uint32_t deadline = 0;    // engine clock
    int characters = 0;       // of the last text
    bool afterVoice = false;  // a voice held the wait: a short pause after it
  } autoTimer_;
  Backlog backlog_;
};

}  // namespace shiori
