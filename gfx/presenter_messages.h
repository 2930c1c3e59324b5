// Texts the presenter shows, in Shift-JIS.
#pragma once

namespace shiori {

// vsライブラリエラー
inline constexpr char kCaptionScreenLibrary[] = "vs\x83\x89\x83" "C\x83u\x83\x89\x83\x8A\x83G\x83\x89\x81[";
// VirtualScreen生成エラー
inline constexpr char kMsgScreenCreateFailed[] = "VirtualScreen\x90\xB6\x90\xAC\x83G\x83\x89\x81[";

}  // namespace shiori
