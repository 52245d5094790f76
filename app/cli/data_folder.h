#pragma once

// The data folder the runner reads from, and paths confined to it.

#include <filesystem>
#include <string>

namespace tolvane {

// The bundled demo data.
std::filesystem::path DefaultDataFolder();

// Returns the real path of `folder` / `relative`; throws
// std::runtime_error naming the path and the cause when `relative` is
// empty, absolute, holds a "..", "." or empty segment, a NUL, a backslash
// or a drive prefix, when its real path (links resolved) lies outside the
// folder's, or when it names no file.
std::filesystem::path ResolveDataFile(const std::filesystem::path& folder, const std::string& relative);
// The same for a folder inside the data folder.
std::filesystem::path ResolveDataDir(const std::filesystem::path& folder, const std::string& relative);
// The bundled zone editor data.
std::filesystem::path DefaultZoneDataFolder();

// The bundled battle data: its editor root, scripts and formations.
std::filesystem::path DefaultBattleDataFolder();

}  // namespace tolvane
