// Texts the key manager shows, in Shift-JIS.
#pragma once

namespace shiori {

// CKeyManagerクラス
inline constexpr char kCaptionKeyManager[] = "CKeyManager\x83N\x83\x89\x83X";
// Direct Input Class の作成に失敗しました。
inline constexpr char kMsgInputSystemFailed[] =
    "Direct Input Class "
    "\x82\xCC\x8D\xEC\x90\xAC\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
// キーボードデバイスの作成に失敗しました。
inline constexpr char kMsgKeyboardFailed[] =
    "\x83L\x81[\x83{\x81[\x83h\x83"
    "f\x83o\x83"
    "C\x83X\x82\xCC\x8D\xEC\x90\xAC\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
// マウスデバイスの作成に失敗しました。
inline constexpr char kMsgMouseFailed[] =
    "\x83}\x83"
    "E\x83X\x83"
    "f\x83o\x83"
    "C\x83X\x82\xCC\x8D\xEC\x90\xAC\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";

}  // namespace shiori
