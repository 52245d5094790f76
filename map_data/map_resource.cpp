/*
 * Loads sprite atlases on demand, counts references to them, and finds their sprites by number or
 * full name. LoadAtlas builds both indexes once per loaded atlas; they hold positions into its
 * sprite array, so array and indexes live and die together. The GetSprite overloads go through
 * AtlasForLookup, which loads an absent atlas first, while RemoveAtlas and Clear drop what was
 * loaded. Atlas entries sit in a separate table that Clear leaves alone; they turn a map-wide
 * sprite index into an atlas name and a number within it.
 */
#include "map_data/map_resource.h"

#include <charconv>

#include "base/files/confined_folder.h"
#include "game_utils/fun.h"

namespace {

// True iff `name` may end a path below its root; logs the refusal.
bool MapResourceNameAllowed(std::string_view name, std::string_view label) {
  // Only a refused path is turned into false; any other exception goes on to the caller.
  try {
    CommonLang::CheckConfinedName(name, CommonLang::NameForm::PlainName, label,
                                  "the resource root");
    return true;
  } catch (const CommonLang::PathRefusedException& e) {
    Fun::LogErr("MapResource refused " + std::string(e.what()));
    return false;
  }
}

// The number of a sprite name "<word>_<n>...": its second "_" part.
std::optional<int32_t> MapResourceSpriteNumber(std::string_view name) {
  // "tree_12_a" gives 12 and so does "tree_12"; "tree_12a" and "tree_" give nothing, because the
  // whole part must parse as an int32.
  const size_t first = name.find('_');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t end = name.find('_', first + 1);
  const std::string_view part =
      name.substr(first + 1, end == std::string_view::npos ? end : end - first - 1);
  int32_t n = 0;
  const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
  if (ec != std::errc() || ptr != part.data() + part.size() || part.empty()) return std::nullopt;
  return n;
}

std::string MapResourceHolePath(std::string_view spriteName) {
  // Keeps the format text up to "{0}" and appends the name, so "rock" gives
  // "Image/MapHoleSuface/rock".
  std::string path(
      MapResource::FormatHoleSufacePath.substr(0, MapResource::FormatHoleSufacePath.find("{0}")));
  path += spriteName;
  return path;
}

}  // namespace

std::unique_ptr<MapResource>& MapResource::Slot() {
  static std::unique_ptr<MapResource> instance;
  return instance;
}

MapResource& MapResource::Instance() {
  std::unique_ptr<MapResource>& slot = Slot();
  // The constructor is private, so std::make_unique could not call it.
  if (slot == nullptr) slot.reset(new MapResource());
  return *slot;
}

// References obtained from Instance() before this call dangle after it.
void MapResource::TEST_Reset() {
  std::unique_ptr<MapResource>& slot = Slot();
  if (slot != nullptr) slot->Clear();
  slot.reset(new MapResource());
}

// ---- atlas entries ----

void MapResource::AppendAtlasValues(const AllAtlasValue& atlas) {
  // Ownership is shared with the list, so an entry kept here outlives the map data that brought
  // it. Null entries are skipped.
  for (const std::shared_ptr<AtlasValue>& entry : atlas._list)
    if (entry != nullptr && !allAtlasValue.contains(entry->name))
      allAtlasValue.emplace(entry->name, entry);
}

std::shared_ptr<AtlasValue> MapResource::GetAtlasValue(std::string_view name) const {
  if (name.empty()) return nullptr;
  const auto it = allAtlasValue.find(name);
  return it != allAtlasValue.end() ? it->second : nullptr;
}

// ---- atlases ----

