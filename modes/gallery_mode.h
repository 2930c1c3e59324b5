// The two galleries of what the player has unlocked: the CG gallery, whose
// thumbnails open a full-screen viewer of a group's pictures, and the scene
// gallery, whose thumbnails hand a scene's number to the script. Both show
// nine thumbnails a page, ten pages a category, up to ten categories, each
// category a list file; an entry is unlocked when a persistent global of
// its name exists.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/buffer.h"
#include "gfx/image_set.h"
#include "modes/prog_mode.h"
#include "modes/screen_buttons.h"
#include "res/gallery_list.h"

namespace shiori {

class CAntiFont;

class IGalleryHost {
 public:
  virtual ~IGalleryHost() = default;
  // A list file beside the scripts; empty when there is none.
  virtual std::vector<uint8_t> ReadListFile(std::string_view name) = 0;
  // Whether a persistent global of that name (in any case) exists.
  virtual bool GlobalExists(std::string_view sjisName) = 0;
  // The scene gallery's answer to the script.
  virtual void SetRegInt(int32_t value) = 0;
  // The music's volume taken down by `percent` of what is left (0 ... 100),
  // and the music stopped.
  virtual void MusicFadeStep(int percent) = 0;
  virtual void StopMusic() = 0;
  virtual CAntiFont& Font() = 0;
};

class CGalleryMode : public IProgMode {
 public:
  enum Kind { kPictures, kScenes };
  CGalleryMode(std::string_view name, Kind kind, const ModeParts& parts, IGalleryHost& galleries)
      : IProgMode(name, parts), kind_(kind), galleries_(galleries) {}
  ~CGalleryMode() override { FreeBuffers(); }

  // The launch's parts.
  const char* Prepare(bool failBuffers);
  void Finish() { FreeBuffers(); }
  // The viewer's animation steps no more often than this (33 ms).
  uint32_t animationMs = 33;

  void Enter() override;
  void Update() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override { Arrow(KEY_UP_DIR); }
  void OnDown() override { Arrow(KEY_DOWN_DIR); }
  void OnLeft() override { Arrow(KEY_LEFT_DIR); }
  void OnRight() override { Arrow(KEY_RIGHT_DIR); }

  static constexpr int kCategories = 10;
  static constexpr int kPages = 10;
  static constexpr int kFirstTab = 10;
  static constexpr int kReturn = 20;
  static constexpr int kFirstThumbnail = 21;
  static constexpr int kThumbnails = 9;
  static constexpr int kItemCount = 30;
  static const std::array<ButtonRect, kItemCount> kItems;
  // The chip sheet: category buttons 144 x 40 at (144 * state, 40 * i),
  // page tabs 48 x 48 at (48 * j, 400 + 48 * state), the return button
  // 144 x 56 at (480, 400 + 56 * state); states normal, hover, pressed,
  // disabled.
  static constexpr int kSheetWidth = 624;
  static constexpr int kSheetHeight = 624;

  struct Thumbnail {
    bool exists = false;
    bool unlocked = false;
    int unlockedCount = 0;
    int total = 0;
    int firstRecord = -1;  // the group's first record
  };
  int Category() const { return category_; }
  int Page() const { return page_; }
  int Hovered() const { return hovered_; }
  bool CategoryExists(int c) const { return categoryExists_[static_cast<size_t>(c)]; }
  const Thumbnail& ThumbnailAt(int i) const { return thumbnails_[static_cast<size_t>(i)]; }
  bool Viewing() const { return viewing_; }
  const std::string& ViewedName() const { return viewedName_; }

 private:
  enum Direction { KEY_UP_DIR, KEY_DOWN_DIR, KEY_LEFT_DIR, KEY_RIGHT_DIR };
  const char* Prefix() const { return kind_ == kPictures ? "cgm" : "hm"; }
  void FreeBuffers();
  bool LoadCategory(int category);
  bool LoadPictures();
  void UnlockPage();
  bool Enabled(int item) const;
  int State(int item, bool hovered) const;
  void DrawItem(int item, bool hovered);
  void DrawPage();
  void PaintItem(int item);
  void ShowPage();
  void View(int thumbnail);
  bool ShowRecord(int record);
  void PickScene(int thumbnail);
  void Close(int reg);
  void Arrow(Direction d);

  const Kind kind_;
  IGalleryHost& galleries_;
  GalleryList list_;
  std::array<bool, kCategories> categoryExists_{};
  std::array<Thumbnail, kThumbnails> thumbnails_{};
  int category_ = 0;
  int page_ = 0;
  int hovered_ = kNoItem;
  int previous_ = kNoItem;
  bool viewing_ = false;
  std::string viewedName_;
  // "Back Surface" (the category's background), the page's thumbnail sheet,
  // the locked picture, the chip sheet, "Backup Surface" (the page as
  // drawn) and the viewer's picture.
  CBuffer back_, backup_;
  ImageSet sheet_, locked_, chips_, viewer_;
};

class CCGMode final : public CGalleryMode {
 public:
  CCGMode(const ModeParts& parts, IGalleryHost& galleries)
      : CGalleryMode("cg gallery", kPictures, parts, galleries) {}
};

class CHMode final : public CGalleryMode {
 public:
  CHMode(const ModeParts& parts, IGalleryHost& galleries)
      : CGalleryMode("scene gallery", kScenes, parts, galleries) {}
};

}  // namespace shiori
