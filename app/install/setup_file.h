// Reading a value from an ini-style setup file ("[Section]" then "Key=value"),
// as the installer leaves it beside the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shiori {

// Section and key match ignoring ASCII case; spaces around names and values
// are dropped, as are quotes around a whole value. Values are cut to
// `maxLength` bytes. nullopt when the section or key is missing.
std::optional<std::string> ReadIniValue(std::string_view text, std::string_view section,
                                        std::string_view key, size_t maxLength = 4095);

}  // namespace shiori
