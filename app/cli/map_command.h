#pragma once

// `tolvane map info [KEY] [--cell N] [--res DIR] [--json]`: loads the map
// asset "GameMap/" + KEY (default "Homeland") from a resource folder
// (default the bundled demo resources) through the map loader, and prints
// its grid, layers, events, area grids, view layers, atlas table and
// expand data; with --cell, one cell's position, layer values,
// neighbours and sprites instead of the per-layer listing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/cli/command_output.h"
#include "resources/resource_manager.h"

namespace tolvane {

// `folder`, or the bundled demo resources when it is empty; throws when it
// is not a folder.
std::filesystem::path MapResourceFolder(const std::string& folder);

// The map commands' resource folder, installed as the local one with the
// map caches empty, and all of it put back however the command ends.
class MapResourceScope {
 public:
  explicit MapResourceScope(const std::filesystem::path& folder);
  ~MapResourceScope();
  MapResourceScope(const MapResourceScope&) = delete;
  MapResourceScope& operator=(const MapResourceScope&) = delete;

 private:
  ::ResourceType mType;
};

struct MapCommandOptions {
  std::string key = "Homeland";
  std::string folder;
  std::optional<int32_t> cell;
};

// The number of failures (a missing or malformed asset, a cell outside
// the map).
int RunMapInfoCommand(const MapCommandOptions& options, CommandOutput& out);

}  // namespace tolvane
