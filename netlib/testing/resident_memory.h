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

}  // namespace CommonNetWork::Testing
