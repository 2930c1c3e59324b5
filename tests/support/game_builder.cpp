/*
 * Writes a throwaway game folder on disk for engine tests. The constructor makes a unique folder
 * under the test temp folder and seeds it with the setup file and a start script. Each helper
 * writes one file through File and returns the builder, so calls chain. The destructor deletes the
 * whole folder. Scripts are converted from UTF-8 to Shift-JIS before writing, and pictures and
 * sounds choose their encoding from the file name's extension.
 */
#include "tests/support/game_builder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/text_encoding.h"
#include "tests/support/test_sounds.h"

namespace shiori::testkit {
namespace {

// mkdtemp creates the folder and replaces the six X's in the buffer with a unique suffix, so each
// builder gets its own folder.
std::string MakeTempFolder() {
  std::string pattern = ::testing::TempDir() + "/shiori-game-XXXXXX";
  return mkdtemp(pattern.data());
}

// An empty `end` matches any text. The check is case-sensitive.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// `path` must be set before Setup and ScriptFile run, because File builds every file path on it.
GameBuilder::GameBuilder() : path(MakeTempFolder()) {
  Setup("");
  // Every game has its start script; this one ends at once.
  ScriptFile("START", "::START\r\n::END\r\n");
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
GameBuilder::~GameBuilder() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

RunOptions GameBuilder::Options() const {
  RunOptions o;
  o.gameDir = path;
  o.saveDir = path + "/save";
  return o;
}

GameBuilder& GameBuilder::File(const std::string& relative, std::string_view bytes) {
  const std::filesystem::path file = std::filesystem::path(path) / relative;
  std::filesystem::create_directories(file.parent_path());
  // Binary mode keeps \r\n line ends as given. The stream truncates, so writing the same name
  // twice keeps only the last bytes.
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return *this;
}

GameBuilder& GameBuilder::File(const std::string& relative, const std::vector<uint8_t>& bytes) {
  return File(relative,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

GameBuilder& GameBuilder::Setup(std::string_view extra) {
  return File("setup.ini", "[Reg]\r\nSubKey=ShioriTest\r\n" + std::string(extra));
}

GameBuilder& GameBuilder::Script(std::string_view name, std::string_view body) {
  // ::END is appended directly after the body, so a body should end with its own \r\n.
  return ScriptFile(name, "::START\r\nvar%skipped\r\n" + std::string(body) + "::END\r\n");
}

GameBuilder& GameBuilder::ScriptFile(std::string_view name, std::string_view text) {
  return File("txt/" + std::string(name) + ".TXT", platform::Utf8ToSjis(text));
}

GameBuilder& GameBuilder::Picture(const std::string& relative, int width, int height,
                                  const std::function<scene_testing::Bgra(int, int)>& paint) {
  // The extension test is case-sensitive: "A.BMP" gets the type-32 picture.
  return File(relative, EndsWith(relative, ".bmp")
                            ? scene_testing::Picture24(width, height, paint)
                            : scene_testing::Picture32(width, height, paint));
}

GameBuilder& GameBuilder::Tone(const std::string& relative, audio::PcmFormat format, double seconds,
                               double hz, double amplitude) {
  // Any name not ending exactly in ".ogg" gets a plain 16-bit WAV with format tag 1.
  return File(relative, EndsWith(relative, ".ogg")
                            ? EncodeOggTone(format, seconds, hz, amplitude)
                            : MakeWav(format, testkit::Tone(format, seconds, hz, amplitude)));
}

GameBuilder& GameBuilder::Archive(const std::string& relative,
                                  const std::vector<ArcMemberBytes>& members) {
  return File(relative, BuildArchive(members));
}

}  // namespace shiori::testkit
