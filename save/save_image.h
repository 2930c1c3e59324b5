// A saved game's file image: the engine state as the slot file lays it out
// (a header, a state block and the tagged sections STK, VAR, DEF, SEL, WND,
// SPR, BUF, ANM and GG in 32-bit little-endian units), built from a plain
// record and read back into one. The reader checks the whole image against
// the engine's table sizes before anything uses it, so a damaged or foreign
// file is refused as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shiori::save {

// Slot files in the save folder: slots 0-98 are file01-file99, slot 99 is
// file00, the quick slot 100 is file101; thumbnails add "c".
inline constexpr int kQuickSlot = 100;
std::string SlotFileName(int slot);
std::string ThumbnailFileName(int slot);
// The header's texts: the memo's field, and the longest comment kept.
inline constexpr size_t kMemoFieldBytes = 64;
inline constexpr size_t kCommentMaxBytes = 31;
inline constexpr int kThumbnailWidth = 560;
inline constexpr int kThumbnailHeight = 315;

// Type characters of a saved variable.
inline constexpr int32_t kSavedInt = '%';
inline constexpr int32_t kSavedFloat = '!';
inline constexpr int32_t kSavedText = '$';
inline constexpr int32_t kSavedContainer = '*';

struct SavedVariable {
  std::string name;
  int32_t type = kSavedInt;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string text;
  std::vector<SavedVariable> elements;  // a container's, all named alike
  bool operator==(const SavedVariable&) const = default;
};

// A control-stack entry: "jsb" (section, line), "gsb" (file, section, line,
// local label), "wh" (line) or any other name with nothing more ("top").
struct SavedStackEntry {
  std::string name;
  std::string file;
  std::string section;
  std::string localLabel;
  int32_t line = 0;
  bool operator==(const SavedStackEntry&) const = default;
};

struct SavedChoice {
  int32_t x = 0, y = 0, width = 0, height = 0;  // 16-bit values
  std::string text;
  bool operator==(const SavedChoice&) const = default;
};

struct SavedFrame {
  std::string name;
  int32_t x = 0, y = 0;
  bool operator==(const SavedFrame&) const = default;
};

struct SavedIcon {
  std::string name;
  int32_t x = 0, y = 0;
  int32_t lastFrame = 0;   // 8-bit
  int32_t followText = 0;  // page icon only: -1 when it goes after the text
  bool operator==(const SavedIcon&) const = default;
};

struct SavedWindowButton {
  std::string picture;
  std::string word;
  int32_t x = 0, y = 0;
  std::string hover;
  int32_t hoverX = 0, hoverY = 0;
  bool operator==(const SavedWindowButton&) const = default;
};

struct SavedWindow {
  // The 18 fixed units (attributes, place, size, fill, opacity, home, cells).
  std::array<int32_t, 18> fixed{};
  std::optional<SavedFrame> frame;
  std::optional<SavedIcon> pageIcon;
  std::optional<SavedIcon> clickIcon;
  bool hasButtons = false;
  std::vector<SavedWindowButton> buttons;
  bool operator==(const SavedWindow&) const = default;
};

struct SavedSprite {
  std::string picture;  // empty: no picture (then the next four are 0)
  int32_t x = 0, y = 0, cellsMinusOne = 0, cell = 0;
  int32_t layerKind = 0, blend = 0, anchor = 0, sequence = 0;
  bool operator==(const SavedSprite&) const = default;
};

struct SavedSceneButton {
  std::string picture;
  int32_t x = 0, y = 0;
  std::string caption;
  int32_t captionX = 0, captionY = 0;
  bool operator==(const SavedSceneButton&) const = default;
};

struct SaveImage {
  // Header.
  std::string memo;
  std::string comment;  // at most 31 bytes are kept
  std::string speaker;
  std::string file;
  std::string section;
  std::string localLabel;
  int32_t line = 0;
  int32_t cursorOffset = 0;
  std::string pendingText;
  std::string assembledText;
  // State block.
  int32_t musicLoop = 0;
  int32_t musicLock = 0;
  std::string musicName;
  int32_t effectMode = 0;
  std::string effectName;
  int32_t ambienceLoop = 0;
  std::string ambienceName;
  int32_t colourFilter = 0;
  int32_t currentWindow = 0;
  int32_t textMode = 0;
  int32_t waitState = 0;
  int32_t textState1 = 0;
  int32_t textState2 = 0;
  // Sections.
  std::vector<SavedStackEntry> stack;
  std::vector<SavedVariable> variables;
  std::vector<SavedVariable> constants;
  std::vector<SavedChoice> choices;
  std::vector<SavedWindow> windows;
  std::vector<SavedSprite> sprites;
  std::array<int32_t, 8> screen{};  // raster state and kind, fill, readal, rbtn, fall x2, filter
  std::string filterName;
  std::array<int32_t, 2> filterParameters{};
  std::vector<SavedSceneButton> sceneButtons;
  std::vector<std::array<int32_t, 10>> gauges;
  bool operator==(const SaveImage&) const = default;
};

// The file image of `image`. Texts longer than their fixed fields are cut
// to fit (with their terminator).
std::vector<uint8_t> BuildSaveImage(const SaveImage& image);

// What the running engine can take: a file with more records than this is
// not from this game (or damaged) and is refused.
struct SaveTableSizes {
  size_t windows = 0;
  size_t sprites = 0;
  size_t sceneButtons = 0;
  size_t gauges = 0;
  size_t choices = 0;
};

enum class ParseResult { kOk, kNotSaved, kDamaged };

// Reads a whole file image into `out`. kNotSaved when its first unit is not
// 1 (the slot holds no game); kDamaged, with the reason in `why`, for a cut
// or damaged image or one whose tables do not fit `sizes`. `out` is written
// only on kOk.
ParseResult ParseSaveImage(std::span<const uint8_t> bytes, const SaveTableSizes& sizes,
                           SaveImage& out, std::string* why = nullptr);

}  // namespace shiori::save
