/*
 * Tests of the sound sources: Ogg Vorbis from loose files and archive members, WAV from bytes and
 * files, and ConvertTo's change of rate and channels. ReadAll pulls a source's samples chunk by
 * chunk until a short read and checks that the end stays the end, and every other check compares
 * against what it returns. MemoryArchive builds an archive image in memory and opens it through a
 * file opener, and its slow variant makes two threads' reads overlap. Reports collects the texts a
 * source passes to its report sink, so a case can tell a refusal with a message from one without.
 */
#include "audio/sound_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "audio/source_messages.h"
#include "res/arc.h"
#include "res/arc_file.h"
#include "res/arc_writer.h"
#include "tests/support/case_name.h"
#include "tests/support/test_sounds.h"

namespace shiori::audio::sound_source_test {
namespace {

namespace ts = shiori::testkit;

// 16-bit formats as {rate, channels}: a stereo frame is 4 bytes, a mono one 2.
constexpr PcmFormat kStereo44{44100, 2};
constexpr PcmFormat kMono22{22050, 1};

// What a source showed the player.
struct Reports {
  std::vector<std::string> texts;
  // The returned sink holds this, so the Reports must outlive every source opened with it; any
  // caption other than kCaptionError fails the case.
  SourceReport Sink() {
    return [this](std::string_view text, std::string_view caption) {
      texts.emplace_back(text);
      EXPECT_EQ(caption, kCaptionError);
    };
  }
};

// Every sample up to the end, asked for `chunkFrames` at a time.
std::vector<int16_t> ReadAll(ISoundSource& source, size_t chunkFrames = 1000) {
  // Bytes per frame; for 16-bit stereo 4, so the default 1000 frames ask for 4000 bytes a read.
  const size_t block = static_cast<size_t>(source.Format().BlockBytes());
  std::vector<int16_t> out;
  std::vector<uint8_t> buffer(chunkFrames * block);
  for (;;) {
    size_t n = source.Read(buffer.data(), buffer.size());
    // A source hands back whole frames only.
    EXPECT_EQ(n % block, 0u);
    size_t at = out.size();
    // n bytes are n / 2 samples: a short read of 2400 bytes in stereo appends 1200 samples, 600
    // frames, and ends the loop.
    out.resize(at + n / 2);
    std::memcpy(out.data() + at, buffer.data(), n);
    // When the length is an exact multiple of the buffer, the loop ends on the read that returns
    // 0.
    if (n < buffer.size()) break;
  }
  // The end stays the end.
  EXPECT_EQ(source.Read(buffer.data(), buffer.size()), 0u);
  return out;
}

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
  // The process id keeps cases that run side by side (ctest -j) apart.
  std::string path =
      ::testing::TempDir() + "/shiori-sound-" + std::to_string(getpid()) + "-" + name;
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

// An archive file in memory whose reads take a while, as a disc's do: two
// threads reading it are then nearly always inside a read together, and
// readers that did not take the lock would interleave.
class SlowMemoryFile : public MemoryArcFile {
 public:
  using MemoryArcFile::MemoryArcFile;
  int64_t Read(void* buffer, size_t size) override {
    // A millisecond before every read, to stretch each read out in time.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return MemoryArcFile::Read(buffer, size);
  }
};

// An archive held in memory, opened as the engine opens its sound archives.
class MemoryArchive {
 public:
  // BuildArchive reports through error; the opener ignores the name it is given, so SE.AOS opens
  // the in-memory image, slow or not.
  explicit MemoryArchive(const std::vector<ArcMemberBytes>& members, bool slowReads = false) {
    std::string error;
    std::vector<uint8_t> image = BuildArchive(members, &error);
    EXPECT_TRUE(error.empty()) << error;
    arc.SetFileOpener([image, slowReads](const std::string&) -> std::unique_ptr<IArcFile> {
      if (slowReads) return std::make_unique<SlowMemoryFile>(image);
      return std::make_unique<MemoryArcFile>(image);
    });
    // Open returns 1 on success.
    EXPECT_EQ(arc.Open("SE.AOS"), 1);
  }
  CArc arc;
};

// Zero crossings of channel 0 going upwards.
int RisingCrossings(const std::vector<int16_t>& samples, int channels) {
  int count = 0;
  // Starting at the second frame, it counts frames whose channel 0 sample is at or above 0 after a
  // negative one; a 1-second 440 Hz tone gives about 440.
  for (size_t i = static_cast<size_t>(channels); i < samples.size(); i += channels) {
    if (samples[i - channels] < 0 && samples[i] >= 0) ++count;
  }
  return count;
}

// ---- Ogg Vorbis ----

struct OggCase {
  const char* what;
  PcmFormat format;
  double seconds;
};

class OggDecode : public ::testing::TestWithParam<OggCase> {};

TEST_P(OggDecode, LooseFileAndArchiveMembersDecodeToExactlyTheirSamples) {
  const OggCase& c = GetParam();
  const std::vector<uint8_t> first = ts::EncodeOggTone(c.format, c.seconds, 440, 0.5);
  const std::vector<uint8_t> last = ts::EncodeOggTone(c.format, c.seconds, 660, 0.25);
  // lround rounds halves away from zero: 0.6 s at 44100 is 26460 frames, and 0.35 s at 22050 is
  // 7717.5, giving 7718.
  const int64_t frames = std::lround(c.seconds * c.format.rate);
  Reports reports;

  auto loose = OpenOggFile(WriteTemp("loose.ogg", first), reports.Sink());
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->Format(), c.format);
  // The loose file's samples are the reference that both members are compared against.
  std::vector<int16_t> expected = ReadAll(*loose);
  EXPECT_EQ(static_cast<int64_t>(expected.size()), frames * c.format.channels);
  EXPECT_EQ(loose->PositionFrames(), frames);
  // A sine of amplitude 0.5 has an RMS of about 0.5 × 32767 / √2, about 11585.
  EXPECT_NEAR(ts::Rms(expected.data(), expected.size()), 0.5 * 32767 / std::sqrt(2), 800);

