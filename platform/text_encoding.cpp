#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace shiori::platform {
namespace {

// Converts with iconv, putting `replacement` in place of every byte sequence
// that has no form in the target code set.
std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement, int skipOnError) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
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
  iconv_close(cd);
  return out;
}

bool ConvertStrict(const char* to, const char* from, std::string_view in, std::string& out,
                   size_t& badOffset) {
  out.clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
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
  iconv_close(cd);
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
