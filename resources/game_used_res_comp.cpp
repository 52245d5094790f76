/*
 * Keeps loaded textures, materials, timelines and sprite atlases under their names with a count of
 * users, so a shared resource is released when its last user leaves. Atlas records call back into
 * the same component: making one adds a texture use, and in bundle mode its last Unload takes that
 * use away. The glyph tables behind the number and emoji lookups are filled by the two font loads
 * in AppendCacheTexture and are empty until then. UI materials take another path: masters are
 * loaded and kept, callers receive copies, and Dispose unloads the copies still alive.
 */
#include "resources/game_used_res_comp.h"

#include <utility>
#include <vector>

#include "base/lang/utf.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/assets/builtin_resources.h"
#include "platform/engine/component_registry.h"
#include "resources/asset_loader.h"
#include "resources/loading_priority.h"
#include "resources/resource_atlas_handle.h"
#include "resources/resource_manager.h"

namespace {

Platform::Engine::Handle<GameUsedResComp> gUsedResCurrent;

constexpr std::string_view kUsedResPngSuffix = ".png";

// Splits a glyph sprite name at its underscores into the key (before the
// first) and the rest (up to the second); false without an underscore.
bool UsedResSplitGlyphName(const std::string& name, std::string& key, std::string& rest) {
  // "num_5_x" gives key "num" and rest "5", and so does "num_5". "num_" also succeeds, with an
  // empty rest, so callers have to cope with that.
  const size_t first = name.find('_');
  if (first == std::string::npos) return false;
  key = name.substr(0, first);
  const size_t second = name.find('_', first + 1);
  rest =
      name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  return true;
}

}  // namespace

GameUsedResComp::GameUsedResComp() = default;

GameUsedResComp::~GameUsedResComp() = default;

void GameUsedResComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<GameUsedResComp, Platform::Engine::Behaviour>("GameUsedResComp",
                                                                  "GameUsedResComp");
}

// Null before the first Awake and again once the current component is destroyed, so callers have
// to check the result.
GameUsedResComp* GameUsedResComp::Current() {
  return gUsedResCurrent.Get();
}

void GameUsedResComp::ResetForTests() {
  gUsedResCurrent = nullptr;
}

void GameUsedResComp::Awake() {
  // The component that woke last is the current one.
  gUsedResCurrent = Platform::Engine::HandleOf(this);
}

void GameUsedResComp::OnDestroy() {
  IsDestroy = true;
  Clear();
  // Another component may have become current since this one woke; comparing ids keeps that one in
  // place.
  if (gUsedResCurrent.InstanceId() == GetInstanceID()) gUsedResCurrent = nullptr;
}

AssetLoader& GameUsedResComp::GetAssetLoader() {
  // Made on first use. After SetAssetLoader with null, the next call here makes a fresh loader.
  if (assetLoader == nullptr) assetLoader = std::make_shared<AssetLoader>();
  return *assetLoader;
}

void GameUsedResComp::SetAssetLoader(std::shared_ptr<AssetLoader> loader) {
  assetLoader = std::move(loader);
}

// --- Textures, materials and timelines.

namespace {

// Records are keyed by asset name alone: a second asset with a name already present adds a use to
// the existing record, which keeps the asset it was made with. A null asset is ignored.
template <class Res, class Map, class AssetPtr>
void UsedResAppend(Map& map, const AssetPtr& asset) {
  if (asset == nullptr) return;
  const std::string& name = asset->GetName();
  std::shared_ptr<Res>* found = map.Find(name);
  if (found == nullptr) {
    map.Put(name, std::make_shared<Res>(name, asset));
    // Looked up again because found must point at the entry inside the map; new and existing
    // records then share the same AddRef below.
    found = map.Find(name);
  }
  (*found)->AddRef();
}

// Adds a use to an existing record and loads nothing; an unknown name is ignored.
template <class Map>
void UsedResAddRef(Map& map, std::string_view name) {
  if (auto* found = map.Find(std::string(name))) (*found)->AddRef();
}

// Takes one use away: a count of 2 drops to 1 and the record stays, a count of 1 drops to 0 and
// the record is removed and unloaded. An unknown name is ignored.
template <class Map>
void UsedResUnload(Map& map, std::string_view name) {
  const std::string key(name);
  auto* found = map.Find(key);
  if (found == nullptr) return;
  // A copy of the shared pointer, since Remove destroys the map's own and found with it; without
  // the copy the Unload at the end could run on a freed record.
  auto res = *found;
  --res->refCount;
  if (res->refCount > 0) return;
  map.Remove(key);
  res->Unload();
}

}  // namespace

