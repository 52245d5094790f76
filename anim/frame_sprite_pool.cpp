/*
 * Makes frame-animated objects by copying one template, and serves them from two caches keyed by
 * file name, one for sprites and one for frame tables. LoadFrameAnimation leads through FirstLoad
 * to the copy, then through LoadActorFrames to both caches. The frame count and random start
 * queries read only tables already cached, so they give 0 until LoadActorFrames has run for the
 * file, while GetSprite loads a missing atlas itself. All of them share one state object.
 */
#include "anim/frame_sprite_pool.h"

#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "anim/frame_sprite_animation.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

namespace {

using FrameSpriteArray = std::vector<std::shared_ptr<Platform::Assets::Sprite>>;

struct FrameSpritePoolState {
  std::unique_ptr<AssetLoader> assetLoader;
  Handle<SceneObject> modelObject;
  std::map<std::string, FrameSpriteArray> allUnitSprites;
  std::map<std::string, std::shared_ptr<const UnitFramesData>> allUnitFramesData;

  // Makes the loader on first use, and again after TEST_Reset has dropped it, so loading can go on
  // after a reset.
  AssetLoader& Loader() {
    if (assetLoader == nullptr) assetLoader = std::make_unique<AssetLoader>();
    return *assetLoader;
  }
};

FrameSpritePoolState& FrameSpritePool() {
  static FrameSpritePoolState state;
  return state;
}

std::string FrameSpriteAtlasPath(const std::string& fileName) {
  return std::string(FramesAnimationPool::kAtlasFolder) + fileName;
}

// The sprites of the file, loaded and kept when missing; null when the
// atlas cannot be loaded (tried again next time).
const FrameSpriteArray* FrameSpriteSpritesOf(const std::string& fileName) {
  FrameSpritePoolState& pool = FrameSpritePool();
  // An atlas that loaded without a usable sprite is cached as an empty array and found here; only
  // a failed load is repeated.
  if (const auto found = pool.allUnitSprites.find(fileName); found != pool.allUnitSprites.end()) return &found->second;
  std::optional<AssetLoader::SpriteArray> loaded = pool.Loader().LoadAtlasSprites(FrameSpriteAtlasPath(fileName));
  if (!loaded) return nullptr;
  // The atlas texture comes among its sprites; frame numbers count sprites.
  FrameSpriteArray sprites;
  // Null entries are left out and later sprites move down: {null, A, B} is kept as {A, B}, so
  // frame 0 is A.
  for (auto& sprite : *loaded)
    if (sprite != nullptr) sprites.push_back(std::move(sprite));
  // Inserting into a std::map moves no other entry, so the returned pointer holds until TEST_Reset
  // clears the map.
  return &pool.allUnitSprites.emplace(fileName, std::move(sprites)).first->second;
}

std::shared_ptr<const UnitFramesData> FrameSpriteReadFrames(const std::string& fileName) {
  const std::string path = FrameSpriteAtlasPath(fileName) + std::string(FramesAnimationPool::kFramesSuffix);
  // Both failure paths return this table, which has a file name but no acts. LoadActorFrames
  // caches it like a good one, so neither the load nor the log line is repeated.
  auto empty = std::make_shared<UnitFramesData>();
  empty->resName = fileName;
  const auto text = FrameSpritePool().Loader().LoadSync<Platform::Assets::TextAsset>(path);
  if (text == nullptr) {
    Fun::LogErr("FramesAnimationPool: no frame tables at " + path + "; the acts of " + fileName +
                " have no frames");
    return empty;
  }
  const std::string& bytes = text->Text();
  try {
    return std::make_shared<UnitFramesData>(UnitFramesData::Read(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), fileName, path));
  } catch (const FrameTableFormatException& e) {
    Fun::LogErr("FramesAnimationPool: " + std::string(e.what()) + "; the acts of " + fileName + " have no frames");
    return empty;
  }
}

