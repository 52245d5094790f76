/*
 * Loads an atlas's sprites as a gapless frame list and decides, from the time gathered between
 * calls, when an animation moves on to its next frame.
 */
#include "ui/animation/frame_flip_internal.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/assets/asset.h"
#include "platform/engine/described_params.h"
#include "resources/asset_loader.h"

namespace FrameFlip {

AtlasLoader::AtlasLoader() = default;

AtlasLoader::~AtlasLoader() { Release(); }

SpriteList AtlasLoader::LoadSprites(std::string_view path) {
  if (mLoader == nullptr) mLoader = std::make_unique<AssetLoader>();
  SpriteList frames;
  if (std::optional<SpriteList> sprites = mLoader->LoadAtlasSprites(path)) {
    // Dropping null sprites closes the gaps, so a frame's index can be lower than its place in the
    // atlas.
    for (std::shared_ptr<Platform::Assets::Sprite>& sprite : *sprites)
      if (sprite != nullptr) frames.push_back(std::move(sprite));
  }
  return frames;
}

// Can be called repeatedly; a later LoadSprites makes a new loader.
void AtlasLoader::Release() {
  if (mLoader == nullptr) return;
  mLoader->Destroy();
  mLoader.reset();
}

float FrameTime(int32_t framerate) noexcept {
  // No gathered time exceeds infinity, so at rate 0 FrameDue never reports a frame.
  if (framerate == 0) return std::numeric_limits<float>::infinity();
  return 1.0f / static_cast<float>(framerate);
}

bool FrameDue(float& curRate, float deltaTime, float frameTime) noexcept {
  // A plain 1 s cap would reset a 1 fps clock just before it fires.
  const float cap = std::max(1.0f, 2.0f * frameTime);
  if (curRate + deltaTime > cap)
    curRate = 0;
  else
    curRate += deltaTime;
  // At most one frame is due per call, and the surplus is kept: with a frame time of 0.05, 0.04
  // gathered plus 0.03 gives 0.07, so a frame is due and 0.02 stays.
  if (!(curRate > frameTime)) return false;
  curRate = frameTime > 0 ? curRate - frameTime : 0;
  return true;
}

void ReadFrameParams(const nlohmann::json& params, int32_t& framerate, bool& isLoop, bool& isSetSnap,
                     std::string& atlasName) {
  Platform::Engine::RequireKnownParams(params, {"Framerate", "isLoop", "isSetSnap", "atlasName"});
  Platform::Engine::ReadParam(params, "Framerate", framerate);
  Platform::Engine::ReadParam(params, "isLoop", isLoop);
  Platform::Engine::ReadParam(params, "isSetSnap", isSetSnap);
  Platform::Engine::ReadParam(params, "atlasName", atlasName);
}

}  // namespace FrameFlip
