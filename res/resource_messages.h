// Texts the resource lookup shows, in Shift-JIS. "%s" stands for the name
// concerned (see FormatWithName). The captions are the engine's own.
#pragma once

#include <string>
#include <string_view>

#include "common/captions.h"

namespace shiori::res {

// The shared captions, under this layer's names too.
using shiori::kCaptionError;
using shiori::kCaptionWarning;

// ファイル名の指定が長すぎます\n「 %s 」
inline constexpr char kMsgSoundNameTooLong[] =
    "\x83t\x83@\x83"
    "C\x83\x8B\x96\xBC\x82\xCC\x8Ew\x92\xE8\x82\xAA\x92\xB7\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x0A\x81"
    "u %s \x81v";
// 「 %s 」　サウンドファイルオープンに失敗しました。
inline constexpr char kMsgSoundOpenFailed[] =
    "\x81u %s \x81v\x81@\x83T\x83"
    "E\x83\x93\x83h\x83t\x83@\x83"
    "C\x83\x8B\x83I\x81[\x83v\x83\x93\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
// 「 %s 」スクリプトファイルは存在しません。
inline constexpr char kMsgScriptMissing[] =
    "\x81u %s \x81v\x83X\x83N\x83\x8A\x83v\x83g\x83t\x83@\x83"
    "C\x83\x8B\x82\xCD\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// 「 %s 」スクリプトファイルが壊れています。
inline constexpr char kMsgScriptDamaged[] =
    "\x81u %s \x81v\x83X\x83N\x83\x8A\x83v\x83g\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x89\xF3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81"
    "B";

// The text with its "%s" replaced by `name`. A name is inserted as bytes,
// never read as a format (0x25 is no Shift-JIS trail byte, so the search is safe).
inline std::string FormatWithName(std::string_view text, std::string_view name) {
  size_t at = text.find("%s");
  if (at == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() - 2 + name.size());
  out.append(text.substr(0, at)).append(name).append(text.substr(at + 2));
  return out;
}

}  // namespace shiori::res
