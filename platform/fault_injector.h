// Lets tests make named operations fail. Production backends have none, so
// every point simply succeeds.
#pragma once

#include <string_view>

namespace shiori::platform {

class IFaultInjector {
 public:
  virtual ~IFaultInjector() = default;
  virtual bool ShouldFail(std::string_view point) = 0;
};

}  // namespace shiori::platform
