/*
 * Turns names given by the user into checked paths and file contents. There are two routes:
 * ResolveDataFile and ResolveDataDir keep a relative path inside a data folder through Confined,
 * while RequireReadableFile and ReadBoundedFile take a path as it stands. Both report a refusal as
 * a std::runtime_error that the command can print.
 */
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

std::filesystem::path CheckoutFolder() { return std::filesystem::path(TOLVANE_TESTDATA).parent_path(); }

std::string ShownText(std::string text) {
  // For a checkout at /a/b the prefix is "/a/b/", so "/a/b/testdata/x" becomes "testdata/x". The
  // closing slash keeps a neighbour such as "/a/bc" whole.
  const std::string prefix = CheckoutFolder().lexically_normal().string() + "/";
  if (prefix.size() < 2) return text;  // the checkout at the root: nothing to drop
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) text.erase(at, prefix.size());
  return text;
}

std::string ShownPath(const std::filesystem::path& path) {
  if (!path.is_absolute()) return path.string();
  const std::filesystem::path normal = path.lexically_normal();
  // Works on the text of the paths only: links are not resolved, and the path need not exist.
  const std::filesystem::path relative = normal.lexically_relative(CheckoutFolder().lexically_normal());
  // A first part of ".." means that the path lies outside the checkout, and an empty result that
  // no relative form exists.
  if (relative.empty() || *relative.begin() == "..") return path.string();
  return relative.string();
}

namespace {

// The real path of `relative` inside `folder`; `what` words the miss.
std::filesystem::path Confined(const std::filesystem::path& folder, const std::string& relative, const char* what) {
  const CommonLang::ConfinedFolder data(folder, "the data folder", "data path");
  std::optional<std::filesystem::path> real;
  // Refusals are caught ahead of the general exception so that they can carry the word "refused".
  try {
    real = data.Resolve(relative);
  } catch (const CommonLang::PathRefusedException& e) {
    throw std::runtime_error("refused " + std::string(e.what()));
  } catch (const CommonLang::Exception& e) {
    throw std::runtime_error(e.what());
  }
  if (!real) throw std::runtime_error("no such " + std::string(what) + " in " + ShownPath(folder) + ", " + relative);
  return *real;
}

}  // namespace

std::filesystem::path ResolveDataFile(const std::filesystem::path& folder, const std::string& relative) {
  const std::filesystem::path full = Confined(folder, relative, "data file");
  // A name that resolves to a folder is turned down in the same words as a missing file.
  if (!std::filesystem::is_regular_file(full))
    throw std::runtime_error("no such data file in " + ShownPath(folder) + ", " + relative);
  return full;
}

std::filesystem::path ResolveDataDir(const std::filesystem::path& folder, const std::string& relative) {
  const std::filesystem::path full = Confined(folder, relative, "data folder");
  if (!std::filesystem::is_directory(full))
    throw std::runtime_error("no such data folder in " + ShownPath(folder) + ", " + relative);
  return full;
}

uintmax_t RequireReadableFile(const std::string& path, const std::string& what) {
  // Throws on every call, so each check below can rely on those before it.
  const auto fail = [](const std::string& message) { throw std::runtime_error(message); };
  // A NUL would end the name early in the system call, so a file other than the one named could be
  // opened.
  if (path.empty() || path.find('\0') != std::string::npos) fail("bad " + what + " name, " + path);
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);  // follows links
  if (ec || !std::filesystem::exists(status)) fail("no such " + what + ", " + path);
  if (std::filesystem::is_directory(status)) fail("the " + what + " is a folder, not a file, " + path);
  if (!std::filesystem::is_regular_file(status)) fail("the " + what + " is not a regular file, " + path);
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) fail("cannot read the " + what + ", " + path);
  return size;
}

std::string ReadBoundedFile(const std::string& path, uintmax_t maxBytes, const std::string& what) {
  const auto fail = [](const std::string& message) { throw std::runtime_error(message); };
  const uintmax_t size = RequireReadableFile(path, what);
  const std::string tooLarge = fmt::format("the {} is larger than {} bytes, {}", what, maxBytes, path);
  if (size > maxBytes) fail(tooLarge);
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open the " + what + ", " + path);
  // Read at most one byte past the limit: the file may have grown since.
  std::string text(static_cast<size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A read that stops short of the buffer sets the eof and fail bits, which is the normal case
  // here; only bad means a read error.
  if (in.bad()) fail("cannot read the " + what + ", " + path);
  text.resize(static_cast<size_t>(in.gcount()));
  // With a limit of 10, a file checked at 10 bytes is read with room for 11; getting all 11 shows
  // that it grew, and it is refused.
  if (text.size() > maxBytes) fail(tooLarge);
  return text;
}

}  // namespace tolvane