  // Two Ogg members back to back: without the member's end as a limit the
  // decoder would take the next member for a chained stream and play on.
  MemoryArchive archive({{"first.ogg", first}, {"last.ogg", last}});
  // Asked for as FIRST.OGG while stored as first.ogg, so member lookup does not depend on case.
  auto member = OpenOggMember(archive.arc, "FIRST.OGG", reports.Sink());
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->Format(), c.format);
  EXPECT_EQ(ReadAll(*member), expected);

  // The member that ends the archive reads exactly its own samples.
  auto end = OpenOggMember(archive.arc, "last.ogg", reports.Sink());
  ASSERT_NE(end, nullptr);
  // 777 frames a read, a size that does not divide the length, so the last read is a short one.
  std::vector<int16_t> lastSamples = ReadAll(*end, 777);
  EXPECT_EQ(static_cast<int64_t>(lastSamples.size()), frames * c.format.channels);
  EXPECT_NEAR(ts::Rms(lastSamples.data(), lastSamples.size()), 0.25 * 32767 / std::sqrt(2), 400);
  // None of the loose file or the members sent a report.
  EXPECT_TRUE(reports.texts.empty());
}

// NameByWhat names each instance after its what field.
INSTANTIATE_TEST_SUITE_P(SoundSource, OggDecode,
                         ::testing::Values(OggCase{"music stereo 44100", kStereo44, 0.6},
                                           OggCase{"voice mono 22050", kMono22, 0.35}),
                         ts::NameByWhat());

class OggMembers : public ::testing::Test {
 protected:
  OggMembers()
      // Long enough that decoding goes on reading after the open.
      : a(ts::EncodeOggTone(kStereo44, 6.0, 440, 0.5)),
        b(ts::EncodeOggTone(kStereo44, 4.0, 300, 0.3)),
        archive({{"a.ogg", a}, {"b.ogg", b}}, /*slowReads=*/true) {}
  std::unique_ptr<ISoundSource> Open(std::string_view name) {
    return OpenOggMember(archive.arc, name, reports.Sink());
  }
  std::vector<uint8_t> a, b;
  MemoryArchive archive;
  Reports reports;
};

