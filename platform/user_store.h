// A small per-user store of named keys with string and number values, where
// the engine keeps what an installer registered (the game's folder, its
// install type, its executable). Keys are paths like "Software\Maker\Game".
//
// On disk each key is one text file, <root>/<key path with / for \>.ini, with
// one "Name=value" line per value (UTF-8; numbers in decimal), so a person
// can read and change it with a text editor. A key that is opened is created
// when missing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace shiori::platform {

class IUserStore {
 public:
  virtual ~IUserStore() = default;
  // Opens the key, creating it when missing; false when that is impossible.
  // Names and values are Shift-JIS on the engine's side.
  virtual bool OpenOrCreate(std::string_view sjisKey) = 0;
  virtual std::optional<std::string> GetString(std::string_view sjisKey, std::string_view name) = 0;
  virtual std::optional<uint32_t> GetNumber(std::string_view sjisKey, std::string_view name) = 0;
  virtual bool SetString(std::string_view sjisKey, std::string_view name,
                         std::string_view sjisValue) = 0;
  virtual bool SetNumber(std::string_view sjisKey, std::string_view name, uint32_t value) = 0;
};

// Keys as files under `root` ($XDG_CONFIG_HOME/shiori/registry by default).
class FileUserStore : public IUserStore {
 public:
  explicit FileUserStore(std::string root = DefaultRoot());
  bool OpenOrCreate(std::string_view sjisKey) override;
  std::optional<std::string> GetString(std::string_view sjisKey, std::string_view name) override;
  std::optional<uint32_t> GetNumber(std::string_view sjisKey, std::string_view name) override;
  bool SetString(std::string_view sjisKey, std::string_view name,
                 std::string_view sjisValue) override;
  bool SetNumber(std::string_view sjisKey, std::string_view name, uint32_t value) override;

  // The file of a key; empty for a key that cannot name a file (".." parts).
  std::string KeyFile(std::string_view sjisKey) const;
  static std::string DefaultRoot();

 private:
  using Values = std::map<std::string, std::string>;  // UTF-8 name -> UTF-8 text
  std::optional<Values> Read(std::string_view sjisKey) const;
  bool Write(std::string_view sjisKey, const Values& values) const;

  std::string root_;
};

// Keys in memory only (headless runs, unless a test gives a folder).
class MemoryUserStore : public IUserStore {
 public:
  bool OpenOrCreate(std::string_view sjisKey) override;
  std::optional<std::string> GetString(std::string_view sjisKey, std::string_view name) override;
  std::optional<uint32_t> GetNumber(std::string_view sjisKey, std::string_view name) override;
  bool SetString(std::string_view sjisKey, std::string_view name,
                 std::string_view sjisValue) override;
  bool SetNumber(std::string_view sjisKey, std::string_view name, uint32_t value) override;
  void FailOpen(bool fail) { failOpen_ = fail; }

 private:
  std::map<std::string, std::map<std::string, std::string>> keys_;
  bool failOpen_ = false;
};

}  // namespace shiori::platform
