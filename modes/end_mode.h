// The endings list: which of the game's five endings the player has
// reached, one row each under a heading, on one static page that any
// decide or cancel press closes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/buffer.h"
#include "input/key_codes.h"
#include "modes/prog_mode.h"
#include "modes/screen_buttons.h"

namespace shiori {

class CAntiFont;

class IEndingsHost {
 public:
  virtual ~IEndingsHost() = default;
  // The persistent global of that name (in any case) when it is an integer.
  virtual std::optional<int32_t> GlobalInt(std::string_view sjisName) = 0;
  // The five endings' character names, as the game supplies them (empty
  // where it supplies none).
  virtual std::array<std::string, 5> EndingNames() = 0;
  virtual CAntiFont& Font() = 0;
  // The game's picture as it was when the screen opened.
  virtual const CBuffer* GameScreen() = 0;
};

class CEndMode final : public IProgMode {
 public:
  CEndMode(const ModeParts& parts, IEndingsHost& endings)
      : IProgMode("endings", parts), endings_(endings) {}
  ~CEndMode() override { FreeBuffers(); }

  // The launch's parts: the buffers made (the name of one that could not be
  // made, else null), and freed.
  const char* Prepare(bool failBuffers);
  void Finish() { FreeBuffers(); }

  void Enter() override;
  void OnDecide() override { Close(KEY_OK); }
  void OnCancel() override { Close(KEY_CANCEL); }

  static constexpr int kRows = 6;
  static constexpr int kHeading = 5;
  static const std::array<ButtonRect, kRows> kItems;
  // The text of row `row` (0 ... 4) as the page shows it now.
  std::string RowText(int row);

 private:
  void FreeBuffers();
  void Close(uint32_t key);

  IEndingsHost& endings_;
  // The game's names, read once an opening (the page draws five rows).
  std::array<std::string, 5> names_;
  bool namesRead_ = false;
  // The background, "Back DIB " (the page being drawn) and "Back Surface "
  // (a copy of the page).
  CBuffer background_, work_, page_;
};

}  // namespace shiori
