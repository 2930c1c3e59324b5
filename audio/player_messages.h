// What the player is shown by the sound code (Shift-JIS).
#pragma once

namespace shiori::audio::text {

// デバッグ (the warning caption is the resource code's, the error caption
// the sources')
inline constexpr char kCaptionDebug[] = "\x83\x66\x83\x6f\x83\x62\x83\x4f";

// DirectSoundが使用できません。 (no sound device: the game runs silent)
inline constexpr char kNoSoundDevice[] =
    "\x44\x69\x72\x65\x63\x74\x53\x6f\x75\x6e\x64\x82\xaa\x8e\x67\x97\x70\x82\xc5\x82\xab\x82\xdc"
    "\x82\xb9\x82\xf1\x81\x42";
// 不正なBGMが指定されました。 (a sound name without an extension)
inline constexpr char kNoExtension[] =
    "\x95\x73\x90\xb3\x82\xc8\x42\x47\x4d\x82\xaa\x8e\x77\x92\xe8\x82\xb3\x82\xea\x82\xdc\x82\xb5"
    "\x82\xbd\x81\x42";
// 指定サウンドファイル：%s は不正なファイルです。 (neither .ogg nor .wav)
inline constexpr char kBadExtensionBefore[] =
    "\x8e\x77\x92\xe8\x83\x54\x83\x45\x83\x93\x83\x68\x83\x74\x83\x40\x83\x43\x83\x8b\x81\x46";
inline constexpr char kBadExtensionAfter[] =
    "\x20\x82\xcd\x95\x73\x90\xb3\x82\xc8\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xc5\x82\xb7\x81\x42";

}  // namespace shiori::audio::text