void GameUsedResComp::AppendUseTexture(const std::shared_ptr<Platform::Assets::Texture>& texture) {
  UsedResAppend<TextureRes>(allUsedTextureRes, texture);
}

void GameUsedResComp::AppendUseMaterial(const MaterialPtr& material) {
  UsedResAppend<MaterialRes>(allUsedMaterialRes, material);
}

void GameUsedResComp::AppendUseTimeline(
    const std::shared_ptr<Platform::Assets::Timeline>& timeline) {
  UsedResAppend<TimelineRes>(allUsedTimelineRes, timeline);
}

void GameUsedResComp::AddTextureRef(std::string_view name) {
  UsedResAddRef(allUsedTextureRes, name);
}

void GameUsedResComp::AddMaterialRef(std::string_view name) {
  UsedResAddRef(allUsedMaterialRes, name);
}

void GameUsedResComp::UnloadTexture(std::string_view name) {
  UsedResUnload(allUsedTextureRes, name);
}

void GameUsedResComp::UnloadMaterial(std::string_view name) {
  UsedResUnload(allUsedMaterialRes, name);
}

void GameUsedResComp::UnloadTimeline(std::string_view name) {
  UsedResUnload(allUsedTimelineRes, name);
}

// --- Sprite atlases.

std::string GameUsedResComp::GetSpriteAtlasFullName(std::string_view spriteName,
                                                    std::string_view suffix) {
  // The resource manager answers with a null string when it has no atlas for the sprite; callers
  // of this method see that as an empty string.
  const CommonLang::Str atlas =
      ResourceManager::GetAtlasFullName(ResourceManager::FullPath(std::string(spriteName), suffix));
  return atlas.IsNull() ? std::string() : std::string(atlas.view());
}

std::string GameUsedResComp::GetAtlasFullPath(std::string_view atlasPath, std::string_view suffix) {
  return ResourceManager::FullPath(std::string(atlasPath), suffix);
}

std::string GameUsedResComp::NormalizeAtlasName(std::string_view atlasName) {
  // Measured in UTF-16 units; a missing ".png" counts as position -1, so
  // a three-unit name passes unchanged (kept for parity with the bundle
  // build's names).
  const std::u16string units = CommonLang::Utf8ToUtf16(atlasName);
  // The last ".png" has to be the ending. "UI/A.png" has 8 units with the suffix at 4, and 4 + 4 =
  // 8, so it passes unchanged. "UI/A" has 4 units and position -1, and 3 differs from 4, so it
  // becomes "UI/A.png". The match is case-sensitive: "A.PNG" becomes "A.PNG.png".
  const size_t at = units.rfind(u".png");
  const int64_t position = at == std::u16string::npos ? -1 : static_cast<int64_t>(at);
  std::string name(atlasName);
  if (static_cast<int64_t>(units.size()) != position + 4) name += kUsedResPngSuffix;
  return name;
}

// Each successful call adds one user and needs its own UnloadAtlas. A new record already starts at
// 1, so AddRef is called just for one that was found.
std::shared_ptr<GameSpriteAtlasRes> GameUsedResComp::AppendUseAtlas(std::string_view atlasName) {
  const std::string name = NormalizeAtlasName(atlasName);
  if (std::shared_ptr<GameSpriteAtlasRes>* found = allUsedAtlasRes.Find(name)) {
    (*found)->AddRef();
    return *found;
  }
  SpriteArray sprites = ResourceManager::TryToLoadAllSprites(name);
  // A failed load leaves no record, so the next call tries again.
  if (sprites.empty()) return nullptr;
  auto res = std::make_shared<GameSpriteAtlasRes>(this, name, std::move(sprites));
  allUsedAtlasRes.Put(name, res);
  return res;
}

