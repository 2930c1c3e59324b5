// The ids of the program menu's items, as WM_COMMAND brings them back.
#pragma once

namespace shiori {

inline constexpr int kMenuAbout = 111;             // バージョン情報 ...
inline constexpr int kMenuBackToTitle = 112;       // タイトルに戻る
inline constexpr int kMenuExit = 113;              // ゲームの終了
inline constexpr int kMenuHomePage = 33001;        // オフィシャルＨＰへ
inline constexpr int kMenuContentVariant = 33003;  // understood, never shown

}  // namespace shiori