void MapResource::LoadAtlas(std::string_view atlasName) {
  if (atlasName.empty()) return;
  // An atlas already loaded only gains a reference: its sprites and indexes stay as they are, and
  // pointers to them remain valid.
  if (const auto it = allLoadedAtlas.find(atlasName); it != allLoadedAtlas.end()) {
    ++it->second.refCount;
    return;
  }
  if (!MapResourceNameAllowed(atlasName, "atlas name")) return;
  std::optional<SpriteArray> sprites =
      assetLoader.LoadAtlasSprites(std::string(AtlasRootPath) + std::string(atlasName));
  // Returning before the table is touched leaves a failed atlas with no entry, so its count reads
  // 0 and a later call tries again.
  if (!sprites || sprites->empty()) return;
  LoadedAtlas& atlas = allLoadedAtlas[std::string(atlasName)];
  atlas.sprites = std::move(*sprites);
  for (size_t i = 0; i < atlas.sprites.size(); ++i) {
    const std::shared_ptr<Sprite>& sprite = atlas.sprites[i];
    if (sprite == nullptr) continue;
    const std::string& name = sprite->GetName();
    // Skipped sprites still keep their place in the array, so LoadedSprites shows them and the
    // stored positions match the loader's order.
    if (name.find('_') == std::string::npos) continue;
    const int32_t position = static_cast<int32_t>(i);
    // For "a_3_x" followed by "b_3_y", number 3 stays with "a_3_x", as try_emplace does not
    // overwrite; both remain reachable by full name.
    if (const std::optional<int32_t> number = MapResourceSpriteNumber(name))
      atlas.byIndex.try_emplace(*number, position);
    atlas.byName.insert_or_assign(name, position);
  }
  atlas.refCount = 1;
}

// The list is taken by value so that the routine owns the names across its suspensions.
Platform::Engine::Routine MapResource::LoadAtlasList(
    std::optional<std::vector<std::string>> atlasList) {
  if (!atlasList) co_return;
  std::string loaded;
  for (const std::string& name : *atlasList) {
    if (name.empty()) continue;
    LoadAtlas(name);
    loaded += name;
    loaded += ',';
    co_await Platform::Engine::NextFrame{};
  }
  Fun::OutputLog(3, "LoadAtlasList  : " + loaded);
  // One reference for all runs: counting one per run could never be
  // given back.
  if (!mHoldsSharedAtlas) {
    LoadAtlas(SharedAtlasName);
    // Reads the table rather than assuming success: if the shared atlas failed to load, the flag
    // stays false and the next run tries again.
    mHoldsSharedAtlas = allLoadedAtlas.contains(SharedAtlasName);
  }
}

void MapResource::RemoveAtlas(std::string_view atlasName) {
  if (atlasName.empty()) return;
  const auto it = allLoadedAtlas.find(atlasName);
  if (it == allLoadedAtlas.end()) return;
  // With two references the first call only counts down to 1; the second erases the entry and
  // tells the loader to release the atlas.
  if (it->second.refCount > 1) {
    --it->second.refCount;
    return;
  }
  allLoadedAtlas.erase(it);
  // Without this reset a later LoadAtlasList would believe it still held the shared atlas and not
  // load it again.
  if (atlasName == SharedAtlasName) mHoldsSharedAtlas = false;
  assetLoader.RemoveAtlas(std::string(AtlasRootPath) + std::string(atlasName));
}

void MapResource::RemoveAtlasList(const std::vector<std::string>& atlasNames) {
  // A name listed twice gives back two references, matching the two LoadAtlasList takes for the
  // same list.
  for (const std::string& name : atlasNames) RemoveAtlas(name);
}

const MapResource::LoadedAtlas* MapResource::FindAtlas(std::string_view atlasName) const {
  const auto it = allLoadedAtlas.find(atlasName);
  return it != allLoadedAtlas.end() ? &it->second : nullptr;
}

// A load made here takes a reference that lasts until RemoveAtlas or Clear. The returned pointer
// survives the loading of further atlases, since unordered_map does not move its elements, but not
// the removal of this one.
const MapResource::LoadedAtlas* MapResource::AtlasForLookup(std::string_view atlasName) {
  if (const LoadedAtlas* atlas = FindAtlas(atlasName)) return atlas;
  LoadAtlas(atlasName);
  return FindAtlas(atlasName);
}

// ---- sprites ----

std::shared_ptr<MapResource::Sprite> MapResource::GetSprite(std::string_view atlasName,
                                                            int32_t index) {
  if (atlasName.empty()) return nullptr;
  const LoadedAtlas* atlas = AtlasForLookup(atlasName);
  if (atlas == nullptr) return nullptr;
  const auto it = atlas->byIndex.find(index);
  return it != atlas->byIndex.end() ? atlas->sprites[static_cast<size_t>(it->second)] : nullptr;
}

