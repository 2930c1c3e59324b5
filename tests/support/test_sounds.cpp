#include "tests/support/test_sounds.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace shiori::testing {
namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<int16_t> Tone(audio::PcmFormat fmt, double seconds, double hz, double amplitude) {
  const size_t frames = static_cast<size_t>(std::lround(seconds * fmt.rate));
  std::vector<int16_t> out;
  out.reserve(frames * static_cast<size_t>(fmt.channels));
  for (size_t i = 0; i < frames; ++i) {
    double v = amplitude * 32767.0 * std::sin(2 * std::numbers::pi * hz * double(i) / fmt.rate);
    for (int c = 0; c < fmt.channels; ++c) out.push_back(static_cast<int16_t>(std::lround(v)));
  }
  return out;
}

std::vector<uint8_t> MakeWav(audio::PcmFormat fmt, const std::vector<int16_t>& samples,
                             uint16_t formatTag, std::vector<uint8_t> extra) {
  const bool extended = formatTag != 1 || !extra.empty();
  const uint32_t fmtSize = extended ? 18 + static_cast<uint32_t>(extra.size()) : 16;
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  PutLe(out, 4 + 8 + fmtSize + (fmtSize & 1) + 8 + dataSize, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, fmtSize, 4);
  PutLe(out, formatTag, 2);
  PutLe(out, static_cast<uint32_t>(fmt.channels), 2);
  PutLe(out, static_cast<uint32_t>(fmt.rate), 4);
  PutLe(out, static_cast<uint32_t>(fmt.BytesPerSecond()), 4);
  PutLe(out, static_cast<uint32_t>(fmt.BlockBytes()), 2);
  PutLe(out, 16, 2);
  if (extended) {
    PutLe(out, static_cast<uint32_t>(extra.size()), 2);
    out.insert(out.end(), extra.begin(), extra.end());
    if (fmtSize & 1) out.push_back(0);
  }
  PutTag(out, "data");
  PutLe(out, dataSize, 4);
  for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
  return out;
}

std::vector<uint8_t> EncodeOggTone(audio::PcmFormat fmt, double seconds, double hz,
                                   double amplitude) {
  std::vector<int16_t> pcm = Tone(fmt, seconds, hz, amplitude);
  const size_t frames = pcm.size() / static_cast<size_t>(fmt.channels);
  std::vector<uint8_t> out;
  auto put = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, fmt.channels, fmt.rate, 0.4f) != 0) {
    vorbis_info_clear(&vi);
    return {};
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial is fixed by the tone: the same arguments give the same bytes,
  // and two different tones put back to back are two streams of a chain.
  ogg_stream_init(&os, 0x5A4F0000 + static_cast<int>(hz));
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) put(page);

  constexpr size_t kBlock = 1024;
  bool eos = false;
  for (size_t at = 0; !eos;) {
    size_t n = std::min(kBlock, frames - at);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);  // the end of the input
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < fmt.channels; ++c) {
          buffer[c][i] = pcm[(at + i) * static_cast<size_t>(fmt.channels) + c] / 32768.0f;
        }
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          put(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0) eos = true;  // everything was flushed above
  }
  while (ogg_stream_flush(&os, &page) != 0) put(page);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

double Rms(const int16_t* samples, size_t count) {
  if (count == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(count));
}

}  // namespace shiori::testing
