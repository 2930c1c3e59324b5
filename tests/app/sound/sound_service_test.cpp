// The sound service's contract with the engine core: the saved games' sound
// state goes into the record and comes back whole, and without an audio
// device every request is accepted and leaves nothing playing.
#include <gtest/gtest.h>

#include <string>

#include "app/sound/sound_service_impl.h"
#include "app/sound/voice_lines.h"
#include "audio/lip_sync.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_services.h"
#include "res/resource_lookup.h"
#include "save/save_image.h"
#include "save/system_settings.h"
#include "scene/sprite_table.h"

namespace shiori::sound_service_test {
namespace {

// Answers every voice-line query with no: no line unread, no backlog open. A voice attached to the
// next text is dropped.
class NoVoiceLines final : public IVoiceLines {
 public:
  void MarkLineRead() override {}
  bool LineUnread() override { return false; }
  void AttachVoiceToNextText(std::string_view) override {}
  bool BacklogOpen() override { return false; }
};

// Holds everything MakeSoundService is given, so each part lives as long as the service. The
// members are declared before sound, so they are built before it and destroyed after it.
struct SilentSound {
  ResourceLookup resources;
  SystemSettings settings;
  platform::headless::HeadlessMessageBox box;
  platform::headless::HeadlessClock clock;
  LipSyncBuffer lipSync;
  int skipState = 0;
  uint32_t waitState = 0;
  SpriteTable sprites;
  NoVoiceLines lines;
  // The clock function always returns 0. The last test relies on skipState and waitState being
  // these members, so it can tell afterwards whether the service changed them.
  std::unique_ptr<SoundService> sound =
      MakeSoundService({resources, settings, nullptr, box, clock, [] { return 0u; }, &lipSync,
                        skipState, waitState, sprites, lines});
};

// Every sound field is set, read in, then written to a fresh image. Any field that ReadFrom drops
// or WriteTo leaves at its default fails one check.
TEST(SoundService, TheSavedSoundStateComesBackWhole) {
  SilentSound s;
  save::SaveImage saved;
  saved.musicLoop = 2;
  saved.musicLock = 1;
  saved.musicName = "theme.ogg";
  saved.effectMode = 3;
  saved.effectName = "gong.wav";
  saved.ambienceLoop = 1;
  saved.ambienceName = "rain.ogg";
  s.sound->ReadFrom(saved);
  save::SaveImage written;
  s.sound->WriteTo(written);
  EXPECT_EQ(written.musicLoop, saved.musicLoop);
  EXPECT_EQ(written.musicLock, saved.musicLock);
  EXPECT_EQ(written.musicName, saved.musicName);
  EXPECT_EQ(written.effectMode, saved.effectMode);
  EXPECT_EQ(written.effectName, saved.effectName);
  EXPECT_EQ(written.ambienceLoop, saved.ambienceLoop);
  EXPECT_EQ(written.ambienceName, saved.ambienceName);
}

TEST(SoundService, WithoutADeviceTheGameRunsSilent) {
  SilentSound s;
  // With null there is no device; the headless box records that single report.
  s.sound->Initialise(nullptr);
  ASSERT_EQ(s.box.Boxes().size(), 1u);  // the missing device is reported once
  // A value the calls below must leave as it is.
  s.waitState = 7;
  s.sound->PlayVoice("aa0001");
  s.sound->ResetChannels();
  s.sound->StopEveryChannel();
  s.sound->StopVoice();
  // Each channel, 0 to kChannelCount - 1, is told its sound ended, though none started.
  for (int channel = 0; channel < audio::kChannelCount; ++channel) s.sound->OnSoundEnded(channel);
  s.sound->Tick();
  EXPECT_FALSE(s.sound->VoicePlaying());
  EXPECT_EQ(s.sound->CurrentVoiceTiming(), nullptr);
  EXPECT_EQ(s.waitState, 7u);  // nothing held or released the script
  EXPECT_EQ(s.box.Boxes().size(), 1u);
  s.sound->Shutdown();
}

}  // namespace
}  // namespace shiori::sound_service_test
