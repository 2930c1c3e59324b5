// The engine state a saved game holds: gathered into the file's record, and
// put back from one. Only the record layer knows the file's layout; here
// each field meets its place in the engine.
#include <algorithm>

#include "app/app_base.h"
#include "app/script/script_service.h"
#include "app/sound/sound_service.h"
#include "app/vom_base.h"
#include "app/window.h"
#include "app/window_properties.h"
#include "audio/sound_requests.h"
#include "gfx/load_graphic.h"
#include "save/save_image.h"
#include "scene/message_text.h"

namespace shiori {
namespace {

// Window unit 0 keeps four small attributes: visibility, column, line and
// whether a fill was set; unit 5 whether the cancel command hid the window.
int32_t PackAttributes(const MessageWindow& w) {
  return static_cast<int32_t>((static_cast<uint32_t>(w.visibility & 0xFF) << 24) |
                              (static_cast<uint32_t>(w.column & 0xFF) << 16) |
                              (static_cast<uint32_t>(w.line & 0xFF) << 8) | (w.hasFill ? 1u : 0u));
}

int32_t PackColour(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<int32_t>((static_cast<uint32_t>(red) << 24) |
                              (static_cast<uint32_t>(green) << 16) |
                              (static_cast<uint32_t>(blue) << 8));
}

uint8_t Byte(int32_t packed, int shift) {
  return static_cast<uint8_t>(static_cast<uint32_t>(packed) >> shift);
}

// The frames of an icon strip (square frames stacked downwards).
int32_t LastIconFrame(const GraphicRecord& icon) {
  if (icon.width <= 0) return 0;
  return std::max(1, icon.height / icon.width) - 1;
}

}  // namespace

save::SaveImage CVomBase::CollectSaveImage() {
  save::SaveImage image;
  if (!script->Running()) return image;
  script->CollectInto(image);
  image.comment = persistence->SaveComment();
  // The speaker of the last text in the backlog: the current speaker is
  // gone once a closing bracket ended the speech.
  image.speaker = std::string(backlog.LastSpeaker());
  image.cursorOffset = static_cast<int32_t>(std::min<size_t>(messages.cursor, 0x7FFFFFFF));
  image.pendingText = messages.pendingText;
  image.assembledText = messages.workText;

  sound->WriteTo(image);
  image.currentWindow = messages.currentWindow;
  image.textMode = flags.textMode;
  // An open backlog keeps the real wait aside.
  image.waitState =
      static_cast<int32_t>(flags.waitState == kWaitBacklog ? backlog.keptWait : flags.waitState);

  for (int i = 0; i < std::clamp(messages.choiceCount, 0, kChoiceSlots); ++i) {
    const ChoiceSlot& c = messages.choices[static_cast<size_t>(i)];
    image.choices.push_back({c.x, c.y, c.width, c.height, c.text});
  }

  for (const MessageWindow& w : messages.windows) {
    save::SavedWindow s;
    s.fixed = {PackAttributes(w),
               w.x,
               w.y,
               w.width,
               w.height,
               w.hiddenByCancel ? 1 : 0,
               w.fillX,
               w.fillY,
               w.fillWidth,
               w.fillHeight,
               PackColour(w.fillRed, w.fillGreen, w.fillBlue),
               persistence->Settings().windowOpacity,
               w.homeX,
               w.homeY,
               w.cellHeight,
               w.cellWidth,
               w.linesPerPage,
               w.charsPerLine};
    if (w.frame.Shown())
      s.frame = save::SavedFrame{std::string(w.frame.Name()), w.frameX, w.frameY};
    if (w.pageIcon.Shown())
      s.pageIcon = save::SavedIcon{std::string(w.pageIcon.Name()), w.pageIconX, w.pageIconY,
                                   LastIconFrame(w.pageIcon),
                                   (w.pageIconX == -1 || w.pageIconY == -1) ? -1 : 0};
    if (w.clickIcon.Shown())
      s.clickIcon = save::SavedIcon{std::string(w.clickIcon.Name()), w.clickIconX, w.clickIconY,
                                    LastIconFrame(w.clickIcon), 0};
    s.hasButtons = !w.buttons.empty();
    for (const SystemButton& b : w.buttons)
      s.buttons.push_back({std::string(b.image.Name()), b.word, b.x, b.y,
                           b.hasHover ? std::string(b.hover.Name()) : std::string(),
                           b.hasHover ? b.hoverX : 0, b.hasHover ? b.hoverY : 0});
    image.windows.push_back(std::move(s));
  }

  scene->WriteTo(image);
  image.screen[3] = readTextColouring;
  return image;
}

void CVomBase::ApplySaveImage(const save::SaveImage& image) {
  // The script's part: macros ended, text mode, control stack, variables
  // and constants.
  script->ApplyFrom(image);

  // The state block.
  sound->ReadFrom(image);
  flags.textMode = image.textMode;

  // The choices.
  messages.choiceCount = static_cast<int>(image.choices.size());
  for (size_t i = 0; i < image.choices.size(); ++i) {
    const save::SavedChoice& c = image.choices[i];
    messages.choices[i] = {c.x, c.y, c.width, c.height, c.text};
  }
  messages.highlightedChoice = -1;

  // The windows.
  messages.windows.resize(image.windows.size());
  for (size_t i = 0; i < image.windows.size(); ++i) {
    const save::SavedWindow& s = image.windows[i];
    MessageWindow& w = messages.windows[i];
    const auto& f = s.fixed;
    w.visibility = Byte(f[0], 24);
    w.hasFill = (f[0] & 1) != 0;
    w.x = static_cast<int16_t>(f[1]);
    w.y = static_cast<int16_t>(f[2]);
    w.hiddenByCancel = f[5] != 0;
    w.fillX = static_cast<int16_t>(f[6]);
    w.fillY = static_cast<int16_t>(f[7]);
    w.fillWidth = static_cast<int16_t>(f[8]);
    w.fillHeight = static_cast<int16_t>(f[9]);
    w.fillRed = Byte(f[10], 24);
    w.fillGreen = Byte(f[10], 16);
    w.fillBlue = Byte(f[10], 8);
    w.homeX = static_cast<int16_t>(f[12]);
    w.homeY = static_cast<int16_t>(f[13]);
    w.cellHeight = static_cast<uint8_t>(f[14]);
    w.cellWidth = static_cast<uint8_t>(f[15]);
    w.linesPerPage = static_cast<uint8_t>(f[16]);
    w.charsPerLine = static_cast<uint8_t>(f[17]);
    LoadWindowPicture(*this, w.frame, s.frame ? s.frame->name : std::string());
    w.frameX = s.frame ? s.frame->x : 0;
    w.frameY = s.frame ? s.frame->y : 0;
    LoadWindowPicture(*this, w.pageIcon, s.pageIcon ? s.pageIcon->name : std::string());
    w.pageIconX = s.pageIcon ? (s.pageIcon->followText ? -1 : s.pageIcon->x) : 0;
    w.pageIconY = s.pageIcon ? (s.pageIcon->followText ? -1 : s.pageIcon->y) : 0;
    LoadWindowPicture(*this, w.clickIcon, s.clickIcon ? s.clickIcon->name : std::string());
    w.clickIconX = s.clickIcon ? s.clickIcon->x : 0;
    w.clickIconY = s.clickIcon ? s.clickIcon->y : 0;
    // The frame may have grown the window: the saved size is the one shown.
    w.width = static_cast<int16_t>(f[3]);
    w.height = static_cast<int16_t>(f[4]);
    w.buttons.clear();
    for (const save::SavedWindowButton& sb : s.buttons) {
      SystemButton b;
      LoadWindowPicture(*this, b.image, sb.picture);
      if (!b.image.Shown()) continue;
      b.word = sb.word;
      b.x = sb.x;
      b.y = sb.y;
      if (!sb.hover.empty()) {
        LoadWindowPicture(*this, b.hover, sb.hover);
        b.hasHover = b.hover.Shown();
        b.hoverX = sb.hoverX;
        b.hoverY = sb.hoverY;
      }
      w.buttons.push_back(std::move(b));
    }
    w.drawn = false;
    w.Home();
    w.column = Byte(f[0], 16);
    w.line = Byte(f[0], 8);
  }
  // A window number the file names must be one of its windows.
  messages.currentWindow =
      image.currentWindow >= 0 &&
              image.currentWindow < static_cast<int32_t>(messages.windows.size())
          ? image.currentWindow
          : -1;

  // The sprites, the screen-wide state, the weather, the buttons and gauges.
  scene->ReadFrom(image);
  readTextColouring = image.screen[3];

  // The text: the header's name, pending and assembled text (the memo is
  // the script's).
  persistence->SetSaveComment(image.comment);
  ClearBacklogAndPendingText();
  messages.speakerName = image.speaker;
  messages.pendingText = image.pendingText;
  messages.workText = image.assembledText;
  messages.cursor = std::min<size_t>(static_cast<size_t>(std::max(image.cursorOffset, 0)),
                                     messages.workText.size());
  messages.typedFrom = messages.cursor;
}

}  // namespace shiori
