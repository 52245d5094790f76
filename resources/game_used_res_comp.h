#pragma once

// GameUsedResComp: the engine component that shares resources which many
// owners use at once. It counts the users of textures, materials,
// timelines and sprite atlases by name and releases an asset when its
// last user lets go; it holds the digit and emoji sprite fonts with their
// lookup tables; it hands out private copies of the shared UI materials;
// and it fills the cache of common UI atlases after the first load.
//
// One component serves the client. It is reached through Current(): the
// component that awoke last and is not destroyed (null before one exists),
// so a caller without one gets nothing from the atlas operations.
//
// Whoever adds the component sets where assets come from
// (SetResourceType; bundle assets by default) and may hand it the asset
// loader through which it loads fonts, master materials and the common
// atlases (SetAssetLoader); without one it makes its own on first use.
//
// Names of atlases: AppendUseAtlas, AppendUseAtlasASync and UnloadAtlas
// accept an atlas path with or without ".png" and store it with one; the
// lookups (GetAtlasSprite, TryGetAtlasSprites) take the stored form.
//
// Threading: main thread only, no locks; asynchronous atlas completions
// arrive in the resource updater's frame pass.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/resource_type.h"
#include "base/containers/hash_map.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "resources/common_use_atlas_res.h"
#include "resources/game_sprite_atlas_res.h"
#include "resources/material_res.h"
#include "resources/texture_res.h"
#include "resources/timeline_res.h"

namespace Platform::Assets {
class Asset;
class MaterialAsset;
class Sprite;
class SpriteFont;
class Texture;
class Timeline;
}  // namespace Platform::Assets

namespace Platform::Engine {
class ComponentRegistry;
}

class AssetLoader;
class ResourceAtlasHandle;


class GameUsedResComp : public Platform::Engine::Behaviour {
 public:
  using SpritePtr = std::shared_ptr<Platform::Assets::Sprite>;
  using SpriteArray = GameSpriteAtlasRes::SpriteArray;
  using MaterialPtr = std::shared_ptr<Platform::Assets::MaterialAsset>;
  using AtlasResCallback = std::function<void(const std::shared_ptr<GameSpriteAtlasRes>&)>;
  // Receives an atlas request's assets (empty when it gave none).
  using AtlasAssetsCallback =
      std::function<void(const std::vector<std::shared_ptr<Platform::Assets::Asset>>&)>;

  // The digit and emoji fonts, as loaded by LoadNumSpriteAsset and
  // LoadEmojiSpriteAsset.
  static constexpr std::string_view NumSpriteAssetPath = "PicFont/Num_Mul";
  static constexpr std::string_view EmojiSpriteAssetPath = "PicFont/ChatEmoji_Font";

  GameUsedResComp();
  ~GameUsedResComp() override;

  // Registers the component type ("GameUsedResComp", short and full name).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The component in use, or null when none exists.
  static GameUsedResComp* Current();
  // Forgets the component in use (tests start clean).
  static void ResetForTests();

  Resource::ResourceType GetResourceType() const noexcept { return resourceType; }
  void SetResourceType(Resource::ResourceType type) noexcept { resourceType = type; }
  // The loader for fonts, master materials and the common atlases; makes
  // one when none was given.
  AssetLoader& GetAssetLoader();
  void SetAssetLoader(std::shared_ptr<AssetLoader> loader);

  // --- Textures, materials and timelines, by the asset's own name.
  // Each Append makes a record (count 0) for a name without one, then adds
  // one user; a second asset with a name already recorded only adds to
  // that record. Null is ignored.
  void AppendUseTexture(const std::shared_ptr<Platform::Assets::Texture>& texture);
  void AppendUseMaterial(const MaterialPtr& material);
  void AppendUseTimeline(const std::shared_ptr<Platform::Assets::Timeline>& timeline);
  // Add one user to an existing record; nothing for a name without one.
  void AddTextureRef(std::string_view name);
  void AddMaterialRef(std::string_view name);
  // Take one user away; at 0 or below the record goes and its asset is
  // released. Nothing for a name without a record.
  void UnloadTexture(std::string_view name);
  void UnloadMaterial(std::string_view name);
  void UnloadTimeline(std::string_view name);

