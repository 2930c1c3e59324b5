// Captions of the engine's message boxes, in Shift-JIS.
#pragma once

namespace shiori {

inline constexpr char kCaptionVom[] = "VOM";                   // VOM
inline constexpr char kCaptionError[] = "\x83G\x83\x89\x81[";  // エラー
inline constexpr char kCaptionDebug[] =
    "\x83"
    "f\x83o\x83"
    "b\x83O";  // デバッグ
inline constexpr char kCaptionScriptError[] =
    "\x83X\x83N\x83\x8A\x83v\x83g\x83G\x83\x89\x81[";       // スクリプトエラー
inline constexpr char kCaptionWarning[] = "\x8Cx\x8D\x90";  // 警告
inline constexpr char kCaptionConfirm[] =
    "\x8Am\x94"
    "F";  // 確認
inline constexpr char kCaptionMessage[] =
    "\x83\x81\x83"
    "b\x83Z\x81[\x83W";  // メッセージ

}  // namespace shiori
