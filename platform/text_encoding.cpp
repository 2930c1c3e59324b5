#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace shiori::platform {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The converters of one thread, one a direction, opened on first use and
// closed when the thread ends: opening one costs more than converting a
// line, and the tools convert a name for each of thousands of findings.
class Converters {
 public:
  Converters() = default;
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;
  ~Converters() {
    for (const Entry& e : open_) iconv_close(e.cd);
  }
  // A converter in its initial state, or kNoConverter.
  iconv_t Get(const char* to, const char* from) {
    for (const Entry& e : open_) {
      if (std::strcmp(e.to, to) == 0 && std::strcmp(e.from, from) == 0) {
        iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
        return e.cd;
      }
    }
    iconv_t cd = iconv_open(to, from);
    if (cd != kNoConverter) open_.push_back({to, from, cd});
    return cd;
  }

 private:
  struct Entry {
    const char* to;
    const char* from;
    iconv_t cd;
  };
  std::vector<Entry> open_;
};

iconv_t OpenConverter(const char* to, const char* from) {
  thread_local Converters converters;
  return converters.Get(to, from);
}

// Converts with iconv, putting `replacement` in place of every byte sequence
// that has no form in the target code set.
std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement, int skipOnError) {
  iconv_t cd = OpenConverter(to, from);
  if (cd == kNoConverter) return std::string(in);
  std::string out;
  out.reserve(in.size() * 3 / 2 + 4);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (cut sequence): replace and step over the offending input.
    out.append(replacement);
    size_t skip = 1;
    if (skipOnError > 1) {
      // UTF-8 input: skip the whole character.
      unsigned char lead = static_cast<unsigned char>(*src);
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (skip > srcLeft) skip = srcLeft;
    }
    src += skip;
    srcLeft -= skip;
  }
  return out;
}

bool ConvertStrict(const char* to, const char* from, std::string_view in, std::string& out,
                   size_t& badOffset) {
  out.clear();
  iconv_t cd = OpenConverter(to, from);
  if (cd == kNoConverter) {
    badOffset = 0;
    return false;
  }
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[256];
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
    badOffset = static_cast<size_t>(src - in.data());
    ok = false;
    break;
  }
  return ok;
}

}  // namespace

bool Utf8ToSjisStrict(std::string_view utf8, std::string& out, size_t& badOffset) {
  return ConvertStrict("CP932", "UTF-8", utf8, out, badOffset);
}

bool SjisToUtf8Strict(std::string_view sjis, std::string& out, size_t& badOffset) {
  return ConvertStrict("UTF-8", "CP932", sjis, out, badOffset);
}

std::string SjisToUtf8(std::string_view sjis) {
  return Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", 1);
}

std::string Utf8ToSjis(std::string_view utf8) {
  return Convert("CP932", "UTF-8", utf8, "?", 4);
}

}  // namespace shiori::platform

namespace shiori::platform {
namespace {

// Code page 932 for every one-byte code and every lead/trail pair, as UTF-32.
struct SjisTable {
  std::vector<char32_t> codes = std::vector<char32_t>(0x10000, 0);

  SjisTable() {
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    auto convert = [&](const char* in, size_t length) -> char32_t {
      char* src = const_cast<char*>(in);
      size_t srcLeft = length;
      unsigned char out[8] = {};
      char* dst = reinterpret_cast<char*>(out);
      size_t dstLeft = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0 ||
          dstLeft != sizeof out - 4)
        return 0;
      return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    };
    for (unsigned b = 0; b < 0x100; ++b) {
      const char in = static_cast<char>(b);
      codes[b] = convert(&in, 1);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (lead > 0x9F && lead < 0xE0) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        codes[lead << 8 | trail] = convert(in, 2);
      }
    }
    iconv_close(cd);
  }
};

}  // namespace

char32_t SjisCodeToUnicode(uint32_t code) {
  static const SjisTable table;
  return code < table.codes.size() ? table.codes[code] : 0;
}

}  // namespace shiori::platform
