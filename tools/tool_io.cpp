/*
 * Shared helpers for the tool's commands: whole-file reads, writes that go through a temporary
 * file and a rename, one-line error reports that return an exit code, and text forms of floats and
 * JSON strings for output.
 */
#include "tools/tool_io.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "res/loose_files.h"

namespace shiori::tool {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  // A tool may read anything the archive format can hold.
  return ReadWholeFile(path, UINT32_MAX);
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Stream errors are sticky, so one check catches a failed open, write or flush.
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) std::remove(temporary.c_str());
  return !ec;
}

int Fail(std::ostream& err, int code, std::string_view message) {
  std::string line(message);
  // Breaks become spaces so each error stays one line, e.g. "bad\nheader" prints as "bad header".
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  err << "shiori-tool: " << line << "\n";
  return code;
}

std::string FloatText(float value) {
  char text[64];
  // Nine significant digits always round-trip a float: 0.1f prints as "0.100000001".
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (b < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace shiori::tool
