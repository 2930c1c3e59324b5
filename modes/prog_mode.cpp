/*
 * Implements the frame shared by the system screens. Run resets the pointer, calls Enter, then
 * Loop, which keeps going while PumpPass succeeds. Each pass pumps once, calls Update and the
 * host's sound step, then hands only the first held key, tested in a fixed order, to its handler.
 * Handlers end the screen by clearing m_bRunning, and WM_CLOSE ends it with -1. Held,
 * WaitForRelease and PumpUntil are built on host().Pump and the key manager, and painting goes
 * through Paint under m_Lock.
 */
#include "modes/prog_mode.h"

#include "input/key_codes.h"
#include "platform/messages.h"
#include "res/sjis_name.h"

namespace shiori {

intptr_t IProgMode::OnMessage(platform::IWindow*, uint32_t message, uintptr_t, intptr_t) {
  if (message == platform::kWmPaint) {
    PaintAll();
  } else if (message == platform::kWmClose) {
    // A result of -1 also makes Paint do nothing from here on, so nothing is drawn into a window
    // that is closing.
    m_nResult = -1;
    m_bRunning = 0;
    m_bClosed = 1;
  }
  return 0;
}

int IProgMode::Run() {
  m_ptCursor = {0, 0};
  Enter();
  Loop();
  return m_nResult;
}

void IProgMode::Paint(int x, int y, int w, int h) {
  // Empty or negative rectangles are dropped before the lock is taken.
  if (m_nResult == -1 || w <= 0 || h <= 0) return;
  platform::ScopedLock lock(m_Lock);
  presenter().ShowRegion(x, y, x, y, w, h);
}

bool IProgMode::PumpPass() {
  if (!host().Pump()) {
    // The program is ending (the window went, or the run's frames are
    // spent): nothing more will answer this screen.
    if (m_bRunning) m_nResult = -1;
    m_bRunning = 0;
    return false;
  }
  // The glide advances one step per pass, so a GlidePointerTo spreads over many passes.
  if (CKeyManager* keys = parts_.keyManager) keys->StepGlide();
  return m_bRunning != 0;
}

bool IProgMode::Held(uint32_t key) {
  CKeyManager* keys = parts_.keyManager;
  if (!keys) return false;
  platform::Point client{};
  // The pointer is read even when the key is not held, so RefreshCursor's Held(0) only updates
  // m_ptCursor.
  const bool held = keys->IsPressed(key, &client) == 1;
  m_ptCursor = keys->ClientToVirtualPoint(client);
  return held;
}

void IProgMode::WaitForRelease(uint32_t key) {
  while (Held(key)) {
    // A failed pump ends the wait; otherwise a closed window would leave this loop spinning.
    if (!host().Pump()) return;
    if (CKeyManager* keys = parts_.keyManager) keys->StepGlide();
  }
}

void IProgMode::PumpUntil(uint32_t since, uint32_t ms) {
  // Unsigned subtraction keeps the elapsed time right even when the clock wraps past zero.
  while (host().Now() - since < ms) {
    if (!host().Pump()) return;
  }
}

void IProgMode::PlaySystemSound(std::string_view name) {
  if (!m_bRunning || Held(KEY_CTRL)) return;
  if (SjisNamesEqualIgnoringCase(name, "nonfile")) return;
  host().PlaySystemSound(name);
}

void IProgMode::MovePointerTo(platform::Point virt) {
  if (CKeyManager* keys = parts_.keyManager) keys->WarpCursor(virt);
}

void IProgMode::GlidePointerTo(platform::Point virt) {
  if (CKeyManager* keys = parts_.keyManager) keys->GlideCursor(virt);
}

const char* IProgMode::MakeWorkBuffers(std::initializer_list<WorkBuffer> buffers, bool fail) {
  const int32_t* mmx = screen ? screen->mmxSwitch : nullptr;
  for (const WorkBuffer& b : buffers) {
    // On the first failure every listed buffer is released and that entry's name is returned. With
    // `fail` set this is always the first entry.
    if (fail || Create(b.buffer, BufferStorage::kHeap, b.width, b.height, mmx) != kBufferOk) {
      for (const WorkBuffer& made : buffers) Release(made.buffer);
      return b.name;
    }
  }
  return nullptr;
}

int IProgMode::Loop() {
  while (PumpPass()) {
    Update();
    host().SoundTick();
    // The first held key acts, and only it, this pass.
    if (Held(KEY_OK)) {
      OnDecide();
    } else if (Held(KEY_CANCEL)) {
      OnCancel();
    } else if (Held(KEY_UP)) {
      OnUp();
    } else if (Held(KEY_DOWN)) {
      OnDown();
    } else if (Held(KEY_LEFT)) {
      OnLeft();
    } else if (Held(KEY_RIGHT)) {
      OnRight();
    } else if (Held(KEY_CTRL)) {
      OnSkip();
    }
    // Presents once per pass, and only in scaled full-screen mode with a scaled presenter.
    if (m_bPresent && presenter().displayMode == kModeFullScaled &&
        presenter().HasScaledPresenter())
      presenter().PresentPending();
  }
  return m_nResult;
}

}  // namespace shiori
