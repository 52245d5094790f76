#pragma once

// ABResMap: the asset map of "ABMap.dat": a count, then that many
// BundleManager::ABMap records, kept in file order.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "resources/ab_map.h"

class ABResMap {
 public:
  static constexpr std::string_view FileName = "ABMap.dat";

  // Returns the map of the wrapped "ABMap.dat" at `filePath`. Throws
  // IOException when it cannot be read and FormatException when damaged.
  static std::shared_ptr<ABResMap> ReadFile(const std::filesystem::path& filePath);

  // Appends the records to allMaps.
  void Decode(ResFileReader& reader);
  // Writes the count and the records (the build side; fills each record's
  // shortPath and pathHash).
  void Encode(ResFileWriter& writer);

  std::vector<std::shared_ptr<BundleManager::ABMap>> allMaps;
};
