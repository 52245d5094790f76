/*
 * Looks up built-in assets by path and makes new objects for each lookup. Load, LoadAll and
 * LoadAsync share Find, which tries a text file, then a bundle container, then a template
 * document. A container is opened as a temporary AssetBundle, so the kind and sub-asset rules are
 * those of bundles.
 */
#include "platform/assets/builtin_resources.h"

#include <atomic>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "platform/assets/asset_bundle.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_description.h"

namespace Platform::Assets {
namespace {

std::atomic<int64_t> gBuiltinSweeps{0};

// "ui/icons/star" gives "star", a path without a slash gives itself, and one ending in a slash
// gives an empty name.
std::string BuiltinLastSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

BuiltinResources::BuiltinResources(std::shared_ptr<const Engine::ResourceRoot> root) : mRoot(std::move(root)) {}

std::shared_ptr<BuiltinResources> BuiltinResources::FromFolder(std::filesystem::path folder) {
  return std::make_shared<BuiltinResources>(std::make_shared<Engine::FolderResourceRoot>(std::move(folder)));
}

// With `all` false it returns at the first match, so a text file hides a container at the same
// path for kinds Any and Text. With `all` true the text asset comes first and the others follow.
std::vector<std::shared_ptr<Asset>> BuiltinResources::Find(std::string_view path, AssetKind kind, bool all) const {
  std::vector<std::shared_ptr<Asset>> found;
  try {
    if (KindMatches(AssetKind::Text, kind)) {
      if (auto text = mRoot->LoadText(path)) {
        found.push_back(std::make_shared<TextAsset>(BuiltinLastSegment(path), std::move(*text)));
        if (!all) return found;
      }
    }
    const auto container = mRoot->ReadText(std::string(path) + ".asset");
    if (!container) {
      // An object template the editor keeps as its own file.
      if (KindMatches(AssetKind::Template, kind))
        if (const auto document = mRoot->ReadText(std::string(path) + ".json")) {
          if (auto parsed = ObjectTemplate::Parse(BuiltinLastSegment(path), *document,
                                                  "Built-in template '" + std::string(path) + "'"))
            found.push_back(std::move(parsed));
        }
      return found;
    }
    const auto bundle = AssetBundle::LoadFromMemory(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(container->data()), container->size()));
    // LoadFromMemory has already logged the reason, so no second entry is written here.
    if (bundle == nullptr) return found;
    for (const std::string& name : bundle->GetAllAssetNames()) {
      // Entries are tried in stored order, and one that has nothing of the kind is passed over.
      if (!all) {
        if (auto asset = bundle->LoadAsset(name, kind)) {
          found.push_back(std::move(asset));
          break;
        }
        continue;
      }
      for (auto& asset : bundle->LoadAssetWithSubAssets(name, kind)) found.push_back(std::move(asset));
    }
    // Passing false leaves the found assets usable; true would mark them unloaded before the
    // caller got them.
    bundle->Unload(false);
  } catch (const CommonLang::Exception& e) {
    Engine::EngineLog::Error("Failed to load built-in resource '" + std::string(path) + "': " + e.what());
    // Drops a text asset found before the failure too, so a caught exception never gives a partial
    // result.
    found.clear();
  }
  return found;
}

std::shared_ptr<Asset> BuiltinResources::Load(std::string_view path, AssetKind kind) const {
  auto found = Find(path, kind, false);
  return found.empty() ? nullptr : std::move(found.front());
}

std::vector<std::shared_ptr<Asset>> BuiltinResources::LoadAll(std::string_view path, AssetKind kind) const {
  return Find(path, kind, true);
}

std::shared_ptr<AssetRequest> BuiltinResources::LoadAsync(std::string_view path, AssetKind kind) const {
  // The files are read when the request finishes, not when it starts, so the path is copied and
  // `self` keeps the root available until then.
  return AssetRequest::Start(
      [self = shared_from_this(), entry = std::string(path), kind] { return self->Find(entry, kind, false); });
}

void BuiltinResources::UnloadAsset(Asset* asset) noexcept {
  if (asset != nullptr) asset->MarkUnloaded();
}

void BuiltinResources::UnloadUnusedAssets() noexcept { ++gBuiltinSweeps; }

int64_t BuiltinResources::UnusedAssetSweepCount() noexcept { return gBuiltinSweeps.load(); }

}  // namespace Platform::Assets
