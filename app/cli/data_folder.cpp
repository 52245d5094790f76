#include "app/cli/data_folder.h"

#include <fmt/format.h>

#include <fstream>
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

std::string ReadBoundedFile(const std::string& path, uintmax_t maxBytes, const std::string& what) {
  const auto fail = [](const std::string& message) { throw std::runtime_error(message); };
  if (path.empty() || path.find('\0') != std::string::npos) fail("bad " + what + " name");
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);  // follows links
  if (ec || !std::filesystem::exists(status)) fail("no such " + what + ": " + path);
  if (!std::filesystem::is_regular_file(status)) fail("not a regular file: " + path);
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) fail("cannot read " + what + ": " + path);
  const std::string tooLarge = fmt::format("{} is larger than {} bytes: {}", what, maxBytes, path);
  if (size > maxBytes) fail(tooLarge);
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open " + what + ": " + path);
  // Read at most one byte past the limit: the file may have grown since.
  std::string text(static_cast<size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) fail("cannot read " + what + ": " + path);
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > maxBytes) fail(tooLarge);
  return text;
}

}  // namespace tolvane
