#include "platform/lua/script_root.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "base/lang/exceptions.h"

namespace Platform::Lua {

void CheckScriptPath(std::string_view path) {
  const auto refuse = [&](const char* why) {
    throw CommonLang::ArgumentException("script path '" + std::string(path) + "' " + why,
                                        "fileName");
  };
  if (path.empty()) refuse("is empty");
  if (path.find('\0') != std::string_view::npos) refuse("contains NUL");
  if (path.find('\\') != std::string_view::npos) refuse("contains a backslash");
  if (path.front() == '/') refuse("is absolute");
  if (path.size() >= 2 && path[1] == ':') refuse("has a drive prefix");
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty()) refuse("has an empty segment");
    if (segment == "." || segment == "..") refuse("leaves the script folder");
    start = end + 1;
  }
}

std::optional<std::string> ScriptRoot::Read(std::string_view path) const {
  CheckScriptPath(path);
  return ReadChecked(std::string(path) + ".lua");
}

std::optional<std::string> FolderScriptRoot::ReadChecked(const std::string& fileName) const {
  const std::filesystem::path file = mFolder / fileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw CommonLang::IOException("cannot read script " + fileName);
  return std::move(text).str();
}

std::optional<std::string> MemoryScriptRoot::ReadChecked(const std::string& fileName) const {
  const auto it = mFiles.find(fileName);
  if (it == mFiles.end()) return std::nullopt;
  return it->second;
}

}  // namespace Platform::Lua
