#pragma once

// The width and height a PNG file's header gives; none when the file does
// not start as a PNG does.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace tolvane::testing {

inline std::optional<std::pair<uint32_t, uint32_t>> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return std::nullopt;
  const auto big = [&](int at) {
    return static_cast<uint32_t>(header[at]) << 24 | static_cast<uint32_t>(header[at + 1]) << 16 |
           static_cast<uint32_t>(header[at + 2]) << 8 | header[at + 3];
  };
  return std::pair{big(16), big(20)};
}

}  // namespace tolvane::testing