TEST_F(OggMembers, TwoMembersReadInTurnOrOnTwoThreadsEachGiveTheirOwnData) {
  // Each member read alone, the reference for reading them in turn and on threads.
  std::vector<int16_t> aAlone = ReadAll(*Open("a.ogg"));
  std::vector<int16_t> bAlone = ReadAll(*Open("b.ogg"));

  auto sa = Open("a.ogg");
  auto sb = Open("b.ogg");
  std::vector<int16_t> aTurns, bTurns;
  // 512 stereo frames of 16 bits.
  std::vector<uint8_t> buffer(512 * 4);
  // The two sources are read alternately until a pass in which both return 0, so the shorter b
  // keeps returning 0 while a goes on.
  for (bool more = true; more;) {
    more = false;
    for (auto [source, out] : {std::pair{sa.get(), &aTurns}, std::pair{sb.get(), &bTurns}}) {
      size_t n = source->Read(buffer.data(), buffer.size());
      out->insert(out->end(), reinterpret_cast<int16_t*>(buffer.data()),
                  reinterpret_cast<int16_t*>(buffer.data() + n));
      more = more || n > 0;
    }
  }
  EXPECT_EQ(aTurns, aAlone);
  EXPECT_EQ(bTurns, bAlone);

  // Channels stream on their own threads from the one shared archive file.
  for (int round = 0; round < 3; ++round) {
    // Fresh sources each round, both over the one archive file.
    sa = Open("a.ogg");
    sb = Open("b.ogg");
    std::vector<int16_t> aThread, bThread;
    // Small reads of 64 frames make many reads, which the slow file makes overlap between the two
    // threads.
    std::thread ta([&] { aThread = ReadAll(*sa, 64); });
    std::thread tb([&] { bThread = ReadAll(*sb, 64); });
    ta.join();
    tb.join();
    EXPECT_EQ(aThread, aAlone);
    EXPECT_EQ(bThread, bAlone);
  }
  EXPECT_TRUE(reports.texts.empty());
}

TEST_F(OggMembers, SeekingToAFrameReadsOnFromThatFrame) {
  std::vector<int16_t> whole = ReadAll(*Open("a.ogg"));
  // The source is stereo, so frames are half the sample count.
  const int64_t frames = static_cast<int64_t>(whole.size() / 2);
  auto source = Open("a.ogg");
  // The source is read to its end before seeking.
  ReadAll(*source);  // rewinding after the end is how a channel loops
  for (int64_t frame :
       {int64_t{0}, int64_t{1}, int64_t{4410}, int64_t{20001}, frames - 100, frames, int64_t{7}}) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(source->SeekFrame(frame));
    EXPECT_EQ(source->PositionFrames(), frame);
    std::vector<int16_t> got(256 * 2);
    size_t n = source->Read(reinterpret_cast<uint8_t*>(got.data()), got.size() * 2);
    // Near the end fewer than 256 frames remain: at frames - 100 the read gives 100 frames, at
    // frames none.
    size_t expectFrames = static_cast<size_t>(std::min<int64_t>(256, frames - frame));
    ASSERT_EQ(n, expectFrames * 4);
    got.resize(expectFrames * 2);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin() + frame * 2));
    EXPECT_EQ(source->PositionFrames(), frame + static_cast<int64_t>(expectFrames));
  }
  EXPECT_TRUE(reports.texts.empty());

  // Past the end is a failed seek, reported, and the position stays.
  EXPECT_FALSE(source->SeekFrame(frames + 1000));
  EXPECT_FALSE(source->SeekFrame(-1));
  EXPECT_EQ(reports.texts, (std::vector<std::string>{kMsgOggSeekFailed, kMsgOggSeekFailed}));
  // Both failed seeks left the position where the read after the seek to 7 put it, 7 + 256.
  EXPECT_EQ(source->PositionFrames(), 7 + 256);
}

