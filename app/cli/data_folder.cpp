#include "app/cli/data_folder.h"

#include <stdexcept>

namespace tolvane {

std::filesystem::path DefaultDataFolder() { return std::filesystem::path(TOLVANE_DEMO_DATA); }

std::filesystem::path DefaultZoneDataFolder() { return std::filesystem::path(TOLVANE_ZONE_DATA); }

std::filesystem::path DefaultBattleDataFolder() { return std::filesystem::path(TOLVANE_BATTLE_DATA); }

namespace {

std::filesystem::path Confined(const std::filesystem::path& folder, const std::string& relative) {
  const auto refuse = [&](const char* why) -> std::filesystem::path {
    throw std::runtime_error("refused data path '" + relative + "': " + why);
  };
  if (relative.empty()) return refuse("empty");
  if (relative.find('\0') != std::string::npos) return refuse("holds a NUL");
  if (relative.find(':') != std::string::npos) return refuse("holds a drive or scheme prefix");
  const std::filesystem::path rel(relative);
  if (rel.is_absolute() || relative.front() == '/' || relative.front() == '\\') return refuse("absolute");
  for (const auto& part : rel)
    if (part == "..") return refuse("leaves the data folder");
  return folder / rel;
}

}  // namespace

std::filesystem::path ResolveDataFile(const std::filesystem::path& folder, const std::string& relative) {
  const std::filesystem::path full = Confined(folder, relative);
  if (!std::filesystem::is_regular_file(full))
    throw std::runtime_error("no such data file: " + relative + " (in " + folder.string() + ")");
  return full;
}

std::filesystem::path ResolveDataDir(const std::filesystem::path& folder, const std::string& relative) {
  const std::filesystem::path full = Confined(folder, relative);
  if (!std::filesystem::is_directory(full))
    throw std::runtime_error("no such data folder: " + relative + " (in " + folder.string() + ")");
  return full;
}

}  // namespace tolvane