// The callback runs before this method returns when the atlas is already recorded or the load
// handle is already done, and otherwise on completion. Callers must have their state ready before
// they call.
void GameUsedResComp::AppendUseAtlasASync(std::string_view atlasName, AtlasResCallback callback) {
  const std::string name = NormalizeAtlasName(atlasName);
  if (std::shared_ptr<GameSpriteAtlasRes>* found = allUsedAtlasRes.Find(name)) {
    std::shared_ptr<GameSpriteAtlasRes> res = *found;
    res->AddRef();
    if (callback) callback(res);
    return;
  }
  // The completion finds the component through its handle: a component
  // destroyed meanwhile takes nothing.
  Platform::Engine::Handle<GameUsedResComp> self = Platform::Engine::HandleOf(this);
  // Nothing marks the name as loading, so a second request made before the first completes starts
  // a load of its own; OnAtlasAssetsLoaded merges the two.
  AddAtlasAsyncList(ResourceManager::LoadAtlasAsync(name, LoadingPriority::Normal),
                    [self, name, callback = std::move(callback)](
                        const std::vector<std::shared_ptr<Platform::Assets::Asset>>& assets) {
                      if (GameUsedResComp* comp = self.Get())
                        comp->OnAtlasAssetsLoaded(name, assets, callback);
                    });
}

void GameUsedResComp::OnAtlasAssetsLoaded(
    const std::string& name, const std::vector<std::shared_ptr<Platform::Assets::Asset>>& assets,
    const AtlasResCallback& callback) {
  // An empty result stores no record and does not run the callback; the log line is the sole sign
  // of the failure.
  if (assets.empty()) {
    Fun::LogErr("AppendUseAtlasASync Err: sprites = null path = " + name);
    return;
  }
  if (std::shared_ptr<GameSpriteAtlasRes>* found = allUsedAtlasRes.Find(name)) {
    // This request took its own atlas reference: the record gives it back
    // with its own, or the atlas would outlive the record's release with
    // its sprites unloaded under it.
    std::shared_ptr<GameSpriteAtlasRes> res = *found;
    // With two overlapping loads, the second to finish raises the held references from 1 to 2, and
    // its freshly loaded asset list is dropped in favour of the record's sprites.
    res->HoldAtlasReference();
    if (callback) callback(res);
    return;
  }
  SpriteArray sprites;
  sprites.reserve(assets.size());
  // An asset that is not a sprite becomes a null slot instead of being skipped, so GetSprite by
  // index still matches the loaded order.
  for (const auto& asset : assets)
    sprites.push_back(std::dynamic_pointer_cast<Platform::Assets::Sprite>(asset));
  auto res = std::make_shared<GameSpriteAtlasRes>(this, name, std::move(sprites));
  allUsedAtlasRes.Put(name, res);
  if (callback) callback(res);
}

void GameUsedResComp::AddAtlasAsyncList(const std::shared_ptr<ResourceAtlasHandle>& handle,
                                        AtlasAssetsCallback callback) {
  if (handle == nullptr) return;
  // A finished handle is answered here, from its stored assets, instead of having a callback
  // attached to it.
  if (handle->isDone) {
    if (callback) callback(handle->Assets());
    return;
  }
  // The assignment replaces a callback the handle already held, so a handle serves one listener.
  handle->atlasCallback = [callback = std::move(callback)](ResourceAtlasHandle::AssetList assets) {
    if (callback) callback(assets);
  };
}

// Undoes one AppendUseAtlas. The name is normalized the same way, so "UI/A" and "UI/A.png" reach
// the same record.
void GameUsedResComp::UnloadAtlas(std::string_view atlasName) {
  const std::string name = NormalizeAtlasName(atlasName);
  std::shared_ptr<GameSpriteAtlasRes>* found = allUsedAtlasRes.Find(name);
  if (found == nullptr) return;
  std::shared_ptr<GameSpriteAtlasRes> res = *found;
  // True means the last user left, and the record must go from the map then: its sprites may
  // already be cleared, and a later AppendUseAtlas would otherwise find it instead of loading
  // again.
  if (res->Unload()) allUsedAtlasRes.Remove(name);
}

// The name is used as given, without NormalizeAtlasName: a record made by AppendUseAtlas("UI/A")
// is found here under "UI/A.png" and not under "UI/A". The sprite getters below share this rule.
std::shared_ptr<GameSpriteAtlasRes> GameUsedResComp::FindAtlasRes(
    std::string_view atlasName) const {
  if (atlasName.empty()) return nullptr;
  return allUsedAtlasRes.Get(std::string(atlasName));
}

GameUsedResComp::SpritePtr GameUsedResComp::GetAtlasSprite(std::string_view atlasName,
                                                           std::string_view spriteName) const {
  std::shared_ptr<GameSpriteAtlasRes> res = FindAtlasRes(atlasName);
  return res != nullptr ? res->GetSprite(spriteName) : nullptr;
}

GameUsedResComp::SpritePtr GameUsedResComp::GetAtlasSprite(std::string_view atlasName,
                                                           int32_t index) const {
  std::shared_ptr<GameSpriteAtlasRes> res = FindAtlasRes(atlasName);
  return res != nullptr ? res->GetSprite(index) : nullptr;
}