TEST_F(OggMembers, AMissingMemberOrFileFailsWithoutAMessage) {
  // A missing member, a missing file and a closed archive all give null with no report, unlike a
  // damaged stream.
  EXPECT_EQ(Open("c.ogg"), nullptr);
  EXPECT_EQ(OpenOggFile(::testing::TempDir() + "/shiori-no-such.ogg", reports.Sink()), nullptr);
  CArc closed;
  EXPECT_EQ(OpenOggMember(closed, "a.ogg", reports.Sink()), nullptr);
  EXPECT_TRUE(reports.texts.empty());
}

struct DamagedOgg {
  const char* what;
  // Builds the damaged bytes from a copy of a good encoding.
  std::vector<uint8_t> (*make)(std::vector<uint8_t> good);
  // opens true: the source opens and ends early instead.
  bool opens;  // else null with the open message
};

const DamagedOgg kDamagedOggs[] = {
    {"not ogg at all", [](std::vector<uint8_t>) { return std::vector<uint8_t>(5000, 'x'); }, false},
    {"empty", [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; }, false},
    {"headers cut short",
     [](std::vector<uint8_t> good) {
       good.resize(200);
       return good;
     },
     false},
    {"three channels",
     [](std::vector<uint8_t>) {
       return ts::EncodeOggTone({22050, 3}, 0.2, 440, 0.5);
     },
     false},
    {"audio pages cut off",
     [](std::vector<uint8_t> good) {
       // Keeps the first three quarters of the file.
       good.resize(good.size() * 3 / 4);
       return good;
     },
     true},
    {"audio pages garbled",
     [](std::vector<uint8_t> good) {
       // Every seventh byte of the last quarter is flipped, leaving the header pages whole.
       for (size_t i = good.size() * 3 / 4; i < good.size(); i += 7) good[i] ^= 0x5A;
       return good;
     },
     true},
};

class OggDamage : public ::testing::TestWithParam<DamagedOgg> {};

TEST_P(OggDamage, IsReportedOrEndsEarlyAsLooseFileAndAsMember) {
  // Four seconds make a few audio pages after the header pages.
  const std::vector<uint8_t> good = ts::EncodeOggTone(kStereo44, 4.0, 440, 0.5);
  const std::vector<uint8_t> bad = GetParam().make(good);
  // The damaged member is followed by a good one, so a member read must stop at its own end and
  // not run into next.ogg.
  MemoryArchive archive({{"bad.ogg", bad}, {"next.ogg", good}});
  const std::string path = WriteTemp("damaged.ogg", bad);
  for (bool asMember : {false, true}) {
    SCOPED_TRACE(asMember ? "member" : "loose file");
    Reports reports;
    auto source = asMember ? OpenOggMember(archive.arc, "bad.ogg", reports.Sink())
                           : OpenOggFile(path, reports.Sink());
    if (!GetParam().opens) {
      EXPECT_EQ(source, nullptr);
      // Exactly one report, the open message.
      EXPECT_EQ(reports.texts, std::vector<std::string>{kMsgPcmOpenFailed});
      continue;
    }
    ASSERT_NE(source, nullptr);
    std::vector<int16_t> samples = ReadAll(*source);
    // More than one second but less than four seconds of stereo frames survive the damage.
    EXPECT_GT(samples.size(), 44100u * 2);
    EXPECT_LT(samples.size(), 4 * 44100u * 2);
    // What was read is whole frames of the stream, and rewinding still works.
    EXPECT_EQ(source->PositionFrames(), static_cast<int64_t>(samples.size() / 2));
    EXPECT_TRUE(source->SeekFrame(0));
    // After rewinding, a second read gives the same samples.
    EXPECT_EQ(ReadAll(*source), samples);
  }
}

INSTANTIATE_TEST_SUITE_P(SoundSource, OggDamage, ::testing::ValuesIn(kDamagedOggs),
                         ts::NameByWhat());

// ---- WAV ----

// Distinct sample values, so that a byte read from the wrong place shows.
std::vector<int16_t> Ramp(size_t count) {
  std::vector<int16_t> out(count);
  // The arithmetic is unsigned and the cast keeps it modulo 65536: i = 0 gives -20000 and each
  // step adds 131, so all 602 values differ.
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(i * 131 - 20000);
  return out;
}

// 602 samples: 301 stereo frames, or 602 mono ones.
const std::vector<int16_t> kRamp = Ramp(2 * 301);

