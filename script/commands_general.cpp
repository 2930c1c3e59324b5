// The general commands (128-157): the window's title, text mode, closing,
// the waits, the return to the title, system screens, the message font,
// the save/load and skip switches, and the value commands that answer in
// `reg`. They receive their arguments parsed into the slots.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/skip_state.h"
#include "common/wait_state.h"
#include "script/interpreter.h"
#include "script/interpreter_messages.h"
#include "script/lexer.h"
#include "script/script_messages.h"

namespace shiori::script {
namespace {

const ArgumentSlots& Args(Interpreter& in) {
  return in.engine.args;
}

// Folds only ASCII a-z to upper case; any other byte, including each byte of a double-byte
// character, must match exactly, and strings of different lengths never match.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

void Title(Interpreter& in, void*) {
  // The memo is cleared so that a later memo is combined with this title, not with the one before
  // it.
  in.windowTitle = std::string(Args(in).String(0));
  in.windowMemo.clear();
  in.host.SetWindowText(in.windowTitle);
}

void Memo(Interpreter& in, void*) {
  in.windowMemo = std::string(Args(in).String(0));
  // With an empty memo the window shows the title alone; otherwise the title and memo are
  // formatted together through kMsgTitleWithMemo.
  const std::string text = in.windowMemo.empty()
                               ? in.windowTitle
                               : FormatSjis(kMsgTitleWithMemo, {in.windowTitle, in.windowMemo});
  // The window text is set only when it differs from the current text by more than ASCII letter
  // case.
  if (!EqualIgnoringCase(text, in.host.WindowText())) in.host.SetWindowText(text);
}

void Mode(Interpreter& in, void*) {
  in.flags.textMode = Args(in).Int(0);
  // Scripts loaded from now on split their text lines by this mode.
  in.engine.textMode = in.flags.textMode;
}

void Exit(Interpreter& in, void*) {
  in.host.RequestClose();
}

void Pause(Interpreter& in, void*) {
  // Pause waits only under these two skip states; under any other skip state the wait state is
  // left as it was.
  if (in.flags.skipState == kSkipNotAllowed || in.flags.skipState == kSkipAllowed)
    in.flags.waitState = kWaitPause;
}

void Wait(Interpreter& in, void*) {
  in.flags.waitState = kWaitTime;
  // The start time comes from the host clock, so the wait is measured from this call; a duration
  // of -5 becomes 0.
  in.waitStart = in.host.Now();
  // A negative time waits for nothing rather than for ever.
  const int32_t duration = Args(in).Int(0);
  in.waitDuration = duration > 0 ? static_cast<uint32_t>(duration) : 0;
}

void BackTitle(Interpreter& in, void*) {
  in.ReturnToTitle();
}

// Screens 1-10 and the document of 12; save and load only when allowed.
void Float(Interpreter& in, void*) {
  const ArgumentSlots& args = Args(in);
  const int32_t which = args.Int(0);
  // Numbers outside 1-10 and 12 (11, 0, negatives) open nothing.
  switch (which) {
    case 1:
    case 7:
      if (in.saveAllowed) in.host.OpenSystemScreen(which, 0);
      break;
    case 2:
    case 8:
      if (in.loadAllowed) in.host.OpenSystemScreen(which, 0);
      break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
      in.host.OpenSystemScreen(which, 0);
      break;
    case 10: {
      const int32_t page = args.Int(1);
      // Page 0 or 1 is passed through, and any other page is sent as 2; for example, page 7 opens
      // screen 10 with 2.
      in.host.OpenSystemScreen(which, page == 0 || page == 1 ? page : 2);
      break;
    }
    case 12:
      in.host.OpenDocument(args.String(1));
      break;
    default:
      break;
  }
}

void Fnt(Interpreter& in, void*) {
  const ArgumentSlots& args = Args(in);
  // Works on a copy of the current font, so a zero alpha keeps the earlier second colour, and the
  // host is told only when one of the four fields actually changed.
  MessageFont font = in.font;
  font.size = args.Int(0);
  font.color = args.Int(1);
  // A zero alpha gives no second colour: the one set before stays.
  if (args.Int(2) != 0) {
    font.secondAlpha = args.Int(2);
    font.secondColor = args.Int(3);
  }
  const MessageFont& old = in.font;
  if (font.size == old.size && font.color == old.color && font.secondAlpha == old.secondAlpha &&
      font.secondColor == old.secondColor)
    return;
  in.font = font;
  in.host.FontChanged();
}

void SetSaveLoad(Interpreter& in, int* flag, int value) {
  // The save and load switches take effect only while the text mode is 0; in any other mode the
  // command does nothing.
  if (in.flags.textMode == 0) *flag = value;
}
void SaveEnable(Interpreter& in, void*) {
  SetSaveLoad(in, &in.saveAllowed, 1);
}
void SaveDisable(Interpreter& in, void*) {
  SetSaveLoad(in, &in.saveAllowed, 0);
}
void LoadEnable(Interpreter& in, void*) {
  SetSaveLoad(in, &in.loadAllowed, 1);
}
void LoadDisable(Interpreter& in, void*) {
  SetSaveLoad(in, &in.loadAllowed, 0);
}
void SkipEnable(Interpreter& in, void*) {
  in.flags.skipState = kSkipAllowed;
}
void SkipDisable(Interpreter& in, void*) {
  in.flags.skipState = kSkipNotAllowed;
}

// `max` and `min`: the index of the first largest or smallest value; -1
// when no value is given.
void Extreme(Interpreter& in, bool largest) {
  const ArgumentSlots& args = Args(in);
  const int count = args.Count();
  // best starts at -1 so the first value is taken, and the strict comparison keeps the earlier
  // index on ties: for 3, 7, 7 with largest, reg is 1; for no values, reg is -1.
  int32_t best = -1;
  for (int i = 0; i < count; ++i) {
    if (best < 0 || (largest ? args.Int(i) > args.Int(best) : args.Int(i) < args.Int(best)))
      best = i;
  }
  in.SetRegInt(best);
}
void Max(Interpreter& in, void*) {
  Extreme(in, true);
}
void Min(Interpreter& in, void*) {
  Extreme(in, false);
}

void Num(Interpreter& in, void*) {
  const ArgumentSlots& args = Args(in);
  // Only a string argument is read as text; an integer or float argument gives 0.
  in.SetRegInt(args.type[0] == kArgString ? NumFromText(args.String(0)) : 0);
}

void Str(Interpreter& in, void*) {
  const ArgumentSlots& args = Args(in);
  // Starts as "0", so an argument that is neither an integer nor a float gives the full-width "0".
  char text[64] = "0";
  if (args.type[0] == kArgInt) {
    std::snprintf(text, sizeof text, "%d", args.Int(0));
  } else if (args.type[0] == kArgFloat) {
    // The integer part, the point and six digits of the fraction.
    const double value = args.Float(0);
    const int32_t whole = TruncateToInt(value);
    int32_t fraction = TruncateToInt((value - whole) * 1000000.0);
    if (fraction < 0) fraction = -fraction;
    // A value between -1 and 0 has a whole part of 0, which prints without a sign, so the '-' is
    // added here; for example, -0.5 gives "-0.500000", while -1.5 takes its sign from the whole
    // part.
    std::snprintf(text, sizeof text, "%s%d.%06d", value < 0 && whole == 0 ? "-" : "", whole,
                  fraction);
  }
  in.SetRegString(FullWidth(text));
}

void Rand(Interpreter& in, void*) {
  const ArgumentSlots& args = Args(in);
  // A range must be a positive integer (a zero range has no value in it).
  if (args.type[0] != kArgInt || args.Int(0) <= 0) {
    in.Report(kMsgRandBadArgument, kCaptionDebug);
    return;
  }
  // Reseeded from the clock at each call, as the C library's generator is.
  uint32_t state = in.host.Now();
  // The 15 bits from bit 16 give 0 to 32767 before the modulo; for example, a range of 6 yields 0
  // to 5.
  state = state * 214013u + 2531011u;
  const int32_t next = static_cast<int32_t>((state >> 16) & 0x7FFF);
  in.SetRegInt(next % args.Int(0));
}

void ClearBacklog(Interpreter& in, void*) {
  in.host.ClearBacklog();
}

}  // namespace

// reg receives the global's previous value, or -1 when the name is new; the whole global list is
// saved through the host on every call.
void WriteGlobalInt(Interpreter& in, std::string_view name, int32_t value) {
  if (ScriptNode* global = FindNode(in.globalList, name)) {
    in.SetRegFrom(*global);
    SetNodeInt(*global, value);
  } else {
    AppendInt(in.globalList, name, value);
    in.SetRegInt(-1);
  }
  in.host.SaveGlobals(in.globalList);
}

// Full-width digits, letters, '-', '~' and '.' become their single-byte forms by their offset in
// the trail-byte range; single-byte characters and a lead byte in the last position are kept, and
// the first other double-byte character ends the text that NumberValue reads.
int32_t NumFromText(std::string_view sjis) {
  std::string half;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (!IsLeadChar(sjis[i]) || i + 1 >= sjis.size()) {
      half += sjis[i];
      continue;
    }
    const auto t = static_cast<unsigned char>(sjis[++i]);
    if (b == 0x82 && t >= 0x4F && t <= 0x58) {
      half += static_cast<char>('0' + (t - 0x4F));
    } else if (b == 0x82 && t >= 0x60 && t <= 0x79) {
      half += static_cast<char>('A' + (t - 0x60));
    } else if (b == 0x82 && t >= 0x81 && t <= 0x9A) {
      half += static_cast<char>('a' + (t - 0x81));
    } else if (b == 0x81 && t == 0x7C) {
      half += '-';
    } else if (b == 0x81 && t == 0x60) {
      half += '~';
    } else if (b == 0x81 && t == 0x44) {
      half += '.';
    } else {
      // No single-byte form: the number ends here.
      break;
    }
  }
  return NumberValue(half);
}

