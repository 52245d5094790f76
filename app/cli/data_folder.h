#pragma once

// The data folder the runner reads from, and paths confined to it.

#include <filesystem>
#include <string>

namespace tolvane {

// The bundled demo data.
std::filesystem::path DefaultDataFolder();

// Returns `folder` / `relative`; throws std::runtime_error when `relative`
// is absolute, holds "..", a NUL or a drive prefix, or names no file.
std::filesystem::path ResolveDataFile(const std::filesystem::path& folder, const std::string& relative);
// The same for a folder inside the data folder.
std::filesystem::path ResolveDataDir(const std::filesystem::path& folder, const std::string& relative);
// The bundled zone editor data.
std::filesystem::path DefaultZoneDataFolder();

// The bundled battle data: its editor root, scripts and formations.
std::filesystem::path DefaultBattleDataFolder();

}  // namespace tolvane
