// Texts and captions the script loader and the evaluators show, in
// Shift-JIS. "%s" (and "%c") stand for the name concerned (FormatSjis).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/captions.h"

namespace shiori::script {

// ---- Captions (the shared ones under this layer's names too).
using shiori::kCaptionDebug;
using shiori::kCaptionError;
inline constexpr char kCaptionMacroName[] =
    "\x83}\x83N\x83\x8D\x96\xBC\x90\xDD\x92\xE8\x83G\x83\x89\x81[";  // マクロ名設定エラー
// An unknown escape in a text line.
inline constexpr char kCaptionBadEscape[] =
    "\x95\x5C\x8E\xA6\x95\xB6\x8E\x9A\x97\xF1\x82\xAA\x95s\x90\xB3\x82\xC5\x82\xB7";  // 表示文字列が不正です
// A single-byte character in a text line (the same words with a full stop).
inline constexpr char kCaptionBadTextByte[] =
    "\x95\x5C\x8E\xA6\x95\xB6\x8E\x9A\x97\xF1\x82\xAA\x95s\x90\xB3\x82\xC5\x82\xB7\x81"
    "B";  // 表示文字列が不正です。
inline constexpr char kCaptionToken[] =
    "\x83g\x81[\x83N\x83\x93\x8E\xE6\x93\xBE\x83G\x83\x89\x81[";  // トークン取得エラー
inline constexpr char kCaptionString[] =
    "\x95\xB6\x8E\x9A\x97\xF1\x8E\xE6\x93\xBE\x83G\x83\x89\x81[";  // 文字列取得エラー
inline constexpr char kCaptionNumber[] =
    "\x90\x94\x92l\x8E\xE6\x93\xBE\x83G\x83\x89\x81[";  // 数値取得エラー
inline constexpr char kCaptionSyntax[] = "\x95\xB6\x96@\x83G\x83\x89\x81[";  // 文法エラー
inline constexpr char kCaptionZeroDivision[] =
    "\x83[\x83\x8D\x8F\x9C\x8EZ\x83G\x83\x89\x81[";  // ゼロ除算エラー

// ---- Loading and preprocessing.
// 「 %s 」スクリプトファイルは存在しません。
inline constexpr char kMsgScriptMissing[] =
    "\x81u %s \x81v\x83X\x83N\x83\x8A\x83v\x83g\x83t\x83@\x83"
    "C\x83\x8B\x82\xCD\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// 「 %s 」ラベルは存在しません。\n「 %s 」ファイルを無効化します。
inline constexpr char kMsgLabelMissing[] =
    "\x81u %s "
    "\x81v\x83\x89\x83x\x83\x8B\x82\xCD\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\x0A\x81u %s \x81v\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x96\xB3\x8C\xF8\x89\xBB\x82\xB5\x82\xDC\x82\xB7\x81"
    "B";
// マクロ名にキーワード %s は使用できません。
inline constexpr char kMsgMacroIsCommand[] =
    "\x83}\x83N\x83\x8D\x96\xBC\x82\xC9\x83L\x81[\x83\x8F\x81[\x83h %s "
    "\x82\xCD\x8Eg\x97p\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// マクロ名 %s は既に使用されています。
inline constexpr char kMsgMacroDefined[] =
    "\x83}\x83N\x83\x8D\x96\xBC %s \x82\xCD\x8A\xF9\x82\xC9\x8Eg\x97p\x82\xB3\x82\xEA\x82\xC4\x82"
    "\xA2\x82\xDC\x82\xB7\x81"
    "B";
// 名前表示指定が不正です。
inline constexpr char kMsgBadSpeakerName[] =
    "\x96\xBC\x91O\x95\x5C\x8E\xA6\x8Ew\x92\xE8\x82\xAA\x95s\x90\xB3\x82\xC5\x82\xB7\x81"
    "B";

// ---- Evaluation.
// 閉じカッコが見つかりません。
inline constexpr char kMsgNoClosingParen[] =
    "\x95\xC2\x82\xB6\x83J\x83"
    "b\x83R\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// 式の記述に誤りがあります。正しい値は返りません。
inline constexpr char kMsgZeroDivision[] =
    "\x8E\xAE\x82\xCC\x8BL\x8Fq\x82\xC9\x8C\xEB\x82\xE8\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81"
    "B\x90\xB3\x82\xB5\x82\xA2\x92l\x82\xCD\x95\xD4\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// 文字列の関係演算に使えない演算子が使用されています。
inline constexpr char kMsgBadStringOperator[] =
    "\x95\xB6\x8E\x9A\x97\xF1\x82\xCC\x8A\xD6\x8CW\x89\x89\x8EZ\x82\xC9\x8Eg\x82\xA6\x82\xC8\x82"
    "\xA2"
    "\x89\x89\x8EZ\x8Eq\x82\xAA\x8Eg\x97p\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81"
    "B";
// 数値の関係演算に使えない演算子が使用されています。
inline constexpr char kMsgBadNumberOperator[] =
    "\x90\x94\x92l\x82\xCC\x8A\xD6\x8CW\x89\x89\x8EZ\x82\xC9\x8Eg\x82\xA6\x82\xC8\x82\xA2\x89\x89"
    "\x8EZ\x8Eq\x82\xAA\x8Eg\x97p\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81"
    "B";
// 引数リスト中の変数%c%sは宣言されていません。
inline constexpr char kMsgArgumentUndeclared[] =
    "\x88\xF8\x90\x94\x83\x8A\x83X\x83g\x92\x86\x82\xCC\x95\xCF\x90\x94%c%s\x82\xCD\x90\xE9\x8C\xBE"
    "\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// 名前付き定数 %s は定義されていません。
inline constexpr char kMsgConstantUndefined[] =
    "\x96\xBC\x91O\x95t\x82\xAB\x92\xE8\x90\x94 %s "
    "\x82\xCD\x92\xE8\x8B`\x82\xB3\x82\xEA\x82\xC4\x82"
    "\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// 名前付き定数 %s の値が不正です。
inline constexpr char kMsgConstantBadValue[] =
    "\x96\xBC\x91O\x95t\x82\xAB\x92\xE8\x90\x94 %s \x82\xCC\x92l\x82\xAA\x95s\x90\xB3\x82\xC5\x82"
    "\xB7\x81"
    "B";
// パラメータが多すぎます。以降のパラメータは捨てられます。
inline constexpr char kMsgTooManyArguments[] =
    "\x83p\x83\x89\x83\x81\x81[\x83^\x82\xAA\x91\xBD\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81"
    "B\x88\xC8\x8D~\x82\xCC\x83p\x83\x89\x83\x81\x81[\x83^\x82\xCD\x8E\xCC\x82\xC4\x82\xE7\x82\xEA"
    "\x82\xDC\x82\xB7\x81"
    "B";

// `pattern` with each "%s", "%c", "%d" or "%f" replaced by the next of `values`,
// inserted as bytes (never read as a format). A '%' byte is never the second
// byte of a Shift-JIS character, so the search is safe in Japanese texts.
inline std::string FormatSjis(std::string_view pattern,
                              std::initializer_list<std::string_view> values) {
  std::string out;
  auto next = values.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && next != values.end() &&
        (pattern[i + 1] == 's' || pattern[i + 1] == 'c' || pattern[i + 1] == 'd' ||
         pattern[i + 1] == 'f')) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace shiori::script