// Maps the same characters NumFromText understands, in the other direction, so text written here
// reads back to the same number; any other character is copied as a single byte.
std::string FullWidth(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    unsigned char lead = 0x82, trail = 0;
    if (c >= '0' && c <= '9') {
      trail = static_cast<unsigned char>(0x4F + (c - '0'));
    } else if (c >= 'A' && c <= 'Z') {
      trail = static_cast<unsigned char>(0x60 + (c - 'A'));
    } else if (c >= 'a' && c <= 'z') {
      trail = static_cast<unsigned char>(0x81 + (c - 'a'));
    } else if (c == '-') {
      lead = 0x81, trail = 0x7C;
    } else if (c == '.') {
      lead = 0x81, trail = 0x44;
    } else if (c == '~') {
      lead = 0x81, trail = 0x60;
    } else {
      out += c;
      continue;
    }
    out += static_cast<char>(lead);
    out += static_cast<char>(trail);
  }
  return out;
}

void RegisterGeneralCommands(Interpreter& in) {
  struct Entry {
    int number;
    CommandHandler handler;
  };
  constexpr Entry entries[] = {
      {128, Title},        {129, Memo},       {132, Mode},        {136, Exit},
      {137, Pause},        {138, Wait},       {141, BackTitle},   {142, Float},
      {143, Fnt},          {146, SaveEnable}, {147, SaveDisable}, {148, LoadEnable},
      {149, LoadDisable},  {150, SkipEnable}, {151, SkipDisable}, {152, Max},
      {153, Min},          {154, Num},        {155, Str},         {156, Rand},
      {157, ClearBacklog},
  };
  // Only the numbers listed here get a handler from this function; numbers such as 130 or 139 are
  // not set here.
  for (const Entry& e : entries) in.SetHandler(e.number, e.handler);
}

