#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvane::testing {

// How many of the lines contain the words.
inline int32_t CountContaining(const std::vector<std::string>& lines, const std::string& words) {
  return static_cast<int32_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(words) != std::string::npos;
  }));
}

}  // namespace tolvane::testing