  // --- Sprite atlases.
  // Returns the atlas asset path of the sprite `spriteName` + `suffix`
  // (the atlas named after the sprite's folder); empty when no asset has
  // it.
  static std::string GetSpriteAtlasFullName(std::string_view spriteName, std::string_view suffix);
  // Returns "Assets/ABResource/" + `atlasPath` + `suffix`.
  static std::string GetAtlasFullPath(std::string_view atlasPath, std::string_view suffix);
  // Returns the name as stored: `atlasName` unless it ends in ".png",
  // then with ".png" appended (a name of exactly three characters is kept
  // as it is).
  static std::string NormalizeAtlasName(std::string_view atlasName);

  // Takes one more use of the atlas, loading it at once when it has no
  // record; null (and no record) when it cannot be loaded.
  std::shared_ptr<GameSpriteAtlasRes> AppendUseAtlas(std::string_view atlasName);
  // The same with a load over frames. `callback` gets the record: at once
  // when there is one, else when the load finishes; never when it fails
  // (logged). Requests that finish after the first get its record and add
  // no use.
  void AppendUseAtlasASync(std::string_view atlasName, AtlasResCallback callback);
  // Runs `callback` with the handle's assets at once when the handle is
  // done, else makes it the handle's completion (replacing one set
  // before). Nothing for a null handle.
  static void AddAtlasAsyncList(const std::shared_ptr<ResourceAtlasHandle>& handle,
                                AtlasAssetsCallback callback);
  // Gives back one use; the record goes when none is left.
  void UnloadAtlas(std::string_view atlasName);
  // Lookups by the stored name: the first live sprite of that name, the
  // sprite at `index`, or every sprite; nothing without a record.
  SpritePtr GetAtlasSprite(std::string_view atlasName, std::string_view spriteName) const;
  SpritePtr GetAtlasSprite(std::string_view atlasName, int32_t index) const;
  std::optional<SpriteArray> TryGetAtlasSprites(std::string_view atlasName) const;
  // The record stored under `atlasName` exactly, or null.
  std::shared_ptr<GameSpriteAtlasRes> FindAtlasRes(std::string_view atlasName) const;

  // --- Sprite fonts. A glyph's sprite is named key + "_" + rest: "A_5" is
  // the character 5 of font key A. A later load adds to the tables; the
  // first glyph of a key and character (or emoji name) stays.
  void LoadNumSpriteAsset();
  void LoadEmojiSpriteAsset();
  const std::shared_ptr<Platform::Assets::SpriteFont>& NumSpriteAsset() const noexcept {
    return numSpriteAsset;
  }
  const std::shared_ptr<Platform::Assets::SpriteFont>& EmojiSpriteAsset() const noexcept {
    return emojiSpriteAsset;
  }
  // The glyph index (0 for a character without one) or sprite (empty slot)
  // of each UTF-16 unit of `num` in decimal, "+" put in front of a number
  // above 0 when `useAdd`; nothing when `key` has no table.
  std::optional<std::vector<int32_t>> GetNumsIndex(std::string_view key, int32_t num,
                                                   bool useAdd) const;
  std::optional<std::vector<int32_t>> GetNumsIndex(std::string_view key,
                                                   std::string_view text) const;
  std::optional<SpriteArray> GetNumsSprite(std::string_view key, int32_t num, bool useAdd) const;
  std::optional<SpriteArray> GetNumsSprite(std::string_view key, std::string_view showStr) const;
  // -1 when `key` has no table; else the glyph index, 0 when it has none.
  int32_t GetCharIndex(std::string_view key, char16_t c) const;
  int32_t GetCharIndex_Emoji(std::string_view key, std::string_view name) const;

  // --- UI material copies. Each returns a new copy of its master material
  // (loaded on first use, tried again while missing), recorded for
  // Dispose; null while the master is missing.
  MaterialPtr MatImgMaskRound();
  MaterialPtr MatImgMaskRoundGray();
  MaterialPtr MatImgMask();
  MaterialPtr MatImgBlackMask();
  MaterialPtr MatColorGray();
  MaterialPtr MatImageBlur();
  MaterialPtr MatOuterGlow();
  // A copy of the master material at `path`; the path is loaded once, a
  // miss included, and never again.
  MaterialPtr GetMaterialByPath(std::string_view path);
  // The name of the shared "Materials/ColorGray" material (loaded once),
  // without a copy; empty while it is missing.
  std::string MatColorGrayName();

