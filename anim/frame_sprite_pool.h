#pragma once

// FramesAnimationPool: makes FrameAnimation components from one object
// template and keeps, per file, the atlas sprites and the frame tables.
//
// A file F has its sprites in the atlas "UIAtlas/ActorFrameRes/F" and its
// frame tables (frame_sprite_data.h) in the text asset beside it,
// "UIAtlas/ActorFrameRes/F_Frames". Tables that are missing or refused are
// logged once and kept empty, so every act of F has no frames and shows
// frame 0.
//
// Everything loaded stays until TEST_Reset; nothing is counted per user.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "anim/frame_sprite_data.h"
#include "platform/engine/engine_object.h"

class FrameAnimation;
namespace Platform::Assets {
class Sprite;
}
namespace Platform::Engine {
class Transform;
}

class FramesAnimationPool {
 public:
  static constexpr std::string_view kModelPath = "Prefabs/Unit/Frames/FrameAnimation";
  static constexpr std::string_view kAtlasFolder = "UIAtlas/ActorFrameRes/";
  // Put after the file name for the path of its frame tables.
  static constexpr std::string_view kFramesSuffix = "_Frames";

  using LoadCallback = std::function<void(Platform::Engine::Handle<FrameAnimation>)>;

  FramesAnimationPool() = delete;

  // Loads the template under `parent` unless one is held.
  static void FirstLoad(const Platform::Engine::Handle<Platform::Engine::Transform>& parent);
  // Makes a copy of the template under `parent`, gives its FrameAnimation
  // the file name and the file's tables and calls `callback` with it before
  // returning. Without a template or its component: logged, no callback.
  static void LoadFrameAnimation(const std::string& fileName,
                                 const Platform::Engine::Handle<Platform::Engine::Transform>& parent,
                                 const LoadCallback& callback);
  // Loads the file's sprites unless they are held; returns its tables.
  static std::shared_ptr<const UnitFramesData> LoadActorFrames(const std::string& fileName);
  // The sprite at index `frame` of the file's sprite array (loaded first
  // when missing); null off the array.
  static std::shared_ptr<Platform::Assets::Sprite> GetSprite(const std::string& fileName, int32_t frame);
  // The length of the act's frame list; 0 for an unknown file or act.
  static int32_t GetActFrameCount(const std::string& fileName, const std::string& act);
  // A position drawn uniformly from [0, frame count / 2); 0 when that is
  // empty or the file unknown.
  static int32_t GetRandomStartFrameIndex(const std::string& fileName, const std::string& act);

  // Gives back everything loaded and forgets the template.
  static void TEST_Reset();
};
