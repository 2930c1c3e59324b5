/*
 * Turns a SaveImage record into the slot file's bytes and back again. ImageWriter lays each value
 * out in units, sign-extending values the engine keeps in 8 or 16 bits, and writes texts either
 * into fixed fields or packed; BuildSaveImage walks the record in file order. ImageReader mirrors
 * it and keeps the first failure with its byte offset, so a chain of reads stops at once and
 * reports one reason. ParseSaveImage reads into a local record and moves it out only when every
 * section has passed the table-size checks.
 */
#include "save/save_image.h"

#include <cstdio>
#include <cstring>

#include "res/sjis_name.h"
#include "save/file_units.h"

namespace shiori::save {
namespace {

using Tag = uint8_t[kUnit];
// Each tag fills exactly one unit, so a section's start is found by comparing one whole unit.
constexpr Tag kStk = {'S', 'T', 'K', 0};
constexpr Tag kVar = {'V', 'A', 'R', 0};
constexpr Tag kDef = {'D', 'E', 'F', 0};
constexpr Tag kSel = {'S', 'E', 'L', 0};
constexpr Tag kWnd = {'W', 'N', 'D', 0};
constexpr Tag kFrm = {'F', 'R', 'M', 0};
constexpr Tag kFp = {'F', 'P', 0, 0};
constexpr Tag kPp = {'P', 'P', 0, 0};
constexpr Tag kBtn = {'B', 'T', 'N', 0};
constexpr Tag kSpr = {'S', 'P', 'R', 0};
constexpr Tag kBuf = {'B', 'U', 'F', 0};
constexpr Tag kAnm = {'A', 'N', 'M', 0};
constexpr Tag kGg = {'G', 'G', 0, 0};

// A fixed name field is 32 bytes, which is 8 units.
constexpr size_t kName32 = 32;
// Three name fields (24 units) plus four values.
constexpr size_t kWindowButtonUnits = 28;
// One name field (8 units) plus eight values.
constexpr size_t kSpriteUnits = 16;
// The reader takes a gauge only when at least this many units remain.
constexpr size_t kGaugeUnits = 10;
// Names a container's elements carry.
constexpr const char* kElementNames[] = {"que", "stack", "pool"};

// ---- Writing.

// The width in bits of each of a window's 18 fixed units: the engine keeps
// these values in 8 or 16 bits (units 0, 10 and 11 are whole words).
constexpr int kWindowUnitBits[18] = {32, 16, 16, 16, 16, 8, 16, 16, 16,
                                     16, 32, 32, 16, 16, 8, 8,  8,  8};
// A gauge's: the packed colour, place and size, tint, shown flag,
// direction, maximum and value.
constexpr int kGaugeUnitBits[kGaugeUnits] = {32, 16, 16, 16, 16, 8, 8, 16, 16, 16};

class ImageWriter {
 public:
  void Unit(int32_t v) { w_.Int(v); }
  // A value the engine keeps in 8 or 16 bits, sign-extended to its unit.
  void Small(int32_t v, int bits) {
    // This sign-extends the value, so 0xFFFF with 16 bits is written as -1 and 0x80 with 8 bits as
    // -128. Any other width passes the value through unchanged.
    if (bits == 8)
      v = static_cast<int8_t>(v);
    else if (bits == 16)
      v = static_cast<int16_t>(v);
    w_.Int(v);
  }
  void Unit8(int32_t v) { Small(v, 8); }
  void Unit16(int32_t v) { Small(v, 16); }
  void Float(float v) { w_.Float(v); }
  void Tag(const uint8_t (&tag)[kUnit]) {
    for (uint8_t b : tag) w_.Byte(b);
  }
  // A fixed field of `size` bytes: the text (cut to leave room for its
  // terminator), then zero bytes.
  void Field(std::string_view text, size_t size) {
    // A 40-byte name in a 32-byte field keeps 31 bytes and one zero. Text stops at an embedded
    // NUL, so the reader's search for the terminator finds the same text.
    text = text.substr(0, std::min(text.size(), size - 1));
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    w_.Bytes(text);
    for (size_t i = text.size(); i < size; ++i) w_.Byte(0);
  }
  // Only the text before any NUL is written, because the reader ends a packed string at its first
  // zero byte.
  void Packed(std::string_view text) {
    const size_t nul = text.find('\0');
    w_.PaddedString(nul == std::string_view::npos ? text : text.substr(0, nul));
  }
  std::vector<uint8_t> Take() { return w_.Take(); }

