#pragma once

// What the two frame-sprite components share: the atlas loader they own,
// the clock that decides when the next frame is due, and their common
// base, which holds the editor values, the frames and the atlas switch.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/ports/ui_base.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

class AssetLoader;
namespace Platform::Assets {
class Sprite;
}

namespace FrameFlip {

using SpriteList = std::vector<std::shared_ptr<Platform::Assets::Sprite>>;

// A component's own loader, made on the first load.
class AtlasLoader {
 public:
  AtlasLoader();
  ~AtlasLoader();
  AtlasLoader(const AtlasLoader&) = delete;
  AtlasLoader& operator=(const AtlasLoader&) = delete;

  // Returns the sprites of the atlas at `path` (AssetLoader::LoadAtlasSprites),
  // null ones left out, in the atlas's order; empty when it cannot be
  // loaded.
  SpriteList LoadSprites(std::string_view path);
  // Gives back everything loaded so far (AssetLoader::Destroy) and drops
  // the loader.
  void Release();

 private:
  std::unique_ptr<AssetLoader> mLoader;
};

// The length of a frame at `framerate` frames a second: +infinity for 0,
// negative for a negative rate.
float FrameTime(int32_t framerate) noexcept;

// Gathers `deltaTime` into `curRate` and returns true iff a frame is due
// now; then the frame's time `frameTime` is taken off again (all of it
// for a frame time of 0 or less). The gathered time starts again from 0
// when it would pass max(1 s, 2 frame times): so a frame of a second or
// more is still reached, and rates of 2 or more behave as with a 1 s cap.
bool FrameDue(float& curRate, float deltaTime, float frameTime) noexcept;

// Reads the params every frame animation takes into its fields.
void ReadFrameParams(const nlohmann::json& params, int32_t& framerate, bool& isLoop, bool& isSetSnap,
                     std::string& atlasName);

// The base of a frame animation drawing on a `Target` (a UI image or a
// sprite renderer) of its own object. Its creation step takes the place
// of the panel base's: the loader comes with the first load, and the
// destruction step gives back every atlas loaded.
template <class Target>
class Animation : public UIBase, public Platform::Engine::IDescribedComponent {
 public:
  int32_t Framerate = 20;
  bool isLoop = true;
  bool isSetSnap = false;
  std::string atlasName;

  SpriteList sprites;
  int32_t curIndex = 0;  // the next frame to show
  float curRate = 0;     // seconds gathered towards it
  Platform::Engine::Handle<Target> mImage;
  std::string curAtlasName;

  // Loads the frames of the atlas at `path` unless they are the ones
  // loaded; the frame index and gathered time stay, so a new atlas goes
  // on from the same index.
  void LoadAtlasSprites(std::string_view path) {
    if (path == curAtlasName) return;
    curAtlasName.assign(path);
    sprites = LoadSprites(path);
  }
  // Ignored for an empty path.
  void ChangeAtlas(std::string_view path) {
    if (!path.empty()) LoadAtlasSprites(path);
  }
  // The non-null sprites of the atlas at `path`; empty when it cannot be
  // loaded.
  SpriteList LoadSprites(std::string_view path) { return mLoader.LoadSprites(path); }

  // Params "Framerate", "isLoop", "isSetSnap", "atlasName", taken as the
  // creation step takes them.
  void ApplyParams(const nlohmann::json& params) override {
    ReadFrameParams(params, Framerate, isLoop, isSetSnap, atlasName);
    OnSettingsRead();
  }

 protected:
  void OnCreate() override {
    mImage = GetSceneObject().template GetComponent<Target>();
    OnSettingsRead();
  }
  void OnRemoved() override {
    mLoader.Release();
    UIBase::OnRemoved();
  }
  void CloneInto(Platform::Engine::Component& copy) const override {
    auto& other = static_cast<Animation&>(copy);
    other.Framerate = Framerate;
    other.isLoop = isLoop;
    other.isSetSnap = isSetSnap;
    other.atlasName = atlasName;
  }
  // Reads the editor values as the creation step does.
  virtual void OnSettingsRead() { LoadAtlasSprites(atlasName); }

  // True iff a pass that does not loop has shown its last frame (on a
  // target, with frames).
  bool PassOver() const {
    return mImage.Get() != nullptr && !sprites.empty() && !isLoop &&
           curIndex >= static_cast<int32_t>(sprites.size());
  }
  // Returns the index of the frame to show now and moves on past it; -1
  // when there is no target or frame, the pass is over, or no frame is
  // due after a frame time of `frameTime`.
  int32_t NextDueFrame(float frameTime) {
    if (mImage.Get() == nullptr || sprites.empty() || PassOver()) return -1;
    curIndex %= static_cast<int32_t>(sprites.size());
    if (!FrameDue(curRate, GetSceneObject().GetRuntime().DeltaTime(), frameTime)) return -1;
    return curIndex++;
  }

 private:
  AtlasLoader mLoader;
};

}  // namespace FrameFlip
