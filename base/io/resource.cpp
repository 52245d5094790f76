/*
 * Forwards data requests to a replaceable loader and keeps the list of declared data folders. Both
 * live in one process-wide slot behind a single mutex. A request copies the loader's shared
 * pointer under the lock and calls the loader after releasing it, so a slow load does not block
 * other threads, and a loader replaced meanwhile stays alive until the calls using it return.
 */
#include "base/io/resource.h"

#include <mutex>
#include <vector>

#include "base/files/confined_folder.h"
#include "base/io/default_resource_loader.h"
#include "base/io/memory_stream.h"
#include "base/lang/utf.h"

namespace CommonLang {
namespace {

// The mutex guards both the loader and the folder list; hold it for any access to either.
struct LoaderSlot {
  std::mutex lock;
  std::shared_ptr<IResourceLoader> loader = std::make_shared<DefaultResourceLoader>();
  std::vector<std::filesystem::path> dataFolders;  // absolute, normalised, no trailing separator
};

LoaderSlot& Slot() {
  // Never deleted, so code that runs during static destruction can still use it.
  static LoaderSlot* slot = new LoaderSlot();  // lives for the process
  return *slot;
}

}  // namespace

void Resource::SetLoader(std::shared_ptr<IResourceLoader> loader) {
  if (loader == nullptr) loader = std::make_shared<DefaultResourceLoader>();
  LoaderSlot& s = Slot();
  std::lock_guard<std::mutex> g(s.lock);
  s.loader = std::move(loader);
}

std::shared_ptr<IResourceLoader> Resource::CurrentLoader() {
  LoaderSlot& s = Slot();
  std::lock_guard<std::mutex> g(s.lock);
  return s.loader;
}

bool Resource::ExistData(const Str& path) {
  return CurrentLoader()->ExistData(path);
}

Ref<ByteArray> Resource::LoadData(const Str& path) {
  return CurrentLoader()->LoadData(path);
}

Ref<Stream> Resource::LoadDataAsStream(const Str& path) {
  // One loader serves both attempts, so a swap between them cannot mix two sources.
  const auto loader = CurrentLoader();
  if (Ref<Stream> stream = loader->LoadDataAsStream(path)) return stream;
  const Ref<ByteArray> data = loader->LoadData(path);
  if (data == nullptr) return nullptr;
  return New<MemoryStream>(std::span<const uint8_t>(data->Span()));
}

Str Resource::LoadAllText(const Str& path) {
  const Ref<ByteArray> data = LoadData(path);
  if (data == nullptr) return Str();
  const auto bytes = data->Span();
  return Str(
      SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

Str Resource::FormatPath(const Str& path) {
  if (path.IsNull()) return path;
  std::string out = path.str();
  for (char& c : out)
    if (c == '\\') c = '/';
  return Str(std::move(out));
}

void Resource::AddDataFolder(const Str& folder) {
  if (folder.IsNull() || folder.view().empty()) return;
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(folder.str()), ec).lexically_normal();
  if (ec) return;
  // A path that ends in a separator has an empty last part: "/data/" becomes "/data", so both
  // spellings count as one folder. The root is kept as it is.
  if (full.filename().empty() && full.has_parent_path() && full != full.root_path()) full = full.parent_path();
  LoaderSlot& s = Slot();
  std::lock_guard<std::mutex> g(s.lock);
  for (const auto& known : s.dataFolders)
    if (known == full) return;
  s.dataFolders.push_back(std::move(full));
}

std::filesystem::path Resource::DataFolderOf(std::string_view path) {
  const std::filesystem::path candidate{std::string(path)};
  LoaderSlot& s = Slot();
  std::lock_guard<std::mutex> g(s.lock);
  std::filesystem::path best;
  for (const auto& folder : s.dataFolders) {
    // Folders that hold the same path are nested in each other, so the longest is the innermost:
    // with /data and /data/maps declared, /data/maps/a.xml gives /data/maps.
    if (folder.native().size() > best.native().size() && LexicallyInside(folder, candidate)) best = folder;
  }
  return best;
}

}  // namespace CommonLang
