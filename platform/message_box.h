// Modal message boxes. Text and caption are Shift-JIS (the engine's own
// encoding); backends convert at their edge.
#pragma once

#include <cstdint>
#include <string_view>

namespace shiori::platform {

class IWindow;

// Classic flag and answer values.
inline constexpr uint32_t kMbOk = 0x0;
inline constexpr uint32_t kMbOkCancel = 0x1;
inline constexpr uint32_t kMbYesNo = 0x4;
inline constexpr uint32_t kMbIconError = 0x10;
inline constexpr uint32_t kMbIconQuestion = 0x20;
inline constexpr uint32_t kMbIconWarning = 0x30;
inline constexpr uint32_t kMbIconInformation = 0x40;
inline constexpr uint32_t kMbDefButton2 = 0x100;

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  // Shows the box (owned by `owner` when given) and returns the answer (kIdOk, ...).
  virtual int Show(IWindow* owner, std::string_view sjisText, std::string_view sjisCaption,
                   uint32_t flags) = 0;
};

// The button a box answers with when the player just presses Enter.
int DefaultAnswer(uint32_t flags);

}  // namespace shiori::platform
