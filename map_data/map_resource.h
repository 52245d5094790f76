#pragma once

// MapResource: where map code gets its sprites and object templates. It
// keeps the atlas entries of every loaded map by name (the first
// registration of a name wins), loads the map sprite atlases
// ("UIAtlas/MapSpriteAtlas/" + name) with a reference count per atlas, and
// indexes each atlas's sprites by number and by full name. A sprite named
// "<word>_<n>..." has number n (its second "_" part); only names holding a
// "_" are indexed, a number by its first sprite, a name by its last.
//
// References are counted by LoadAtlas alone (a lookup that finds the atlas
// not loaded loads it that way); a number or name the loaded atlas lacks
// answers null without loading again. LoadAtlasList holds one reference
// of its own to the shared "MapObject_Atlas", however often it runs.
//
// Atlas and sprite names from map data are checked before they become a
// path: a name with a separator, "..", NUL or an absolute form is logged
// and answers null.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "map_data/atlas_value.h"
#include "map_data/map_ordered_map.h"
#include "platform/engine/routine.h"
#include "resources/asset_loader.h"

class MapResource {
 public:
  using Sprite = Platform::Assets::Sprite;
  using Asset = Platform::Assets::Asset;
  using SpriteArray = AssetLoader::SpriteArray;
  using GameObject = AssetLoader::GameObject;
  using Parent = AssetLoader::Parent;

  static constexpr std::string_view AtlasRootPath = "UIAtlas/MapSpriteAtlas/";
  static constexpr std::string_view FileRootPath = "GameMap/";
  static constexpr std::string_view FormatHoleSufacePath = "Image/MapHoleSuface/{0}";
  // The atlas every map shares, loaded at the end of LoadAtlasList.
  static constexpr std::string_view SharedAtlasName = "MapObject_Atlas";

  // The one instance, made on first use.
  static MapResource& Instance();
  // Clears the instance and replaces it with a fresh one.
  // REQUIRES: no LoadAtlasList routine of the old instance still runs.
  static void TEST_Reset();

  MapResource(const MapResource&) = delete;
  MapResource& operator=(const MapResource&) = delete;

  // ---- atlas entries ----
  void AppendAtlasValues(const AllAtlasValue& atlas);
  std::shared_ptr<AtlasValue> GetAtlasValue(std::string_view name) const;

  // ---- atlases ----
  // Loads and indexes an atlas, one more reference; a missing atlas or
  // one without sprites changes nothing.
  void LoadAtlas(std::string_view atlasName);
  // A frame-stepped routine loading the listed atlases, one per frame,
  // then writing the notice line "LoadAtlasList  : " + "<name>," per
  // loaded name and taking the shared atlas's one reference if this
  // resource does not hold it yet. A null list ends it at once.
  Platform::Engine::Routine LoadAtlasList(std::optional<std::vector<std::string>> atlasList);
  // One reference less; the last one forgets and releases the atlas.
  void RemoveAtlas(std::string_view atlasName);
  void RemoveAtlasList(const std::vector<std::string>& atlasNames);

  // ---- sprites ----
  // The sprite numbered `index` of the atlas, loading the atlas when it is
  // not loaded; null when absent.
  std::shared_ptr<Sprite> GetSprite(std::string_view atlasName, int32_t index);
  // The sprite numbered spriteIndex - firstID + 1 in the atlas named by the
  // entry's own name; null for a null entry.
  std::shared_ptr<Sprite> GetSprite(uint32_t spriteIndex,
                                    const std::shared_ptr<AtlasValue>& atlasValue);
  // The sprite by full name, loading the atlas when it is not loaded; with
  // an empty atlas name the single sprite "Image/MapHoleSuface/" + name.
  std::shared_ptr<Sprite> GetSprite(std::string_view atlasName, std::string_view spriteName);
  // The single sprite "Image/MapHoleSuface/<entry name>".
  std::shared_ptr<Sprite> GetHoleSufaceSprite(const AtlasValue& atlasValue);

  // ---- single assets and instances (caller-given paths) ----
  std::shared_ptr<Sprite> LoadSprite(std::string_view name);
  // An empty path answers `callback` (when set) with null, loading nothing.
  void LoadSpriteAsync(std::string_view path,
                       std::function<void(std::shared_ptr<Sprite>)> callback);
  std::shared_ptr<Asset> LoadObj(std::string_view name);
  static GameObject LoadSceneObject(std::string_view path, const Parent& parent);
  // An empty path answers `callback` (when set) with an empty handle.
  static void LoadSceneObjectAsync(std::string_view path, const Parent& parent,
                                   std::function<void(GameObject)> callback);
  static void DestroySceneObject(const GameObject& instance);

  // Forgets every loaded atlas (the atlas entries stay) and gives back all
  // the asset loader holds.
  void Clear();

  // ---- inspection ----
  // The atlas's reference count; 0 when it is not loaded.
  int32_t AtlasRefCount(std::string_view atlasName) const;
  // The loaded atlas's sprites in the atlas's order; null when not loaded.
  const SpriteArray* LoadedSprites(std::string_view atlasName) const;

 private:
  struct LoadedAtlas {
    int32_t refCount = 0;
    SpriteArray sprites;
    std::unordered_map<int32_t, int32_t> byIndex;
    std::unordered_map<std::string, int32_t, MapOrderedMapDetail::TextHash, std::equal_to<>> byName;
  };
  using AtlasTable =
      std::unordered_map<std::string, LoadedAtlas, MapOrderedMapDetail::TextHash, std::equal_to<>>;

  MapResource() = default;
  static std::unique_ptr<MapResource>& Slot();
  const LoadedAtlas* FindAtlas(std::string_view atlasName) const;
  // The loaded atlas, loading it first when it is not loaded; null when
  // it cannot be loaded.
  const LoadedAtlas* AtlasForLookup(std::string_view atlasName);

  std::unordered_map<std::string, std::shared_ptr<AtlasValue>, MapOrderedMapDetail::TextHash,
                     std::equal_to<>>
      allAtlasValue;
  AtlasTable allLoadedAtlas;
  bool mHoldsSharedAtlas = false;
  AssetLoader assetLoader;
};