std::optional<GameUsedResComp::SpriteArray> GameUsedResComp::TryGetAtlasSprites(
    std::string_view atlasName) const {
  std::shared_ptr<GameSpriteAtlasRes> res = FindAtlasRes(atlasName);
  if (res == nullptr) return std::nullopt;
  // The caller gets its own array, which shares the sprites; a later Unload clears the record's
  // array and leaves this one as it is.
  return res->allSprites;
}

// --- Sprite fonts.

std::shared_ptr<Platform::Assets::SpriteFont> GameUsedResComp::LoadFont(std::string_view path) {
  return GetAssetLoader().LoadSync<Platform::Assets::SpriteFont>(path);
}

// Fills two tables per key, from a character to its glyph's position in the font and to its
// sprite. A glyph named "num_5" at position 12 makes allNumSpriteIndex["num"]['5'] equal 12.
void GameUsedResComp::LoadNumSpriteAsset() {
  numSpriteAsset = LoadFont(NumSpriteAssetPath);
  if (numSpriteAsset == nullptr) return;
  const auto& glyphs = numSpriteAsset->GlyphSprites();
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const SpritePtr& sprite = glyphs[i];
    std::string key, rest;
    // A glyph without a sprite, or with nothing after its key, names nothing.
    if (sprite == nullptr || !UsedResSplitGlyphName(sprite->GetName(), key, rest)) continue;
    // The tables come into being before the rest is checked, so a key whose glyphs all have an
    // empty rest is still a known key to the lookups.
    CharIndexTable& indices = allNumSpriteIndex[key];
    CharSpriteTable& sprites = allNumSprites[key];
    const std::u16string units = CommonLang::Utf8ToUtf16(rest);
    // Needed before front(), which is undefined on an empty string.
    if (units.empty()) continue;
    // A single UTF-16 unit names the glyph: "num_10" is filed under '1'.
    const char16_t c = units.front();
    // The first glyph for a character wins. A duplicate is logged and skipped in both tables,
    // which keeps index and sprite on the same glyph.
    if (indices.contains(c)) {
      Fun::OutputLog(1, " key = " + key + " v = " + rest);
      continue;
    }
    indices.emplace(c, static_cast<int32_t>(i));
    sprites.emplace(c, sprite);
  }
}

// Works like LoadNumSpriteAsset but files a glyph under the whole rest, not its first character.
// "emoji_smile_01" is stored as "smile" under "emoji"; a later "emoji_smile_02" has the same name
// and is logged as a duplicate.
void GameUsedResComp::LoadEmojiSpriteAsset() {
  emojiSpriteAsset = LoadFont(EmojiSpriteAssetPath);
  if (emojiSpriteAsset == nullptr) return;
  const auto& glyphs = emojiSpriteAsset->GlyphSprites();
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const SpritePtr& sprite = glyphs[i];
    std::string key, rest;
    if (sprite == nullptr || !UsedResSplitGlyphName(sprite->GetName(), key, rest)) continue;
    NameIndexTable& indices = allEmojiSpriteIndex[key];
    NameSpriteTable& sprites = allEmojiSprites[key];
    if (indices.contains(rest)) {
      Fun::OutputLog(1, " key = " + key + " v = " + rest);
      continue;
    }
    indices.emplace(rest, static_cast<int32_t>(i));
    sprites.emplace(rest, sprite);
  }
}

// The plus sign goes to positive numbers alone: with useAdd, 25 gives "+25", 0 gives "0" and -3
// gives "-3".
std::u16string GameUsedResComp::NumText(int32_t num, bool useAdd) {
  std::string text = std::to_string(num);
  if (num > 0 && useAdd) text.insert(0, "+");
  return CommonLang::Utf8ToUtf16(text);
}

std::optional<std::vector<int32_t>> GameUsedResComp::GetNumsIndex(std::string_view key, int32_t num,
                                                                  bool useAdd) const {
  return GetNumsIndex(key, CommonLang::Utf16ToUtf8(NumText(num, useAdd)));
}

