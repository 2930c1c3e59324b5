// Texts the sound sources show the player when a stream cannot be used, in
// Shift-JIS, all under the error caption.
#pragma once

#include "common/captions.h"

namespace shiori::audio {

using shiori::kCaptionError;

// PCMデータのオープンに失敗しました。
inline constexpr char kMsgPcmOpenFailed[] =
    "PCM\x83"
    "f\x81[\x83^\x82\xCC\x83I\x81["
    "\x83v\x83\x93\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD"
    "\x81"
    "B";
// seekableではありませんでした。
inline constexpr char kMsgNotSeekable[] =
    "seekable\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81"
    "B";
// PCM情報が取得できませんでした。
inline constexpr char kMsgPcmInfoFailed[] =
    "PCM\x8F\xEE\x95\xF1\x82\xAA\x8E\xE6\x93\xBE\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5"
    "\x82\xB5\x82\xBD\x81"
    "B";
// oggデータのシークに失敗しました。
inline constexpr char kMsgOggSeekFailed[] =
    "ogg\x83"
    "f\x81[\x83^\x82\xCC\x83V\x81[\x83N\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
// PCMデータのクローズに失敗しました。
inline constexpr char kMsgPcmCloseFailed[] =
    "PCM\x83"
    "f\x81[\x83^\x82\xCC\x83N\x83\x8D\x81["
    "\x83Y\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD"
    "\x81"
    "B";

}  // namespace shiori::audio
