// Clock times as the player reads them: a file's time in the machine's own
// time zone.
#pragma once

#include <cstdint>

namespace shiori::platform {

struct LocalTime {
  int year = 0;    // e.g. 2026
  int month = 0;   // 1 ... 12
  int day = 0;     // 1 ... 31
  int hour = 0;    // 0 ... 23
  int minute = 0;  // 0 ... 59
};

// `secondsSince1970` (UTC) in local time; all zero when the system cannot
// convert it.
LocalTime ToLocalTime(int64_t secondsSince1970);

}  // namespace shiori::platform
