// A game folder for whole-engine tests, in a temporary folder removed
// afterwards: the installer's setup file, a start script that ends at once,
// and whatever scripts, pictures, sounds and archives the test adds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_base.h"
#include "audio/sound_source.h"
#include "res/arc_writer.h"
#include "tests/scene/scene_pictures.h"

namespace shiori::testkit {

class GameBuilder {
 public:
  GameBuilder();
  ~GameBuilder();
  GameBuilder(const GameBuilder&) = delete;
  GameBuilder& operator=(const GameBuilder&) = delete;

  // The folder's absolute path.
  const std::string path;

  // What the engine is started with: this game, its saves in `save` inside it.
  RunOptions Options() const;

  // `relative` inside the folder (folders made as needed), the bytes as given.
  GameBuilder& File(const std::string& relative, std::string_view bytes);
  GameBuilder& File(const std::string& relative, const std::vector<uint8_t>& bytes);
  // The setup file: the registry key the installer writes, then `extra`.
  GameBuilder& Setup(std::string_view extra);
  // txt/NAME.TXT with one section: `body` (UTF-8, stored as Shift-JIS)
  // between the first line that start-up passes over and the end mark.
  GameBuilder& Script(std::string_view name, std::string_view body);
  // A whole script file as written (UTF-8, stored as Shift-JIS).
  GameBuilder& ScriptFile(std::string_view name, std::string_view text);
  // A picture whose pixel (x, y) is paint(x, y): a type-24 bitmap for a
  // `.bmp` name, else a type-32 picture with its alpha.
  GameBuilder& Picture(const std::string& relative, int width, int height,
                       const std::function<scene_testing::Bgra(int, int)>& paint);
  // A sine tone: Ogg Vorbis for an `.ogg` name, else 16-bit WAV.
  GameBuilder& Tone(const std::string& relative, audio::PcmFormat format, double seconds, double hz,
                    double amplitude);
  GameBuilder& Archive(const std::string& relative, const std::vector<ArcMemberBytes>& members);
};

}  // namespace shiori::testkit
