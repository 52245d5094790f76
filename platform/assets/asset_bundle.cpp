/*
 * Builds bundles from container bytes and hands out their assets, making an asset when it is first
 * asked for. LoadAsset and its variants end in State::Load, which finds the entry by name, gets
 * its asset through Made (cached, or built by Make) and filters it and its sub-assets by kind.
 * State keeps bytes, entries, index and made assets together, because payloads are views into the
 * bytes and the index and the made slots go by entry position. Unload empties these once, and a
 * process-wide counter follows a bundle from construction to unload or destruction.
 */
#include "platform/assets/asset_bundle.h"

#include <atomic>
#include <map>
#include <system_error>
#include <utility>

#include "base/io/file_stream.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/scene_description.h"

namespace Platform::Assets {
namespace {

std::atomic<int64_t> gBundlesLoaded{0};

// For log messages only; GetName still returns the empty name.
std::string BundleShownName(const std::string& name) { return name.empty() ? "<memory>" : name; }

}  // namespace

struct AssetBundle::State {
  std::string name;
  // Owns the memory that the payload views in `entries` point into, so it must not change while
  // entries exist.
  std::vector<uint8_t> bytes;
  std::vector<BundleEntry> entries;
  // Name to position in `entries` and `made`. The transparent comparator lets Find search with a
  // string_view without building a string.
  std::map<std::string, size_t, std::less<>> index;
  std::vector<std::shared_ptr<Asset>> made;                           // by entry
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> bare;  // textures no entry holds
  bool unloaded = false;

  const BundleEntry* Find(std::string_view entryName, size_t* at) const {
    const auto it = index.find(entryName);
    if (it == index.end()) return nullptr;
    *at = it->second;
    return &entries[it->second];
  }

  // Gives the bundle's own texture when an entry of that name is a texture. Otherwise, also when
  // the name belongs to an entry of another kind, it gives a 0 by 0 texture kept in `bare`, so two
  // sprites naming the same absent texture share one object.
  std::shared_ptr<Texture> TextureFor(const std::string& textureName) {
    size_t at = 0;
    if (const BundleEntry* entry = Find(textureName, &at); entry != nullptr && entry->kind == AssetKind::Texture)
      return std::static_pointer_cast<Texture>(Made(at));
    std::shared_ptr<Texture>& texture = bare[textureName];
    if (!IsAlive(texture.get())) texture = std::make_shared<Texture>(textureName, 0, 0);
    return texture;
  }

  std::vector<std::shared_ptr<Sprite>> SpritesOn(const std::vector<std::string>& names,
                                                 const std::shared_ptr<Texture>& texture) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    sprites.reserve(names.size());
    for (const std::string& spriteName : names) sprites.push_back(std::make_shared<Sprite>(spriteName, texture));
    return sprites;
  }

  std::shared_ptr<Asset> Make(const BundleEntry& entry) {
    switch (entry.kind) {
      case AssetKind::Text:
        // The text is copied out of the payload, so the asset does not depend on the bundle's
        // bytes after Unload(false).
        return std::make_shared<TextAsset>(entry.name, std::string(entry.payload.begin(), entry.payload.end()));
      case AssetKind::Texture: {
        auto texture = std::make_shared<Texture>(entry.name, entry.width, entry.height);
        for (const std::string& spriteName : entry.spriteNames) texture->AddSprite(spriteName);
        return texture;
      }
      case AssetKind::Sprite:
        return std::make_shared<Sprite>(entry.name, TextureFor(entry.textureName));
      case AssetKind::Material: {
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find(entry.shaderName), entry.name);
        for (const auto& [property, value] : entry.properties) material->SetFloat(property, value);
        return std::make_shared<MaterialAsset>(std::move(material));
      }
      case AssetKind::Timeline:
        return std::make_shared<Timeline>(entry.name, entry.durationMs);
      case AssetKind::Template: {
        // The payload has no terminating zero, so its length must travel with the pointer.
        const std::string_view document(reinterpret_cast<const char*>(entry.payload.data()), entry.payload.size());
        return ObjectTemplate::Parse(entry.name, document,
                                     "Asset bundle '" + BundleShownName(name) + "': template '" + entry.name + "'");
      }
      case AssetKind::SpriteFont:
        return std::make_shared<SpriteFont>(entry.name, SpritesOn(entry.spriteNames, TextureFor(entry.textureName)));
      case AssetKind::Any:
        break;
    }
    return nullptr;
  }

  // Fills the slot when it is empty or its asset is no longer alive, so an asset unloaded on its
  // own is made afresh by the next load. A null from Make is stored but not treated as a result: a
  // malformed template is parsed, and logged, again on each load. The reference stays valid while
  // Make calls back in here for a sprite's texture, because `made` is never resized after the
  // bundle is built.
  std::shared_ptr<Asset> Made(size_t at) {
    std::shared_ptr<Asset>& asset = made[at];
    if (!IsAlive(asset.get())) asset = Make(entries[at]);
    return asset;
  }

  // Every asset of the entry `entryName` whose kind matches: the asset,
  // then its sub-assets.
  std::vector<std::shared_ptr<Asset>> Load(std::string_view entryName, AssetKind kind, bool all) {
    if (unloaded) {
      Engine::EngineLog::Error("Asset bundle '" + BundleShownName(name) + "' is unloaded; cannot load '" +
                               std::string(entryName) + "'.");
      return {};
    }
    size_t at = 0;
    if (Find(entryName, &at) == nullptr) return {};
    const std::shared_ptr<Asset> asset = Made(at);
    if (asset == nullptr) return {};
    std::vector<std::shared_ptr<Asset>> found;
    if (KindMatches(asset->Kind(), kind)) found.push_back(asset);
    // With `all` false the result holds at most one asset. For a texture with sprites a and b,
    // asking for Sprite skips the texture itself and stops after a; with `all` true it gives a and
    // b.
    if (!all && !found.empty()) return found;
    for (auto& sub : asset->SubAssets()) {
      if (!KindMatches(sub->Kind(), kind)) continue;
      found.push_back(std::move(sub));
      if (!all) break;
    }
    return found;
  }
};