 private:
  UnitWriter w_;
};

// Writes the name, the type, then a value chosen by the type. A container writes its elements in
// turn with no count. A type outside the four writes nothing more, which is how the reader treats
// such elements.
void WriteVariable(ImageWriter& w, const SavedVariable& v) {
  w.Packed(v.name);
  w.Unit(v.type);
  switch (v.type) {
    case kSavedInt:
      w.Unit(v.intValue);
      break;
    case kSavedFloat:
      w.Float(v.floatValue);
      break;
    case kSavedText:
      w.Packed(v.text);
      break;
    case kSavedContainer:
      for (const SavedVariable& e : v.elements) WriteVariable(w, e);
      break;
    default:
      break;
  }
}

// The followText unit is written only for a page icon, and ReadIcon takes the same flag so both
// sides agree on the length.
void WriteIcon(ImageWriter& w, const SavedIcon& icon, bool page) {
  w.Field(icon.name, kName32);
  w.Unit(icon.x);
  w.Unit(icon.y);
  w.Unit8(icon.lastFrame);
  if (page) w.Unit(icon.followText);
}

// ---- Reading.

class ImageReader {
 public:
  explicit ImageReader(std::span<const uint8_t> bytes) : r_(bytes) {}

  // Keeps only the first reason, with the offset where reading stood. It always returns false, so
  // it can sit on the right of || in a read chain.
  bool Fail(const char* what) {
    if (why_.empty()) {
      char text[96];
      std::snprintf(text, sizeof text, "%s at byte %zu", what, r_.Offset());
      why_ = text;
    }
    return false;
  }
  const std::string& Why() const { return why_; }
  bool AtEnd() const { return r_.AtEnd(); }
  // Counts whole units only; a trailing part unit counts as none.
  size_t UnitsLeft() const { return r_.Left() / kUnit; }

  bool Unit(int32_t& v) { return r_.Int(v) || Fail("cut short"); }
  bool Float(float& v) { return r_.Float(v) || Fail("cut short"); }
  bool Is(const uint8_t (&tag)[kUnit]) const { return r_.NextUnitIs(tag); }
  // Takes the tag when it comes next.
  bool Take(const uint8_t (&tag)[kUnit]) { return Is(tag) && r_.Skip(1); }
  bool Expect(const uint8_t (&tag)[kUnit], const char* what) { return Take(tag) || Fail(what); }
  // The field must be whole in the input and hold a zero within its first size-1 bytes. The reader
  // then moves past all size/kUnit units, 8 for a 32-byte field, whatever the text's length.
  bool Field(std::string& out, size_t size) {
    if (r_.Left() < size) return Fail("cut short in a text field");
    if (!r_.Until(0, size - 1, out)) return Fail("a text field without its end");
    return r_.Skip(size / kUnit);
  }
  bool Packed(std::string& out) {
    if (!r_.Until(0, r_.Left(), out)) return Fail("a string without its end");
    // The text and its zero round up to whole units: a 3-byte string takes (3+4)/4 = 1 unit, and a
    // 4-byte string takes 2.
    return r_.Skip((out.size() + kUnit) / kUnit) || Fail("cut short");
  }
  // The packed string that comes next, left unread ("" when none can be read).
  std::string PeekPacked() const {
    // Reads from a copy, so the real position does not move; it lets the reader look at an
    // element's name before reading it.
    UnitReader copy = r_;
    std::string out;
    if (!copy.Until(0, copy.Left(), out)) return {};
    return out;
  }

