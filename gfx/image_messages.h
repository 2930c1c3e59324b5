// Texts the picture loader shows, in Shift-JIS. Captions are repeated here
// because this layer sits below the application shell.
#pragma once

namespace shiori::gfx {

// ファイルオープンエラー
inline constexpr char kCaptionFileOpenError[] =
    "\x83t\x83@\x83"
    "C\x83\x8B\x83I\x81[\x83v\x83\x93\x83G\x83\x89\x81[";
// ファイルリードエラー
inline constexpr char kCaptionFileReadError[] =
    "\x83t\x83@\x83"
    "C\x83\x8B\x83\x8A\x81[\x83h\x83G\x83\x89\x81[";
// 不正なグラフィック指定： (followed by the name or path)
inline constexpr char kMsgBadGraphic[] =
    "\x95s\x90\xB3\x82\xC8\x83O\x83\x89\x83t\x83"
    "B\x83"
    "b\x83N\x8Ew\x92\xE8\x81"
    "F";

}  // namespace shiori::gfx
