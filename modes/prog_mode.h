// The frame of every system screen (save and load, the confirmation, the
// configuration, the galleries, the music room, the endings, the logo, the
// movie and the status screen). While it is shown a screen is a window hook
// that runs a modal loop of its own on the main thread: the engine's frame
// loop and the script stand still, the screen pumps the window's messages,
// reads the key manager, draws into the visible screen and presents it, and
// finally returns one integer to whoever launched it. docs/system-screens.md
// says how to write one.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "gfx/blend_tables.h"
#include "gfx/buffer.h"
#include "gfx/presenter.h"
#include "input/key_manager.h"
#include "modes/mode_host.h"
#include "platform/critical_section.h"
#include "platform/win_hook.h"

namespace shiori {

// What every screen works with, handed over by its launcher.
struct ModeParts {
  IModeHost& host;
  Presenter& presenter;
  const BlendTables& blendTables;
  // The engine's input manager (made at start-up, before any screen runs).
  CKeyManager* const& keyManager;
};

class IProgMode : public platform::IWinHook {
 public:
  IProgMode(std::string_view name, const ModeParts& parts) : name_(name), parts_(parts) {}
  ~IProgMode() override = default;
  IProgMode(const IProgMode&) = delete;
  IProgMode& operator=(const IProgMode&) = delete;

  // WM_PAINT paints the invalid part of the window from the visible screen;
  // WM_CLOSE ends the screen with -1 and marks it closed. Never ends the
  // dispatch.
  intptr_t OnMessage(platform::IWindow* window, uint32_t message, uintptr_t wParam,
                     intptr_t lParam) override;

  // The pointer at (0, 0), Enter, then the loop; the result.
  int Run();
  // Copies a rectangle of the visible screen to the window (nothing after
  // the screen failed with -1).
  virtual void Paint(int x, int y, int w, int h);
  // One message, Update, the sound step and the first held key's handler
  // per pass, until a handler or WM_CLOSE ends the screen.
  virtual int Loop();
  virtual void Enter() {}
  virtual void Update() {}
  virtual void OnDecide() {}  // KEY_OK: Enter, keypad Enter, left button
  virtual void OnCancel() {}  // KEY_CANCEL: Space, right button
  virtual void OnUp() {}
  virtual void OnDown() {}
  virtual void OnLeft() {}
  virtual void OnRight() {}
  virtual void OnSkip() {}  // KEY_CTRL: right Ctrl

  std::string_view Name() const { return name_; }

  // The screen's state (the loop goes on while m_bRunning is non-zero).
  int m_bRunning = 0;
  int m_nResult = -1;
  platform::Point m_ptCursor{};  // the pointer on the 1280 x 720 screen
  int m_bClosed = 0;             // WM_CLOSE came while it ran: it never runs again
  int m_bPresent = 1;            // the loop presents the scaled screen itself

  // The visible screen surface, for the length of one launch.
  CBuffer* screen = nullptr;
  // The shortest step of the screen's fades (the status screen's are slower).
  uint32_t fadeStepMs = 15;

 protected:
  // One pass of the pump (and the pointer's glide); false once the screen
  // ended or the program is ending.
  bool PumpPass();
  // Whether `key` is held now; refreshes m_ptCursor.
  bool Held(uint32_t key);
  // A screen's row of its sound table (0 ... 3), drawn per opening from the
  // clock as the C runtime's generator of the original compiler draws it:
  // the same clock gives the same row on every system.
  int SoundRowFromClock() {
    const uint32_t next = host().Now() * 214013u + 2531011u;
    return static_cast<int>((next >> 16) & 0x7FFF) & 3;
  }
  // A screen's work buffer: what it is, its size and its name in the
  // message shown when it cannot be made.
  struct WorkBuffer {
    CBuffer& buffer;
    int width;
    int height;
    const char* name;
  };
  // Makes the buffers in order (all failing when `fail`, the fault point):
  // null, or the name of the first that could not be made, every one of
  // them freed again.
  const char* MakeWorkBuffers(std::initializer_list<WorkBuffer> buffers, bool fail);
  // Reads the pointer into m_ptCursor.
  void RefreshCursor() { Held(0); }
  // Where the pointer is now, even while a button is held (key queries keep
  // the place where a click was pressed).
  platform::Point LivePointer() {
    CKeyManager* keys = parts_.keyManager;
    if (!keys) return m_ptCursor;
    keys->RefreshPointer();
    return keys->CachedPointerToVirtual();
  }
  // Pumps until `key` is let go (or the program ends).
  void WaitForRelease(uint32_t key);
  // Pumps until `ms` have passed since `since`.
  void PumpUntil(uint32_t since, uint32_t ms);
  void PaintAll() { Paint(0, 0, kScreenWidth, kScreenHeight); }
  // A system sound, except while right Ctrl is held, after the screen
  // stopped, or for the name "nonfile".
  void PlaySystemSound(std::string_view name);
  void MovePointerTo(platform::Point virt);
  void GlidePointerTo(platform::Point virt);

  // Fades of the visible screen (screen_fades.cpp). Each step paints the
  // whole screen and lasts at least 15 ms; right Ctrl ends a fade at once;
  // with the player's noScreenEffects there are no steps, only the end.
  // `picture` to black through the multiply rows 224 ... 32.
  // `alongside`, when given, runs at each step with the step's row (the
  // scene gallery fades the music with it).
  void FadeOut(const CBuffer& picture, const std::function<void(int row)>& alongside = nullptr);
  // Black to `picture` through the rows 32 ... 224.
  void FadeIn(const CBuffer& picture);
  // `from` to `to` in three steps, 64, 128 and 192 of 256 of `to`.
  void CrossFade(const CBuffer& from, const CBuffer& to);
  // The visible screen as `picture` through row `row` of the multiply
  // table (the step of a fade), not painted.
  void DrawFadeLevel(const CBuffer& picture, int row);
  // The steps every fade shares, `draw` making the picture of each level.
  void FadeSteps(std::initializer_list<int> levels, const std::function<void(int)>& draw);

  IModeHost& host() { return parts_.host; }
  CKeyManager* keyManager() { return parts_.keyManager; }
  Presenter& presenter() { return parts_.presenter; }
  const BlendTables& blendTables() const { return parts_.blendTables; }

 private:
  std::string_view name_;
  ModeParts parts_;
  // Held while the screen paints: WM_PAINT may arrive from a pump inside a
  // handler that is painting.
  platform::CCriticalSection m_Lock;
};

}  // namespace shiori