// Reports the missing TITLE script through the engine before returning true.
bool Interpreter::TitleScriptMissing() {
  if (engine.HasScript("TITLE")) return false;
  engine.ReportMissingScript("TITLE");
  return true;
}

bool Interpreter::ReturnToTitle() {
  // The check comes first, so a missing TITLE script leaves the interpreter state untouched and
  // returns false.
  if (TitleScriptMissing()) return false;
  Interpreter& in = *this;
  // Macro calls end before the root position is rewritten, so no macro body runs on against the
  // new section.
  in.EndMacros();
  in.flags.skipState = kSkipAllowed;
  in.host.ResetSoundChannels();
  in.flags.waitState = kWaitTitle;
  in.host.ClearBacklog();
  ScriptContext& root = in.engine.root;
  // The root position is named TITLE/START before the section loads, so LoadSection and the read
  // marks see the new position.
  SetPositionName(root.currentFile, "TITLE");
  SetPositionName(root.currentSection, "START");
  SetPositionName(root.currentLocalLabel, "");
  in.LoadSection("TITLE");
  in.host.SaveReadMarks();
  // Empties the control stack down to its top entry, dropping all subroutine and loop frames.
  PopTo(root.controlStack, "top");
  in.host.SetWindowText(in.windowTitle);
  in.resetPending = true;
  // reg receives Mode01's previous value, or -1 when Mode01 did not exist, and the new value comes
  // from the host's content variant.
  WriteGlobalInt(in, "Mode01", in.host.ContentVariant());
  in.host.ContentVariantWritten();
  in.host.ReturnedToTitle();
  return true;
}

}  // namespace shiori::script
