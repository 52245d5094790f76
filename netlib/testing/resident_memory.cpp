/*
 * Reads the process's memory figures from Linux's /proc and resets their peak there.
 */
#include "netlib/testing/resident_memory.h"

#include <fstream>
#include <string>

namespace CommonNetWork::Testing {

namespace {

// A "kB" field of /proc/self/status in bytes; 0 when absent.
size_t ResidentStatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) != 0) continue;
    try {
      // stoull skips the leading blanks and stops at the unit: "VmRSS:   2048 kB" gives 2048 *
      // 1024 = 2097152.
      return std::stoull(line.substr(key.size() + 1)) * 1024;
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

}  // namespace

bool ResetResidentPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // Forces the write now, so a refusal by the kernel shows in good().
  clear.flush();
  return clear.good();
}

size_t ResidentBytes() { return ResidentStatusBytes("VmRSS"); }

size_t ResidentPeakBytes() { return ResidentStatusBytes("VmHWM"); }

}  // namespace CommonNetWork::Testing
