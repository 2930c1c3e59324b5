// Where scripts come from: "give me the text of script STEM". The engine
// reads them through the resource lookup (txt/STEM.TXT, then SCR/STEM.scr,
// then the SCR.AOS member STEM.SCR, the packed ones unpacked); tests and
// tools may hand texts over directly.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "res/resource_lookup.h"

namespace shiori::script {

class IScriptSource {
 public:
  virtual ~IScriptSource() = default;
  // The script's bytes and where they came from; Source::kNone when no
  // source exists. A packed script that does not decode whole has a status
  // other than kOk.
  virtual ScriptFile FindScript(std::string_view stem) = 0;
};

class ResourceScriptSource : public IScriptSource {
 public:
  explicit ResourceScriptSource(ResourceLookup& lookup) : lookup_(lookup) {}
  ScriptFile FindScript(std::string_view stem) override { return lookup_.FindScript(stem); }

 private:
  ResourceLookup& lookup_;
};

// Plain texts by stem, held in memory.
class MemoryScriptSource : public IScriptSource {
 public:
  void Set(std::string stem, std::string_view text) { texts_[std::move(stem)] = std::string(text); }
  ScriptFile FindScript(std::string_view stem) override {
    ScriptFile file;
    auto it = texts_.find(std::string(stem));
    if (it == texts_.end()) return file;
    file.source = ScriptFile::Source::kPlainText;
    file.text.assign(it->second.begin(), it->second.end());
    return file;
  }

 private:
  std::map<std::string, std::string> texts_;
};

}  // namespace shiori::script
