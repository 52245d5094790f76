/*
 * Reads resources as text through one gate: the public calls check the path, then hand it with the
 * byte cap to ReadChecked, which the folder and memory roots implement. The overrides can
 * therefore take the path as checked, and differ in where the bytes come from. Absence is an empty
 * optional, while a refused path or an oversized file throws.
 */
#include "platform/engine/resource_root.h"

#include <system_error>
#include <utility>

#include "base/lang/exceptions.h"

namespace Platform::Engine {

void ResourceRoot::CheckPath(std::string_view path) {
  CommonLang::CheckConfinedName(path, CommonLang::NameForm::Path, "resource path", "the resource folder");
}

void ResourceRoot::ThrowTooLarge(std::string_view path, size_t maxBytes) {
  throw CommonLang::IOException("resource '" + std::string(path) + "' is larger than the " +
                                std::to_string(maxBytes) + " bytes a resource may hold");
}

std::optional<std::string> ResourceRoot::ReadText(std::string_view path) const {
  CheckPath(path);
  return ReadChecked(std::string(path), mMaxBytes);
}

std::optional<std::string> ResourceRoot::LoadText(std::string_view path) const {
  CheckPath(path);
  for (const std::string_view extension : kTextExtensions) {
    std::string file(path);
    file += extension;
    // For "Config/Lang" this tries "Config/Lang.txt", then "Config/Lang.json". An oversized match
    // throws and ends the search instead of moving on to the next extension.
    if (auto text = ReadChecked(file, mMaxBytes)) return text;
  }
  return std::nullopt;
}

// Reads the whole file, so it costs as much as ReadText and throws where that does.
bool ResourceRoot::Exists(std::string_view path) const { return ReadText(path).has_value(); }

FolderResourceRoot::FolderResourceRoot(std::filesystem::path folder, size_t maxBytes)
    : ResourceRoot(maxBytes), mFolder(std::move(folder), "the resource folder", "resource path") {}

std::optional<std::string> FolderResourceRoot::ReadChecked(const std::string& path, size_t maxBytes) const {
  // Sized before it is read, so a huge file is never loaded to be refused.
  const auto real = mFolder.Resolve(path);
  if (!real) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::is_regular_file(*real, ec)) {
    const uintmax_t size = std::filesystem::file_size(*real, ec);
    // A failed size query is passed over here; the read below settles the outcome.
    if (!ec && size > maxBytes) ThrowTooLarge(path, maxBytes);
  }
  const auto bytes = mFolder.ReadFile(path);
  if (!bytes) return std::nullopt;
  if (bytes->size() > maxBytes) ThrowTooLarge(path, maxBytes);  // grew meanwhile
  return std::string(bytes->begin(), bytes->end());
}

void MemoryResourceRoot::Add(std::string_view path, std::string text) {
  // Checked on the way in, so no entry sits under a key that ReadText would refuse.
  CheckPath(path);
  mFiles.insert_or_assign(std::string(path), std::move(text));
}

std::optional<std::string> MemoryResourceRoot::ReadChecked(const std::string& path, size_t maxBytes) const {
  const auto it = mFiles.find(path);
  if (it == mFiles.end()) return std::nullopt;
  if (it->second.size() > maxBytes) ThrowTooLarge(path, maxBytes);
  return it->second;
}

}  // namespace Platform::Engine
