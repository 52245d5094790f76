#include "app/cli/data_folder.h"

#include <stdexcept>

#include "base/files/confined_folder.h"
#include "tolvane_paths.h"

namespace tolvane {

std::filesystem::path DefaultDataFolder() { return std::filesystem::path(TOLVANE_DEMO_DATA); }

std::filesystem::path DefaultZoneDataFolder() { return std::filesystem::path(TOLVANE_ZONE_DATA); }

std::filesystem::path DefaultBattleDataFolder() { return std::filesystem::path(TOLVANE_BATTLE_DATA); }

namespace {

// The real path of `relative` inside `folder`; `what` words the miss.
std::filesystem::path Confined(const std::filesystem::path& folder, const std::string& relative, const char* what) {
  const CommonLang::ConfinedFolder data(folder, "the data folder", "data path");
  std::optional<std::filesystem::path> real;
  try {
    real = data.Resolve(relative);
  } catch (const CommonLang::PathRefusedException& e) {
    throw std::runtime_error("refused " + std::string(e.what()));
  } catch (const CommonLang::Exception& e) {
    throw std::runtime_error(e.what());
  }
  if (!real) throw std::runtime_error("no such " + std::string(what) + ": " + relative + " (in " + folder.string() + ")");
  return *real;
}

}  // namespace

std::filesystem::path ResolveDataFile(const std::filesystem::path& folder, const std::string& relative) {
  const std::filesystem::path full = Confined(folder, relative, "data file");
  if (!std::filesystem::is_regular_file(full))
    throw std::runtime_error("no such data file: " + relative + " (in " + folder.string() + ")");
  return full;
}

std::filesystem::path ResolveDataDir(const std::filesystem::path& folder, const std::string& relative) {
  const std::filesystem::path full = Confined(folder, relative, "data folder");
  if (!std::filesystem::is_directory(full))
    throw std::runtime_error("no such data folder: " + relative + " (in " + folder.string() + ")");
  return full;
}

}  // namespace tolvane