 private:
  UnitReader r_;
  std::string why_;
};

// Names and words are text: no control bytes.
bool IsText(std::string_view text) {
  // Bytes from 0x80 up pass the check, so double-byte characters are allowed.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

bool IsElementName(std::string_view name) {
  for (const char* element : kElementNames)
    if (name == element) return true;
  return false;
}

bool ReadVariable(ImageReader& r, SavedVariable& v, bool element);

bool ReadValue(ImageReader& r, SavedVariable& v) {
  switch (v.type) {
    case kSavedInt:
      return r.Unit(v.intValue);
    case kSavedFloat:
      return r.Float(v.floatValue);
    case kSavedText:
      return r.Packed(v.text);
    case kSavedContainer: {
      // The elements follow, all under one element name. A container that
      // was empty is followed by the next variable (or the next tag), whose
      // name is no element name: it stays empty.
      const std::string first = r.PeekPacked();
      if (!IsElementName(first)) return true;
      // Stops at the first name that differs from the first element's, such as a following
      // variable, or at the end of input.
      while (r.PeekPacked() == first && !r.AtEnd()) {
        SavedVariable e;
        if (!ReadVariable(r, e, true)) return false;
        v.elements.push_back(std::move(e));
      }
      return true;
    }
    default:
      return true;  // a type without a value
  }
}

bool IsVariableType(int32_t type) {
  return type == kSavedInt || type == kSavedFloat || type == kSavedText || type == kSavedContainer;
}

bool ReadVariable(ImageReader& r, SavedVariable& v, bool element) {
  if (!r.Packed(v.name) || !r.Unit(v.type)) return false;
  // Containers are only one level deep here.
  if (element && v.type == kSavedContainer) return r.Fail("a container inside a container");
  // A container's element of another type has no value; a variable's type
  // says how long its value is, and there is no telling for any other.
  if (!element && !IsVariableType(v.type)) return r.Fail("a variable of an unknown type");
  return ReadValue(r, v);
}

// Reads until the closing tag is taken. The caller passes the tag that follows the section: DEF
// after VAR, then SEL after DEF.
bool ReadVariables(ImageReader& r, const uint8_t (&end)[kUnit], std::vector<SavedVariable>& out) {
  while (!r.Take(end)) {
    if (r.AtEnd()) return r.Fail("a variable section without its end");
    SavedVariable v;
    if (!ReadVariable(r, v, false)) return false;
    out.push_back(std::move(v));
  }
  return true;
}

// lastFrame is written with Unit8 but read back as a whole unit, which already holds the
// sign-extended value.
bool ReadIcon(ImageReader& r, SavedIcon& icon, bool page) {
  return r.Field(icon.name, kName32) && r.Unit(icon.x) && r.Unit(icon.y) &&
         r.Unit(icon.lastFrame) && (!page || r.Unit(icon.followText));
}

bool ReadWindows(ImageReader& r, const SaveTableSizes& sizes, std::vector<SavedWindow>& out) {
  while (!r.Take(kSpr)) {
    if (r.AtEnd()) return r.Fail("the windows without their end");
    // The count is checked before each record is read, so the list never grows past what the
    // engine holds.
    if (out.size() >= sizes.windows) return r.Fail("more windows than the game has");
    SavedWindow w;
    for (int32_t& unit : w.fixed)
      if (!r.Unit(unit)) return false;
    if (r.Take(kFrm)) {
      w.frame.emplace();
      if (!r.Field(w.frame->name, kName32) || !r.Unit(w.frame->x) || !r.Unit(w.frame->y))
        return false;
    }
    if (r.Take(kFp) && !ReadIcon(r, w.pageIcon.emplace(), true)) return false;
    if (r.Take(kPp) && !ReadIcon(r, w.clickIcon.emplace(), false)) return false;
    if (r.Take(kBtn)) {
      // Buttons run up to the sprites: only the last window can have them.
      w.hasButtons = true;
      while (!r.Is(kSpr)) {
        // Checking all 28 units up front makes a short tail fail with its own reason.
        if (r.UnitsLeft() < kWindowButtonUnits) return r.Fail("a window button cut short");
        SavedWindowButton b;
        if (!r.Field(b.picture, kName32) || !r.Field(b.word, kName32) || !r.Unit(b.x) ||
            !r.Unit(b.y) || !r.Field(b.hover, kName32) || !r.Unit(b.hoverX) || !r.Unit(b.hoverY))
          return false;
        // Every saved button has a picture and a word. Windows that followed
        // a window with buttons (which the layout cannot tell apart from
        // more buttons) read as records without them.
        if (b.picture.empty() || b.word.empty() || !IsText(b.picture) || !IsText(b.word) ||
            !IsText(b.hover))
          return r.Fail("a window button without its picture or word");
        w.buttons.push_back(std::move(b));
      }
    }
    out.push_back(std::move(w));
  }
  return true;
}

bool ReadSprites(ImageReader& r, const SaveTableSizes& sizes, std::vector<SavedSprite>& out) {
  while (!r.Take(kBuf)) {
    // Sprites have no end check of their own. Fewer than 16 units left, including a missing BUF
    // tag at the end, fails here.
    if (r.UnitsLeft() < kSpriteUnits) return r.Fail("a sprite cut short");
    if (out.size() >= sizes.sprites) return r.Fail("more sprites than the game has");
    SavedSprite s;
    if (!r.Field(s.picture, kName32) || !r.Unit(s.x) || !r.Unit(s.y) || !r.Unit(s.cellsMinusOne) ||
        !r.Unit(s.cell) || !r.Unit(s.layerKind) || !r.Unit(s.blend) || !r.Unit(s.anchor) ||
        !r.Unit(s.sequence))
      return false;
    out.push_back(std::move(s));
  }
  return true;
}

bool ReadScreen(ImageReader& r, const SaveTableSizes& sizes, SaveImage& image) {
  for (int32_t& unit : image.screen)
    if (!r.Unit(unit)) return false;
  // After the two filter parameters comes the BTN tag; the scene buttons run from there until ANM.
  if (!r.Field(image.filterName, kName32) || !r.Unit(image.filterParameters[0]) ||
      !r.Unit(image.filterParameters[1]) || !r.Expect(kBtn, "no scene buttons"))
    return false;
  while (!r.Take(kAnm)) {
    if (r.AtEnd()) return r.Fail("the scene buttons without their end");
    if (image.sceneButtons.size() >= sizes.sceneButtons)
      return r.Fail("more scene buttons than the game has");
    SavedSceneButton b;
    if (!r.Field(b.picture, kName32) || !r.Unit(b.x) || !r.Unit(b.y) || !r.Packed(b.caption) ||
        !r.Unit(b.captionX) || !r.Unit(b.captionY))
      return false;
    image.sceneButtons.push_back(std::move(b));
  }
  return true;
}

bool ReadImage(ImageReader& r, const SaveTableSizes& sizes, SaveImage& image) {
  int32_t unit = 0;
  // These are the three units after the leading 1. The writer puts zeros there and they are not
  // kept.
  for (int i = 0; i < 3; ++i)
    if (!r.Unit(unit)) return false;
  if (!r.Field(image.memo, kMemoFieldBytes) || !r.Field(image.comment, kName32) ||
      !r.Field(image.speaker, kName32) || !r.Field(image.file, kName32) ||
      !r.Field(image.section, kName32) || !r.Field(image.localLabel, kName32) ||
      !r.Unit(image.line) || !r.Unit(image.cursorOffset) || !r.Packed(image.pendingText) ||
      !r.Packed(image.assembledText))
    return false;
  if (!r.Unit(image.musicLoop) || !r.Unit(image.musicLock) || !r.Field(image.musicName, kName32) ||
      !r.Unit(image.effectMode) || !r.Field(image.effectName, kName32) ||
      !r.Unit(image.ambienceLoop) || !r.Field(image.ambienceName, kName32) ||
      !r.Unit(image.colourFilter) || !r.Unit(image.currentWindow) || !r.Unit(image.textMode) ||
      !r.Unit(image.waitState) || !r.Unit(image.textState1) || !r.Unit(image.textState2) ||
      !r.Expect(kStk, "no control stack"))
    return false;

  // Each entry's name decides which fields follow, in the writer's layout; any other name carries
  // nothing more.
  while (!r.Take(kVar)) {
    if (r.AtEnd()) return r.Fail("the control stack without its end");
    SavedStackEntry e;
    if (!r.Packed(e.name)) return false;
    if (e.name == "jsb") {
      if (!r.Packed(e.section) || !r.Unit(e.line)) return false;
    } else if (e.name == "gsb") {
      if (!r.Packed(e.file) || !r.Packed(e.section) || !r.Unit(e.line) || !r.Packed(e.localLabel))
        return false;
    } else if (e.name == "wh") {
      if (!r.Unit(e.line)) return false;
    }
    image.stack.push_back(std::move(e));
  }
  if (!ReadVariables(r, kDef, image.variables) || !ReadVariables(r, kSel, image.constants))
    return false;

  int32_t count = 0;
  // With 20 units left, at most 4 choices can pass the check below, so a damaged count of 1000 is
  // refused before the loop.
  if (!r.Unit(count)) return false;
  // Each choice takes at least five units.
  if (count < 0 || static_cast<size_t>(count) > sizes.choices ||
      static_cast<size_t>(count) > r.UnitsLeft() / 5)
    return r.Fail("a choice count the game cannot hold");
  for (int32_t i = 0; i < count; ++i) {
    SavedChoice c;
    if (!r.Unit(c.x) || !r.Unit(c.y) || !r.Unit(c.width) || !r.Unit(c.height) || !r.Packed(c.text))
      return false;
    image.choices.push_back(std::move(c));
  }
  // Sections must come in the writer's order: windows up to SPR, sprites up to BUF, the screen
  // block up to ANM, then GG.
  if (!r.Expect(kWnd, "no windows") || !ReadWindows(r, sizes, image.windows) ||
      !ReadSprites(r, sizes, image.sprites) || !ReadScreen(r, sizes, image) ||
      !r.Expect(kGg, "no gauges"))
    return false;
  // Gauges run to the end of the file; a part record at the end is ignored.
  while (r.UnitsLeft() >= kGaugeUnits) {
    // With 23 units left, two gauges are read and the last 3 units are left unread.
    if (image.gauges.size() >= sizes.gauges) return r.Fail("more gauges than the game has");
    std::array<int32_t, 10>& g = image.gauges.emplace_back();
    // The reads cannot fail here, because the loop condition already guarantees ten units.
    for (int32_t& v : g) r.Unit(v);
  }
  return true;
}

}  // namespace

namespace {
// Slot 99 maps to 0 and the quick slot to 101; every other slot adds one, so slot 0 is file01.
int SlotFileNumber(int slot) {
  return slot == 99 ? 0 : slot == kQuickSlot ? 101 : slot + 1;
}
}  // namespace

std::string SlotFileName(int slot) {
  char name[32];
  // %02d pads to two digits but never cuts, so 101 gives file101.dat.
  std::snprintf(name, sizeof name, "file%02d.dat", SlotFileNumber(slot));
  return name;
}

std::string ThumbnailFileName(int slot) {
  char name[32];
  std::snprintf(name, sizeof name, "file%02dc.dat", SlotFileNumber(slot));
  return name;
}

std::vector<uint8_t> BuildSaveImage(const SaveImage& image) {
  ImageWriter w;
  // The leading 1 marks a slot that holds a game, and ParseSaveImage checks it first.
  w.Unit(1);
  for (int i = 0; i < 3; ++i) w.Unit(0);
  w.Field(image.memo, kMemoFieldBytes);
  // Cut at a whole character: half a double-byte character would show as
  // garbage in every list that reads the comment back.
  const std::string_view comment(image.comment);
  // kCommentMaxBytes is 31, so the cut comment and its terminator always fit the 32-byte field.
  w.Field(comment.substr(0, SjisCutLength(comment, kCommentMaxBytes)), kName32);
  w.Field(image.speaker, kName32);
  w.Field(image.file, kName32);
  w.Field(image.section, kName32);
  w.Field(image.localLabel, kName32);
  w.Unit(image.line);
  w.Unit(image.cursorOffset);
  w.Packed(image.pendingText);
  w.Packed(image.assembledText);

  w.Unit(image.musicLoop);
  w.Unit(image.musicLock);
  w.Field(image.musicName, kName32);
  w.Unit(image.effectMode);
  w.Field(image.effectName, kName32);
  w.Unit(image.ambienceLoop);
  w.Field(image.ambienceName, kName32);
  w.Unit(image.colourFilter);
  w.Unit(image.currentWindow);
  w.Unit(image.textMode);
  w.Unit(image.waitState);
  w.Unit(image.textState1);
  w.Unit(image.textState2);

  w.Tag(kStk);
  // The entry fields must match the reader's name checks exactly, or every later section would be
  // read from the wrong place.
  for (const SavedStackEntry& e : image.stack) {
    w.Packed(e.name);
    if (e.name == "jsb") {
      w.Packed(e.section);
      w.Unit(e.line);
    } else if (e.name == "gsb") {
      w.Packed(e.file);
      w.Packed(e.section);
      w.Unit(e.line);
      w.Packed(e.localLabel);
    } else if (e.name == "wh") {
      w.Unit(e.line);
    }
  }
  w.Tag(kVar);
  for (const SavedVariable& v : image.variables) WriteVariable(w, v);
  w.Tag(kDef);
  for (const SavedVariable& v : image.constants) WriteVariable(w, v);
  w.Tag(kSel);
  // Choices are the only section with a leading count; every other section ends at the next tag.
  w.Unit(static_cast<int32_t>(image.choices.size()));
  for (const SavedChoice& c : image.choices) {
    w.Unit16(c.x);
    w.Unit16(c.y);
    w.Unit16(c.width);
    w.Unit16(c.height);
    w.Packed(c.text);
  }
  w.Tag(kWnd);
  for (const SavedWindow& win : image.windows) {
    // Each of the 18 fixed units is cut to its own width from kWindowUnitBits.
    for (size_t u = 0; u < win.fixed.size(); ++u) w.Small(win.fixed[u], kWindowUnitBits[u]);
    if (win.frame) {
      w.Tag(kFrm);
      w.Field(win.frame->name, kName32);
      w.Unit(win.frame->x);
      w.Unit(win.frame->y);
    }
    if (win.pageIcon) {
      w.Tag(kFp);
      WriteIcon(w, *win.pageIcon, true);
    }
    if (win.clickIcon) {
      w.Tag(kPp);
      WriteIcon(w, *win.clickIcon, false);
    }
    // The BTN tag follows hasButtons, so a window with the flag set but no buttons still writes
    // the tag.
    if (win.hasButtons) {
      w.Tag(kBtn);
      for (const SavedWindowButton& b : win.buttons) {
        w.Field(b.picture, kName32);
        w.Field(b.word, kName32);
        w.Unit(b.x);
        w.Unit(b.y);
        w.Field(b.hover, kName32);
        w.Unit(b.hoverX);
        w.Unit(b.hoverY);
      }
    }
  }
  w.Tag(kSpr);
  for (const SavedSprite& s : image.sprites) {
    w.Field(s.picture, kName32);
    w.Unit16(s.x);
    w.Unit16(s.y);
    w.Unit8(s.cellsMinusOne);
    w.Unit8(s.cell);
    w.Unit8(s.layerKind);
    w.Unit8(s.blend);
    w.Unit8(s.anchor);
    // A sequence of -1 is written as 65535 rather than sign-extended.
    w.Unit(static_cast<uint16_t>(s.sequence));  // the one 16-bit value kept unsigned
  }
  w.Tag(kBuf);
  for (int32_t unit : image.screen) w.Unit(unit);
  w.Field(image.filterName, kName32);
  w.Unit(image.filterParameters[0]);
  w.Unit(image.filterParameters[1]);
  w.Tag(kBtn);
  for (const SavedSceneButton& b : image.sceneButtons) {
    w.Field(b.picture, kName32);
    w.Unit16(b.x);
    w.Unit16(b.y);
    w.Packed(b.caption);
    w.Unit16(b.captionX);
    w.Unit16(b.captionY);
  }
  // ANM closes the scene buttons and GG follows at once; the gauges then run to the end of the
  // image.
  w.Tag(kAnm);
  w.Tag(kGg);
  for (const std::array<int32_t, 10>& g : image.gauges)
    for (size_t u = 0; u < g.size(); ++u) w.Small(g[u], kGaugeUnitBits[u]);
  return w.Take();
}

ParseResult ParseSaveImage(std::span<const uint8_t> bytes, const SaveTableSizes& sizes,
                           SaveImage& out, std::string* why) {
  ImageReader r(bytes);
  int32_t first = 0;
  // An image too short for even one unit, an empty file included, counts as damaged rather than
  // unsaved.
  if (!r.Unit(first)) {
    if (why) *why = r.Why();
    return ParseResult::kDamaged;
  }
  // This test comes before the length check, so a file whose first unit is not 1 is kNotSaved
  // whatever its length.
  if (first != 1) return ParseResult::kNotSaved;
  if (bytes.size() % kUnit != 0) {
    if (why) *why = "not a whole number of units";
    return ParseResult::kDamaged;
  }
  // Reading goes into a fresh record, so `out` keeps its contents when any section fails.
  SaveImage image;
  if (!ReadImage(r, sizes, image)) {
    if (why) *why = r.Why();
    return ParseResult::kDamaged;
  }
  out = std::move(image);
  return ParseResult::kOk;
}

}  // namespace shiori::save