std::shared_ptr<MapResource::Sprite> MapResource::GetSprite(
    uint32_t spriteIndex, const std::shared_ptr<AtlasValue>& atlasValue) {
  if (atlasValue == nullptr) return nullptr;
  // Numbers within an atlas start at 1: with firstID 101, index 101 gives 1 and index 105 gives 5.
  // The 64-bit arithmetic lets an index below firstID go to zero or negative instead of wrapping,
  // and the range test guards the narrowing below.
  const int64_t number = static_cast<int64_t>(spriteIndex) - atlasValue->firstID + 1;
  if (number < INT32_MIN || number > INT32_MAX) return nullptr;
  return GetSprite(atlasValue->name, static_cast<int32_t>(number));
}

std::shared_ptr<MapResource::Sprite> MapResource::GetSprite(std::string_view atlasName,
                                                            std::string_view spriteName) {
  if (spriteName.empty()) return nullptr;
  if (atlasName.empty()) {
    // Checked only on this branch, where the name becomes part of a path; with an atlas it is just
    // a lookup key.
    if (!MapResourceNameAllowed(spriteName, "sprite name")) return nullptr;
    return assetLoader.LoadSpritSync(MapResourceHolePath(spriteName));
  }
  const LoadedAtlas* atlas = AtlasForLookup(atlasName);
  if (atlas == nullptr) return nullptr;
  const auto it = atlas->byName.find(spriteName);
  return it != atlas->byName.end() ? atlas->sprites[static_cast<size_t>(it->second)] : nullptr;
}

std::shared_ptr<MapResource::Sprite> MapResource::GetHoleSufaceSprite(
    const AtlasValue& atlasValue) {
  if (atlasValue.name.empty() || !MapResourceNameAllowed(atlasValue.name, "sprite name"))
    return nullptr;
  return assetLoader.LoadSpritSync(MapResourceHolePath(atlasValue.name));
}

// ---- single assets and instances ----

std::shared_ptr<MapResource::Sprite> MapResource::LoadSprite(std::string_view name) {
  if (name.empty()) return nullptr;
  return assetLoader.LoadSpritSync(name);
}

void MapResource::LoadSpriteAsync(std::string_view path,
                                  std::function<void(std::shared_ptr<Sprite>)> callback) {
  if (path.empty()) {
    // The callback runs before this call returns, so the caller must be ready for it at once.
    if (callback) callback(nullptr);
    return;
  }
  assetLoader.LoadSpriteAsync(path, std::move(callback));
}

std::shared_ptr<MapResource::Asset> MapResource::LoadObj(std::string_view name) {
  if (name.empty()) return nullptr;
  return assetLoader.LoadAssetSync(name);
}

MapResource::GameObject MapResource::LoadSceneObject(std::string_view path, const Parent& parent) {
  if (path.empty()) return {};
  // Being static, the scene object calls share the single instance's loader and create that
  // instance if need be.
  return Instance().assetLoader.LoadGameObjectSync(path, parent);
}

void MapResource::LoadSceneObjectAsync(std::string_view path, const Parent& parent,
                                       std::function<void(GameObject)> callback) {
  if (path.empty()) {
    if (callback) callback({});
    return;
  }
  Instance().assetLoader.LoadGameObjectASync(path, parent, std::move(callback));
}

void MapResource::DestroySceneObject(const GameObject& instance) {
  Instance().assetLoader.DestroyGameObject(instance, DespawnType::Destroy);
}

void MapResource::Clear() {
  allLoadedAtlas.clear();
  // Cleared along with the table, so that the next LoadAtlasList takes the shared reference
  // afresh.
  mHoldsSharedAtlas = false;
  assetLoader.Destroy();
}

// ---- inspection ----

int32_t MapResource::AtlasRefCount(std::string_view atlasName) const {
  const LoadedAtlas* atlas = FindAtlas(atlasName);
  return atlas != nullptr ? atlas->refCount : 0;
}

const MapResource::SpriteArray* MapResource::LoadedSprites(std::string_view atlasName) const {
  const LoadedAtlas* atlas = FindAtlas(atlasName);
  return atlas != nullptr ? &atlas->sprites : nullptr;
}