// Offsets in a file made by MakeWav with the 16-byte format.
constexpr size_t kChannelsAt = 22, kRateAt = 24, kBlockAt = 32, kBitsAt = 34, kDataTagAt = 36,
                 kDataSizeAt = 40;

// The bytes of 16-bit `samples` read as unsigned 8-bit samples, at 16 bits.
std::vector<int16_t> AsEightBit(const std::vector<int16_t>& samples) {
  std::vector<int16_t> out;
  for (int16_t s : samples) {
    // Each sample's low byte, then its high byte, read as unsigned 8-bit centred at 128 and scaled
    // by 256: -20000 is 0xB1E0, giving (224 - 128) × 256 = 24576, then (177 - 128) × 256 = 12544.
    for (int b : {s & 0xFF, (s >> 8) & 0xFF}) out.push_back(static_cast<int16_t>((b - 128) * 256));
  }
  return out;
}

std::vector<uint8_t> Patch(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
  // Overwrites bytes in place, keeping the size.
  std::copy(with.begin(), with.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
  return bytes;
}

std::vector<uint8_t> Insert(std::vector<uint8_t> bytes, size_t at, std::string_view with) {
  // Inserts bytes, moving everything after them along.
  bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at), with.begin(), with.end());
  return bytes;
}

struct WavCase {
  const char* what;
  std::vector<uint8_t> bytes;
  PcmFormat format;           // when accepted
  // Decides the case: any non-empty data must be read back exactly.
  std::vector<int16_t> data;  // empty: refused
};

std::vector<WavCase> WavCases() {
  const std::vector<uint8_t> stereo = ts::MakeWav(kStereo44, kRamp);
  // One stereo frame less, for the file cut by one byte, where the partial frame is dropped.
  std::vector<int16_t> lessOneFrame(kRamp.begin(), kRamp.end() - 2);
  return {
      {"pcm stereo", stereo, kStereo44, kRamp},
      {"pcm mono", ts::MakeWav(kMono22, kRamp), kMono22, kRamp},
      {"extensible tag with extra bytes copied unchanged",
       ts::MakeWav(kStereo44, kRamp, 0xFFFE, std::vector<uint8_t>(22, 0xEE)), kStereo44, kRamp},
      {"odd sized format and list chunks with their pad bytes",
       Insert(ts::MakeWav(kMono22, kRamp, 0x1234, {0x01}), 12 + 8 + 19 + 1,
              std::string_view("LIST\x03\x00\x00\x00"
                               "abc\x00",
                               12)),
       kMono22, kRamp},
      {"data before the format",
       Insert(Patch(stereo, 12, {'J', 'U', 'N', 'K'}), 12,
              std::string_view("data\x04\x00\x00\x00\x01\x00\x02\x00"
                               "fmt \x10\x00\x00\x00"
                               "\x01\x00\x02\x00\x44\xAC\x00\x00\x10\xB1\x02\x00\x04\x00\x10\x00",
                               36)),
       kStereo44,
       {1, 2}},
      {"data size beyond the file is clamped", Patch(stereo, kDataSizeAt, {0xF0, 0xFF, 0xFF, 0xFF}),
       kStereo44, kRamp},
      {"stale riff size is ignored", Patch(stereo, 4, {0, 0, 0, 0}), kStereo44, kRamp},
      {"file cut inside the last frame", std::vector<uint8_t>(stereo.begin(), stereo.end() - 1),
       kStereo44, lessOneFrame},
      {"8 bit pcm widened", Patch(Patch(stereo, kBitsAt, {8}), kBlockAt, {2}), kStereo44,
       AsEightBit(kRamp)},
      {"8 bit with a companding tag",
       Patch(Patch(ts::MakeWav(kStereo44, kRamp, 0x0006), kBitsAt, {8}), kBlockAt, {2}),
       {},
       {}},
      {"other tag without extra bytes", ts::MakeWav(kStereo44, kRamp, 0x0050), kStereo44, kRamp},
      {"three channels", Patch(stereo, kChannelsAt, {3}), {}, {}},
      {"no channels", Patch(stereo, kChannelsAt, {0}), {}, {}},
      {"rate zero", Patch(stereo, kRateAt, {0, 0, 0, 0}), {}, {}},
      {"format shorter than 16 bytes", Patch(stereo, 16, {14}), {}, {}},
      {"extra size beyond the format chunk",
       Patch(ts::MakeWav(kStereo44, kRamp, 0xFFFE, std::vector<uint8_t>(4)), 36, {5}),
       {},
       {}},
      {"no data chunk", Patch(stereo, kDataTagAt, {'d', 'a', 't', 'x'}), {}, {}},
      {"no format chunk", Patch(stereo, 12, {'f', 'm', 't', 'x'}), {}, {}},
      {"format chunk cut by the file end",
       std::vector<uint8_t>(stereo.begin(), stereo.begin() + 30),
       {},
       {}},
      {"not riff", Patch(stereo, 0, {'R', 'I', 'F', 'X'}), {}, {}},
      {"riff but not wave", Patch(stereo, 8, {'A', 'V', 'I', ' '}), {}, {}},
      {"shorter than a riff header",
       std::vector<uint8_t>(stereo.begin(), stereo.begin() + 11),
       {},
       {}},
  };
}

