#include "save/system_file.h"

#include "save/file_units.h"
#include "save/persistent_messages.h"

namespace shiori::save {

namespace {

// The fields before the font name, in file order.
constexpr int32_t SystemSettings::*kHead[] = {
    &SystemSettings::displayMode,      &SystemSettings::musicOn,
    &SystemSettings::voiceOn,          &SystemSettings::effectsOn,
    &SystemSettings::noScreenEffects,  &SystemSettings::musicAttenuation,
    &SystemSettings::voiceAttenuation, &SystemSettings::effectsAttenuation,
    &SystemSettings::textSpeed,        &SystemSettings::antiAliasedText,
    &SystemSettings::skipReadOnly,
};
// The fields between the font name and the speaker tables, in file order.
constexpr int32_t SystemSettings::*kMiddle[] = {
    &SystemSettings::fontSize,       &SystemSettings::fadeOption,
    &SystemSettings::duckingOption,  &SystemSettings::stopVoiceOnAdvance,
    &SystemSettings::voiceFilter,    &SystemSettings::autoMode,
    &SystemSettings::autoPerCharMs,  &SystemSettings::autoBaseSeconds,
    &SystemSettings::autoMinSeconds, &SystemSettings::autoNoWait,
    &SystemSettings::windowOpacity,  &SystemSettings::pointerGlide,
    &SystemSettings::contentVariant,
};

}  // namespace

std::optional<std::vector<uint8_t>> BuildSystemFile(const SystemSettings& s) {
  if (s.fontName.size() > kFontNameMax || s.fontName.find('\0') != std::string::npos)
    return std::nullopt;
  UnitWriter out;
  for (auto field : kHead) out.Int(s.*field);
  out.PaddedString(s.fontName);
  for (auto field : kMiddle) out.Int(s.*field);
  for (int32_t v : s.speakerAttenuation) out.Int(v);
  for (int32_t v : s.speakerOn) out.Int(v);
  std::vector<uint8_t> bytes = out.Take();
  // The longest name leaves room to spare: the rest of the record is zero.
  bytes.resize(kSystemFileSize, 0);
  return bytes;
}

std::string ParseSystemFile(std::span<const uint8_t> bytes, SystemSettings& settings) {
  if (bytes.size() != kSystemFileSize)
    return "is " + std::to_string(bytes.size()) + " bytes long, not " +
           std::to_string(kSystemFileSize);
  SystemSettings s;
  UnitReader in(bytes);
  for (auto field : kHead) in.Int(s.*field);
  // A name without its NUL within 32 bytes would not fit the settings.
  if (!in.Until(0, kFontNameMax, s.fontName))
    return "font name at offset " + std::to_string(in.Offset()) + " is not NUL-terminated within " +
           std::to_string(kFontNameMax + 1) + " bytes";
  in.Skip((s.fontName.size() + 4) / kUnit);
  // The whole record fits in the file whatever the name, so these reads
  // cannot run out; the size check above guarantees it.
  for (auto field : kMiddle) in.Int(s.*field);
  for (int32_t& v : s.speakerAttenuation) in.Int(v);
  for (int32_t& v : s.speakerOn) in.Int(v);
  settings = std::move(s);
  return {};
}

bool LoadSystemSettings(const SaveFolder& folder, SystemSettings& settings, int& currentTextSize) {
  const SystemSettings defaults;
  const std::vector<uint8_t> firstStart = *BuildSystemFile(defaults);
  SystemSettings loaded;
  LoadResult result = LoadPersistentFile(
      folder, kSystemFileName, kSystemFileSize, firstStart,
      [&loaded](std::span<const uint8_t> bytes) { return ParseSystemFile(bytes, loaded); },
      kMsgSystemLoadFailed);
  if (result == LoadResult::kFailed) return false;
  settings = result == LoadResult::kCreated ? defaults : loaded;
  currentTextSize = settings.fontSize;
  return true;
}

bool SaveSystemSettings(const SaveFolder& folder, const SystemSettings& settings) {
  return SavePersistentFile(folder, kSystemFileName, BuildSystemFile(settings),
                            kMsgSystemSaveFailed);
}

}  // namespace shiori::save