// Looks up without loading. The cache entry owns the tables behind the raw pointer, so use it
// before TEST_Reset.
const UnitFramesData* FrameSpriteKnownFrames(const std::string& fileName) {
  const auto& all = FrameSpritePool().allUnitFramesData;
  const auto found = all.find(fileName);
  return found != all.end() ? found->second.get() : nullptr;
}

}  // namespace

void FramesAnimationPool::FirstLoad(const Handle<Transform>& parent) {
  FrameSpritePoolState& pool = FrameSpritePool();
  // While a template is held its first parent stays, whatever parent is passed later. A load that
  // gave an empty handle is tried again on the next call.
  if (pool.modelObject) return;
  pool.modelObject = pool.Loader().LoadGameObjectSync(kModelPath, parent);
}

void FramesAnimationPool::LoadFrameAnimation(const std::string& fileName, const Handle<Transform>& parent,
                                             const LoadCallback& callback) {
  FirstLoad(parent);
  SceneObject* model = FrameSpritePool().modelObject.Get();
  if (model == nullptr) {
    Fun::LogErr("FramesAnimationPool: no template " + std::string(kModelPath) + " for " + fileName);
    return;
  }
  const Handle<SceneObject> copy = model->GetRuntime().Instantiate(*model, parent.Get());
  const Handle<FrameAnimation> frameAnimation = copy ? copy->GetComponent<FrameAnimation>() : nullptr;
  if (!frameAnimation) {
    Fun::LogErr("FramesAnimationPool: template " + std::string(kModelPath) + " has no FrameAnimation");
    // The copy already sits under the parent by now, so it is destroyed instead of being left
    // there without a user.
    if (copy) copy->GetRuntime().Destroy(copy.Get());
    return;
  }
  // Set comes before the callback so that the callback receives a component that already has its
  // file name and tables.
  frameAnimation->Set(fileName, LoadActorFrames(fileName));
  if (callback) callback(frameAnimation);
}

std::shared_ptr<const UnitFramesData> FramesAnimationPool::LoadActorFrames(const std::string& fileName) {
  // Called only to fill the sprite cache; the result is ignored, so tables are returned even when
  // the atlas fails to load.
  FrameSpriteSpritesOf(fileName);
  auto& all = FrameSpritePool().allUnitFramesData;
  if (const auto found = all.find(fileName); found != all.end()) return found->second;
  return all.emplace(fileName, FrameSpriteReadFrames(fileName)).first->second;
}

std::shared_ptr<Platform::Assets::Sprite> FramesAnimationPool::GetSprite(const std::string& fileName, int32_t frame) {
  const FrameSpriteArray* sprites = FrameSpriteSpritesOf(fileName);
  // The number is checked against the loaded array: with 10 sprites, frames 12 and -1 both give
  // null.
  if (sprites == nullptr || frame < 0 || static_cast<size_t>(frame) >= sprites->size()) return nullptr;
  return (*sprites)[static_cast<size_t>(frame)];
}

int32_t FramesAnimationPool::GetActFrameCount(const std::string& fileName, const std::string& act) {
  const UnitFramesData* frames = FrameSpriteKnownFrames(fileName);
  return frames != nullptr ? frames->GetActFrameCount(act) : 0;
}

int32_t FramesAnimationPool::GetRandomStartFrameIndex(const std::string& fileName, const std::string& act) {
  // Integer division: 7 frames give a half of 3 and a start from 0 to 2, while 0 or 1 frame gives
  // 0 without a draw.
  const int32_t half = GetActFrameCount(fileName, act) / 2;
  return half > 0 ? Fun::RandomRange(0, half) : 0;
}

void FramesAnimationPool::TEST_Reset() {
  FrameSpritePoolState& pool = FrameSpritePool();
  // Tests the member directly, because Loader() would create a loader just to destroy it.
  if (pool.assetLoader != nullptr) pool.assetLoader->Destroy();
  pool.assetLoader = nullptr;
  pool.modelObject = nullptr;
  pool.allUnitSprites.clear();
  // Tables already handed out live on through their shared pointers; only the cache's references
  // go.
  pool.allUnitFramesData.clear();
}