class WavSource : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavSource, AcceptsPcmItCanFindAndRefusesTheRest) {
  const WavCase& c = GetParam();
  Reports reports;
  auto source = OpenWavBytes(c.bytes, reports.Sink());
  // Refusals of WAV bytes send no report, whatever the case.
  EXPECT_TRUE(reports.texts.empty());
  if (c.data.empty()) {
    EXPECT_EQ(source, nullptr);
    return;
  }
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Format(), c.format);
  // 7 frames a read, so many short requests meet the end in the middle.
  EXPECT_EQ(ReadAll(*source, 7), c.data);
  const int64_t frames = static_cast<int64_t>(c.data.size()) / c.format.channels;
  EXPECT_EQ(source->PositionFrames(), frames);
  // Rewinding, and any frame of the data, but nothing outside it.
  ASSERT_TRUE(source->SeekFrame(0));
  EXPECT_EQ(ReadAll(*source, 64), c.data);
  // A seek to the last frame leaves one frame, the last channels samples of the data.
  ASSERT_TRUE(source->SeekFrame(frames - 1));
  std::vector<int16_t> tail = ReadAll(*source);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), c.data.end() - c.format.channels));
  EXPECT_FALSE(source->SeekFrame(frames + 1));
  EXPECT_FALSE(source->SeekFrame(-1));
  // Failed seeks leave the position at the end, where the tail read left it.
  EXPECT_EQ(source->PositionFrames(), frames);
}

INSTANTIATE_TEST_SUITE_P(SoundSource, WavSource, ::testing::ValuesIn(WavCases()), ts::NameByWhat());

TEST(WavFile, StreamsFromDiskAsFromMemory) {
  const std::vector<int16_t> tone = ts::Tone(kStereo44, 1.5, 440, 0.5);
  const std::vector<uint8_t> bytes = ts::MakeWav(kStereo44, tone);
  Reports reports;
  auto source = OpenWavFile(WriteTemp("tone.wav", bytes), reports.Sink());
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(ReadAll(*source, 4096), tone);
  // 30000 stereo frames are 60000 samples into the tone.
  ASSERT_TRUE(source->SeekFrame(30000));
  std::vector<int16_t> rest = ReadAll(*source, 333);
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), tone.begin() + 60000, tone.end()));
  EXPECT_EQ(OpenWavFile(::testing::TempDir() + "/shiori-no-such.wav", reports.Sink()), nullptr);
  // A folder path is refused like a missing file, without a report.
  EXPECT_EQ(OpenWavFile(::testing::TempDir(), reports.Sink()), nullptr);  // a folder
  EXPECT_TRUE(reports.texts.empty());
}

// ---- Format conversion ----