AssetBundle::AssetBundle(std::unique_ptr<State> state) : mState(std::move(state)) { ++gBundlesLoaded; }

AssetBundle::~AssetBundle() {
  // Unload has already counted an unloaded bundle down; counting here too would subtract it twice.
  if (!mState->unloaded) --gBundlesLoaded;
}

int64_t AssetBundle::LoadedCount() noexcept { return gBundlesLoaded.load(); }

std::shared_ptr<AssetBundle> AssetBundle::Make(std::vector<uint8_t> bytes, std::string name) {
  auto state = std::make_unique<State>();
  state->name = std::move(name);
  // The bytes must be in their final place before parsing, since the entries will point into them.
  state->bytes = std::move(bytes);
  try {
    state->entries = ParseBundleContainer(state->bytes);
  } catch (const BundleFormatException& e) {
    Engine::EngineLog::Error("Failed to load asset bundle '" + BundleShownName(state->name) + "': " + e.what());
    return nullptr;
  }
  // The parser refuses repeated names, so emplace never drops an entry. `made` then gets one null
  // slot per entry, which lets Made index it without a check.
  for (size_t i = 0; i < state->entries.size(); ++i) state->index.emplace(state->entries[i].name, i);
  state->made.resize(state->entries.size());
  // The constructor is private, so std::make_shared cannot be used. Ownership by a shared_ptr is
  // what makes shared_from_this work in the async loads.
  return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(state)));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes) {
  return Make(std::move(bytes), {});
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const uint8_t> bytes) {
  return Make({bytes.begin(), bytes.end()}, {});
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  try {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw CommonLang::IOException("Cannot read file '" + path.string() + "': " + ec.message());
    // Checked before the resize below, so an oversized file never causes the allocation.
    if (size > kMaxBundleBytes)
      throw CommonLang::IOException("File '" + path.string() + "' is larger than the " +
                                    std::to_string(kMaxBundleBytes) + " bytes a bundle may hold");
    CommonLang::FileStream file(path.string(), CommonLang::FileMode::Open, CommonLang::FileAccess::Read);
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    // One Read may give fewer bytes than asked for: a 10-byte file may arrive as 6 and then 4, the
    // second read starting at offset 6. A result of zero or less ends the loop early.
    while (done < bytes.size()) {
      const int32_t n = file.Read(std::span<uint8_t>(bytes).subspan(done));
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);  // a file that shrank meanwhile reads as what is there
  } catch (const CommonLang::Exception& e) {
    Engine::EngineLog::Error("Failed to read asset bundle file: " + std::string(e.what()));
    return nullptr;
  }
  return Make(std::move(bytes), path.filename().string());
}

const std::string& AssetBundle::GetName() const noexcept { return mState->name; }

bool AssetBundle::IsUnloaded() const noexcept { return mState->unloaded; }

// Empty after Unload, which clears the entries; the bundle's own name remains.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  names.reserve(mState->entries.size());
  for (const BundleEntry& entry : mState->entries) names.push_back(entry.name);
  return names;
}

bool AssetBundle::Contains(std::string_view name) const {
  return !mState->unloaded && mState->index.find(name) != mState->index.end();
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name, AssetKind kind) {
  auto found = mState->Load(name, kind, false);
  return found.empty() ? nullptr : std::move(found.front());
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAssetWithSubAssets(std::string_view name, AssetKind kind) {
  return mState->Load(name, kind, true);
}

std::shared_ptr<AssetRequest> AssetBundle::LoadAssetAsync(std::string_view name, AssetKind kind) {
  // The load runs in a later frame, when the caller's string_view may be gone, so the name is
  // copied. Holding `self` keeps the object alive but does not stop an Unload in between; the load
  // then logs an error and gives nothing.
  return AssetRequest::Start([self = shared_from_this(), entry = std::string(name), kind] {
    return self->mState->Load(entry, kind, false);
  });
}

std::shared_ptr<AssetRequest> AssetBundle::LoadAssetWithSubAssetsAsync(std::string_view name, AssetKind kind) {
  return AssetRequest::Start([self = shared_from_this(), entry = std::string(name), kind] {
    return self->mState->Load(entry, kind, true);
  });
}

// Only the first call has an effect. Unload(true) after Unload(false) marks nothing, because the
// bundle has already let go of its assets.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  State& state = *mState;
  if (state.unloaded) return;
  if (unloadAllLoadedObjects) {
    // Marking has to come before the clears below, which drop the only list of these assets.
    // Entries never loaded have null slots here, while TextureFor fills each `bare` slot as soon
    // as it creates it.
    for (const auto& asset : state.made)
      if (asset != nullptr) asset->MarkUnloaded();
    for (const auto& [textureName, texture] : state.bare) texture->MarkUnloaded();
  }
  state.made.clear();
  state.bare.clear();
  state.entries.clear();
  state.index.clear();
  state.bytes = {};
  state.unloaded = true;
  --gBundlesLoaded;
}

}  // namespace Platform::Assets
