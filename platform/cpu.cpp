#include "platform/cpu.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace shiori::platform {

int ProbeProcessor() {
#if defined(__i386__) || defined(__x86_64__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid answers 0 when the processor has no CPUID (its ID flag cannot be toggled).
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 1;
  constexpr unsigned kMmx = 1u << 23;
  constexpr unsigned kCmov = 1u << 15;
  if (!(edx & kMmx)) return 2;
  return (edx & kCmov) ? 4 : 3;
#else
  return 1;
#endif
}

bool HasSse2() {
#if defined(__i386__) || defined(__x86_64__)
  return __builtin_cpu_supports("sse2");
#else
  return false;
#endif
}

bool HasAvx2() {
#if defined(__i386__) || defined(__x86_64__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace shiori::platform
