/*
 * Encodes interleaved float samples to an in-memory Ogg Vorbis stream with libvorbis in
 * quality-based VBR mode. The setup, comment, DSP, block and stream states are initialised in
 * order, and the three header packets are flushed onto pages of their own. The input is then
 * written in blocks, and each write is drained through analysis and bitrate management into pages.
 * An empty final write marks the end, and a last flush emits the tail before every state is
 * cleared. A nonpositive channel count or an encoder setup failure returns an empty vector.
 */
#include "tools/sound_gen/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace shiori::soundgen {

std::vector<uint8_t> EncodeVorbis(const float* samples, size_t frames,
                                  const VorbisSettings& settings) {
  std::vector<uint8_t> out;
  // Each finished page is copied into the output as its header bytes, then its body bytes.
  auto put = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (settings.channels <= 0 ||
      vorbis_encode_init_vbr(&vi, settings.channels, settings.rate, settings.quality) != 0) {
    vorbis_info_clear(&vi);
    return {};
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  if (settings.encoderTag != nullptr) vorbis_comment_add_tag(&vc, "ENCODER", settings.encoderTag);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial number identifies this logical stream in every page written.
  ogg_stream_init(&os, settings.serial);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushing after the headers makes the first audio packet start on a fresh page, as Ogg Vorbis
  // requires.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) put(page);

  // Blocks of input, then an empty write that marks the end; every packet
  // the encoder hands back goes into pages as it comes.
  const size_t channels = static_cast<size_t>(settings.channels);
  // A blockFrames of 0 is treated as 1 so the loop always advances.
  const size_t block = std::max<size_t>(settings.blockFrames, 1);
  for (size_t at = 0;;) {
    // at never passes frames, so this cannot wrap. With zero frames, the first pass is the end
    // marker alone.
    const size_t n = std::min(block, frames - at);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      // Interleaved input is split into libvorbis's per-channel buffers, with each sample clamped
      // to [-1, 1].
      for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < channels; ++c)
          buffer[c][i] = std::clamp(samples[(at + i) * channels + c], -1.0f, 1.0f);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    }
    // Every ready block is drained after each write, including after the end marker, which
    // releases the remaining tail.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) put(page);
      }
    }
    // The loop stops only after the end marker's blocks have been drained.
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &page) != 0) put(page);

  // The states are cleared in the reverse order of their initialisation.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace shiori::soundgen