// Gives one index per UTF-16 unit of the text. With '1' at 4 and '2' at 7, "21" gives {7, 4}. An
// unknown key gives nullopt, while an unknown character gives 0, which is also the first glyph's
// index, so a caller cannot tell the two apart.
std::optional<std::vector<int32_t>> GameUsedResComp::GetNumsIndex(std::string_view key,
                                                                  std::string_view text) const {
  const auto table = allNumSpriteIndex.find(key);
  if (table == allNumSpriteIndex.end()) return std::nullopt;
  std::vector<int32_t> indices;
  for (const char16_t c : CommonLang::Utf8ToUtf16(text)) {
    const auto found = table->second.find(c);
    indices.push_back(found != table->second.end() ? found->second : 0);
  }
  return indices;
}

std::optional<GameUsedResComp::SpriteArray> GameUsedResComp::GetNumsSprite(std::string_view key,
                                                                           int32_t num,
                                                                           bool useAdd) const {
  return GetNumsSprite(key, CommonLang::Utf16ToUtf8(NumText(num, useAdd)));
}

std::optional<GameUsedResComp::SpriteArray> GameUsedResComp::GetNumsSprite(
    std::string_view key, std::string_view showStr) const {
  const auto table = allNumSprites.find(key);
  if (table == allNumSprites.end()) return std::nullopt;
  SpriteArray sprites;
  for (const char16_t c : CommonLang::Utf8ToUtf16(showStr)) {
    const auto found = table->second.find(c);
    // A character without a glyph leaves a null slot, so positions in the result still match the
    // text; callers must check each sprite before using it.
    sprites.push_back(found != table->second.end() ? found->second : nullptr);
  }
  return sprites;
}

// Returns -1 for an unknown key and 0 for a character the key lacks, so a test for a negative
// result detects a missing key, not a missing character.
int32_t GameUsedResComp::GetCharIndex(std::string_view key, char16_t c) const {
  const auto table = allNumSpriteIndex.find(key);
  if (table == allNumSpriteIndex.end()) return -1;
  const auto found = table->second.find(c);
  return found != table->second.end() ? found->second : 0;
}

// Follows the same -1 and 0 convention as GetCharIndex, with the full emoji name in place of one
// character.
int32_t GameUsedResComp::GetCharIndex_Emoji(std::string_view key, std::string_view name) const {
  const auto table = allEmojiSpriteIndex.find(key);
  if (table == allEmojiSpriteIndex.end()) return -1;
  const auto found = table->second.find(name);
  return found != table->second.end() ? found->second : 0;
}

// --- UI material copies.

GameUsedResComp::MaterialPtr GameUsedResComp::LoadMaster(std::string_view path) {
  return GetAssetLoader().LoadSync<Platform::Assets::MaterialAsset>(path);
}

// A null master gives null and records nothing. The list shares ownership of the copy, so a caller
// that merely drops its pointer leaves the copy recorded for Dispose.
GameUsedResComp::MaterialPtr GameUsedResComp::RecordCopy(const MaterialPtr& master) {
  if (master == nullptr) return nullptr;
  MaterialPtr copy = master->Copy();
  // Copies their users destroyed need no Dispose: dropping them keeps the
  // list to the live copies.
  std::erase_if(instantiatedMaterials,
                [](const MaterialPtr& held) { return !Platform::Assets::IsAlive(held.get()); });
  instantiatedMaterials.push_back(copy);
  return copy;
}

// The master is taken by reference so that the load result lands in the caller's field and is
// reused. One that is null or no longer alive is loaded again, so a failed load is retried on the
// next call.
GameUsedResComp::MaterialPtr GameUsedResComp::CopyOfMaster(MaterialPtr& master,
                                                           std::string_view path) {
  if (!Platform::Assets::IsAlive(master.get())) master = LoadMaster(path);
  return RecordCopy(master);
}

// Like the getters after it, makes a new copy on every successful call: a user that wants to keep
// changing one material has to hold on to the result.
GameUsedResComp::MaterialPtr GameUsedResComp::MatImgMaskRound() {
  return CopyOfMaster(mat_ImgMaskRound, "Materials/ImgMaskRoundMat");
}

GameUsedResComp::MaterialPtr GameUsedResComp::MatImgMaskRoundGray() {
  return CopyOfMaster(mat_ImgMaskRoundGray, "Materials/ImgMaskRoundMatGray");
}

GameUsedResComp::MaterialPtr GameUsedResComp::MatImgMask() {
  return CopyOfMaster(mat_ImgMask, "Materials/ImgMaskMat");
}

GameUsedResComp::MaterialPtr GameUsedResComp::MatImgBlackMask() {
  return CopyOfMaster(mat_ImgBlackMask, "Materials/ImgBlackMaskMat");
}

