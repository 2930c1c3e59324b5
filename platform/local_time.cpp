/*
 * Converts UTC seconds to local date and minute with the reentrant localtime_r.
 */
#include "platform/local_time.h"

#include <ctime>

namespace shiori::platform {

LocalTime ToLocalTime(int64_t secondsSince1970) {
  const auto seconds = static_cast<time_t>(secondsSince1970);
  std::tm parts{};
  if (!localtime_r(&seconds, &parts)) return {};
  // tm_year counts from 1900 and tm_mon from 0.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

}  // namespace shiori::platform