TEST(ConvertTo, ASourceInTheTargetFormatIsHandedBackItself) {
  // An empty sink: no report is expected.
  auto source = OpenWavBytes(ts::MakeWav(kStereo44, kRamp), {});
  ISoundSource* raw = source.get();
  // With the format already the target, ConvertTo hands back the same object, and null gives null.
  EXPECT_EQ(ConvertTo(std::move(source), kStereo44).get(), raw);
  EXPECT_EQ(ConvertTo(nullptr, kStereo44), nullptr);
}

struct ConvertCase {
  const char* what;
  PcmFormat from;
  PcmFormat to;
};

class Convert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Convert, KeepsLengthPitchAndLevelAndSeeksInTargetFrames) {
  const ConvertCase& c = GetParam();
  const double kSeconds = 1.0, kHz = 440, kAmplitude = 0.5;
  // Each call opens a new WAV tone in from and converts it to to.
  auto open = [&] {
    return ConvertTo(
        OpenWavBytes(ts::MakeWav(c.from, ts::Tone(c.from, kSeconds, kHz, kAmplitude)), {}), c.to);
  };
  auto source = open();
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->Format(), c.to);

  // Every request but the last is met in full, whatever its size.
  const size_t block = static_cast<size_t>(c.to.BlockBytes());
  std::vector<int16_t> out;
  // 999 frames, a size that no case's length divides.
  std::vector<uint8_t> buffer(block * 999);
  for (size_t n; (n = source->Read(buffer.data(), buffer.size())) > 0;) {
    out.insert(out.end(), reinterpret_cast<int16_t*>(buffer.data()),
               reinterpret_cast<int16_t*>(buffer.data() + n));
    // Only the last, short read may give fewer bytes, and after it reads give 0.
    if (n < buffer.size()) {
      EXPECT_EQ(source->Read(buffer.data(), buffer.size()), 0u);
      break;
    }
  }
  const int64_t frames = static_cast<int64_t>(out.size() / c.to.channels);
  // Within 0.2 % of rate × seconds: ±88.2 frames at 44100.
  EXPECT_NEAR(frames, c.to.rate * kSeconds, c.to.rate * 0.002);
  EXPECT_EQ(source->PositionFrames(), frames);
  // The pitch stays: about 440 rising crossings in one second, give or take 2.
  EXPECT_NEAR(RisingCrossings(out, c.to.channels), kHz * kSeconds, 2);
  // The level stays within 300 of the RMS of an amplitude-0.5 sine.
  EXPECT_NEAR(ts::Rms(out.data(), out.size()), kAmplitude * 32767 / std::sqrt(2), 300);
  if (c.to.channels == 2) {
    // In stereo output both channels of each frame must be equal.
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]) << i;
  }

  // Half-way, in target frames: what follows is the second half of the same tone.
  const int64_t half = c.to.rate / 2;
  ASSERT_TRUE(source->SeekFrame(half));
  EXPECT_EQ(source->PositionFrames(), half);
  std::vector<int16_t> rest(out.size());
  // Read takes and returns bytes: twice the sample count.
  rest.resize(source->Read(reinterpret_cast<uint8_t*>(rest.data()), rest.size() * 2) / 2);
  EXPECT_NEAR(static_cast<double>(rest.size() / c.to.channels), frames - half, c.to.rate * 0.002);
  // Past the resampler's start-up, the samples are those of the whole read.
  for (size_t i = 200 * c.to.channels; i < rest.size() - 200 * c.to.channels; ++i) {
    ASSERT_NEAR(rest[i], out[static_cast<size_t>(half) * c.to.channels + i], 200) << i;
  }
  // A negative frame is refused.
  EXPECT_FALSE(source->SeekFrame(-5));
}

INSTANTIATE_TEST_SUITE_P(
    SoundSource, Convert,
    ::testing::Values(ConvertCase{"mono 22050 to stereo 44100", kMono22, kStereo44},
                      ConvertCase{"stereo 44100 to stereo 22050", kStereo44, {22050, 2}},
                      ConvertCase{"stereo 48000 to mono 44100", {48000, 2}, {44100, 1}},
                      ConvertCase{"mono to stereo at one rate", {44100, 1}, kStereo44}),
    ts::NameByWhat());

}  // namespace
}  // namespace shiori::audio::sound_source_test