GameUsedResComp::MaterialPtr GameUsedResComp::MatColorGray() {
  return CopyOfMaster(mat_ColorGray, "Materials/ColorGray");
}

GameUsedResComp::MaterialPtr GameUsedResComp::MatImageBlur() {
  return CopyOfMaster(mat_ImageBlur, "Materials/ImageBlur");
}

GameUsedResComp::MaterialPtr GameUsedResComp::MatOuterGlow() {
  return CopyOfMaster(mat_OuterGlowMat, "Materials/OuterGlowMat");
}

// Reads the name from the master, loading it if needed but making no copy, so asking for the name
// adds nothing to instantiatedMaterials. Empty when the load fails.
std::string GameUsedResComp::MatColorGrayName() {
  if (!Platform::Assets::IsAlive(mat_ColorGray.get()))
    mat_ColorGray = LoadMaster("Materials/ColorGray");
  return mat_ColorGray != nullptr ? mat_ColorGray->GetName() : std::string();
}

GameUsedResComp::MaterialPtr GameUsedResComp::GetMaterialByPath(std::string_view path) {
  auto found = pathMaterials.find(path);
  // A path is loaded on its first request and the result is kept even when null, so later calls
  // for a failed path return null without another load.
  if (found == pathMaterials.end())
    found = pathMaterials.emplace(std::string(path), LoadMaster(path)).first;
  return RecordCopy(found->second);
}

// --- Life cycle.

const std::vector<std::string_view>& GameUsedResComp::CommonAtlasPaths() {
  // Built once on the first call. The views point at string literals, which last as long as the
  // program, so handing out a reference is fine.
  static const std::vector<std::string_view> paths = {
      "UIAtlas/CommonUI/CommonUI",
      "UIAtlas/Common_Frame/Common_Frame",
      "UIAtlas/Common_Progress/Common_Progress",
      "UIAtlas/Common_Windows_Bg/Common_Windows_Bg",
      "UIAtlas/ItemIconAtlas/ItemIconAtlas",
      "UIAtlas/Icon_Function/Icon_Function",
      "UIAtlas/Icon_Function_Main/Icon_Function_Main",
      "UIAtlas/Icon_Function_Home/Icon_Function_Home",
      "UIAtlas/ChatEmoji/ChatEmoji",
      "UIAtlas/ActivityIcon/ActivityIcon",
      "UIAtlas/PlayerHeadIcon/PlayerHeadIcon",
      "UIAtlas/UIBattleResult/UIBattleResult",
      "UIAtlas/Home/Cattery/Cattery",
      "UIAtlas/PersonStageUI/PersonStageUI",
      "UIAtlas/EquipSkillIcon_Atlas/EquipSkillIcon_Atlas",
      "UIAtlas/VPUI/VPUI",
      "UIAtlas/BoxIcon/BoxIcon",
      "UIAtlas/HeroAtlas/HeroAtlas",
      "UIAtlas/UnionIcon/UnionIcon",
      "UIAtlas/BattleUI/BattleUI",
      "UIAtlas/ArtifactSkill_Atlas/ArtifactSkill_Atlas",
      "UIAtlas/GiftPackIcon/GiftPackIcon",
  };
  return paths;
}

void GameUsedResComp::AppendCacheTexture() {
  AssetLoader& loader = GetAssetLoader();
  // These atlases go through the loader and get no record in allUsedAtlasRes, so FindAtlasRes does
  // not see them and no UnloadAtlas is due for them.
  for (const std::string_view path : CommonAtlasPaths()) loader.LoadAtlasSprites(path);
  LoadNumSpriteAsset();
  LoadEmojiSpriteAsset();
}

void GameUsedResComp::Clear() {
  // Unloads every texture record whatever its count. Unload is called on the record directly,
  // since UnloadTexture would remove entries from the map while the loop walks it.
  for (const auto& entry : allUsedTextureRes) entry.Value->Unload();
  allUsedTextureRes.Clear();
  for (const auto& entry : allUsedMaterialRes) entry.Value->Unload();
  allUsedMaterialRes.Clear();
}

void GameUsedResComp::Dispose() {
  // Copies already destroyed elsewhere are skipped. The masters are not in this list and stay
  // loaded, so the material getters still work afterwards.
  for (const MaterialPtr& copy : instantiatedMaterials)
    if (Platform::Assets::IsAlive(copy.get()))
      Platform::Assets::BuiltinResources::UnloadAsset(copy.get());
  // Emptying the list makes a second Dispose do nothing.
  instantiatedMaterials.clear();
}
