/*
 * Create stores the record, creates the OS window and attaches the hook list. Deliver then sends
 * messages to the hooks while attached and falls back to closing on kWmClose. Destroy notifies the
 * hooks before closing the OS window. The destructor detaches first, so closing from there skips
 * the hooks.
 */
#include "app/window.h"

namespace shiori {

CWindow::~CWindow() {
  attached_ = false;
  hooks_.Clear();
  if (created_ && os_.Exists()) os_.Destroy();
}

int CWindow::Create(const WindowCreateRecord& record) {
  record_ = record;
  platform::WindowCreateInfo info;
  info.sjisTitle = record.title;
  info.className = record.className;
  info.clientWidth = record.width;
  info.clientHeight = record.height;
  info.style = record.style;
  info.exStyle = record.exStyle;
  const int result = os_.Create(info);
  // On failure created_ stays false, so Handle returns null and the destructor does not destroy
  // anything.
  if (result != platform::kCreateOk) return result;
  created_ = true;
  attached_ = true;
  style_ = record.style;
  return 0;
}

intptr_t CWindow::Deliver(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == platform::kWmQuit) return 0;  // a thread message: no window gets it
  if (attached_) {
    if (intptr_t result = hooks_.Dispatch(&os_, message, wParam, lParam)) return result;
  }
  // The default handling of what no hook decided.
  if (message == platform::kWmClose) Destroy();
  return 0;
}

void CWindow::Destroy() {
  // The destroying_ flag stops a hook that reacts to kWmDestroy from entering Destroy again.
  if (!created_ || !os_.Exists() || destroying_) return;
  destroying_ = true;
  if (attached_) hooks_.Dispatch(&os_, platform::kWmDestroy, 0, 0);
  os_.Destroy();
  destroying_ = false;
}

void CWindow::SetStyle(uint32_t style) {
  style_ = style;
  os_.SetStyle(style);
}

void CWindow::CentreOn(int width, int height) {
  // For a 1920 x 1080 screen the offsets are 320 and 180. A screen smaller than 1280 x 720 gives
  // negative offsets. With centreVertically at 0, the vertical offset stays 0.
  offsetX_ = (width - 1280) / 2;
  offsetY_ = centreVertically ? (height - 720) / 2 : 0;
}

}  // namespace shiori