  // --- Life cycle.
  // Loads the 22 common UI atlases and then the two sprite fonts through
  // the asset loader; they stay loaded.
  void AppendCacheTexture();
  // Releases the texture and material records without users and forgets
  // every texture and material record.
  void Clear();
  // Destroys every material copy handed out that still exists.
  virtual void Dispose();
  // Set when the component is destroyed (its records are then cleared).
  bool IsDestroy = false;

  // The common UI atlases, in load order.
  static const std::vector<std::string_view>& CommonAtlasPaths();

  // Read access for tools and tests.
  const CommonLang::HashMap<std::string, std::shared_ptr<TextureRes>>& AllUsedTextureRes()
      const noexcept {
    return allUsedTextureRes;
  }
  const CommonLang::HashMap<std::string, std::shared_ptr<MaterialRes>>& AllUsedMaterialRes()
      const noexcept {
    return allUsedMaterialRes;
  }
  const CommonLang::HashMap<std::string, std::shared_ptr<GameSpriteAtlasRes>>& AllUsedAtlasRes()
      const noexcept {
    return allUsedAtlasRes;
  }
  const CommonLang::HashMap<std::string, std::shared_ptr<TimelineRes>>& AllUsedTimelineRes()
      const noexcept {
    return allUsedTimelineRes;
  }
  const std::vector<MaterialPtr>& InstantiatedMaterials() const noexcept {
    return instantiatedMaterials;
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  using CharIndexTable = std::map<char16_t, int32_t>;
  using CharSpriteTable = std::map<char16_t, SpritePtr>;
  using NameIndexTable = std::map<std::string, int32_t, std::less<>>;
  using NameSpriteTable = std::map<std::string, SpritePtr, std::less<>>;

  MaterialPtr CopyOfMaster(MaterialPtr& master, std::string_view path);
  MaterialPtr LoadMaster(std::string_view path);
  MaterialPtr RecordCopy(const MaterialPtr& master);
  std::shared_ptr<Platform::Assets::SpriteFont> LoadFont(std::string_view path);
  void OnAtlasAssetsLoaded(const std::string& name,
                           const std::vector<std::shared_ptr<Platform::Assets::Asset>>& assets,
                           const AtlasResCallback& callback);
  static std::u16string NumText(int32_t num, bool useAdd);

  CommonLang::HashMap<std::string, std::shared_ptr<TextureRes>> allUsedTextureRes;
  CommonLang::HashMap<std::string, std::shared_ptr<MaterialRes>> allUsedMaterialRes;
  CommonLang::HashMap<std::string, std::shared_ptr<GameSpriteAtlasRes>> allUsedAtlasRes;
  CommonLang::HashMap<std::string, std::shared_ptr<CommonUseAtlasRes>> allCommonAtlasRes;
  CommonLang::HashMap<std::string, std::shared_ptr<TimelineRes>> allUsedTimelineRes;
  std::shared_ptr<Platform::Assets::SpriteFont> numSpriteAsset;
  std::map<std::string, CharIndexTable, std::less<>> allNumSpriteIndex;
  std::map<std::string, CharSpriteTable, std::less<>> allNumSprites;
  std::shared_ptr<Platform::Assets::SpriteFont> emojiSpriteAsset;
  std::map<std::string, NameIndexTable, std::less<>> allEmojiSpriteIndex;
  std::map<std::string, NameSpriteTable, std::less<>> allEmojiSprites;
  MaterialPtr mat_ImgMaskRound;
  MaterialPtr mat_ImgMaskRoundGray;
  MaterialPtr mat_ImgMask;
  MaterialPtr mat_ImgBlackMask;
  MaterialPtr mat_ColorGray;
  MaterialPtr mat_ImageBlur;
  MaterialPtr mat_OuterGlowMat;
  std::vector<MaterialPtr> instantiatedMaterials;
  std::map<std::string, MaterialPtr, std::less<>> pathMaterials;

  Resource::ResourceType resourceType = Resource::ResourceType::AssetsBundle;
  std::shared_ptr<AssetLoader> assetLoader;
};
