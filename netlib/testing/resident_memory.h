#pragma once

// The process's resident memory, for tests that show a peer cannot make a
// client hold what it only announces: reset the peak, let the peer talk,
// compare the peak with what was resident before.

#include <cstddef>

namespace CommonNetWork::Testing {

// Restarts the peak at what is resident now; false where the system does
// not allow it.
bool ResetResidentPeak();
// Bytes resident now, and at the peak since the last reset; 0 when the
// system does not tell.
size_t ResidentBytes();
size_t ResidentPeakBytes();

// False under ThreadSanitizer, whose shadow memory (several bytes for each
// byte the program touches) is resident too: there the peak says nothing
// of what the code under test holds.
constexpr bool ResidentPeakMeasuresTheProgram() {
#if defined(__SANITIZE_THREAD__)
  return false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

}  // namespace CommonNetWork::Testing
