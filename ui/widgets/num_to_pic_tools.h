#pragma once

// NumToPicTools: shows a short text, usually a number, as a row of sprites
// centred on a parent, `numStrWeight` apart, one sprite renderer per
// character. Renderers are copies of `numPrefab`, made on demand and never
// destroyed: those not needed are disabled for reuse.
//
// NumToPicTools::Show takes the sprite "StageNum_<c>" of the map atlas
// "MapObject_Atlas" through MapSpriteLookup, which the map layer installs;
// unset, a character's sprite is that name itself.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class NumToPicTools : public Platform::Engine::Behaviour {
 public:
  using RendererList = std::vector<Platform::Engine::Handle<Platform::Engine::SpriteRenderer>>;
  // (atlas, sprite name) -> the sprite's name; none when the atlas lacks it.
  using SpriteLookup = std::function<std::optional<std::string>(const std::string&, const std::string&)>;
  static SpriteLookup MapSpriteLookup;

  Platform::Engine::Handle<Platform::Engine::SceneObject> numPrefab;
  Platform::Engine::Handle<Platform::Engine::Transform> numParent;
  RendererList showNums;
  float numStrWeight = 20;
  int32_t numLength = 0;

  void ShowName(const std::string& name);
  // Sprites of the shared usage component's number set "White"; a missing
  // set is logged and shows nothing.
  void ShowSpriteNum(RendererList& showRenders, const std::string& showStr,
                     Platform::Engine::Transform* parent);
  void Show(RendererList& showRender, const std::string& showNum, Platform::Engine::Transform* parent);
  void RenderEnable(bool enable);

 private:
  // Lays out `sprites` (names; empty for none) on the list's first renderers.
  void ShowRow(RendererList& renders, const std::vector<std::string>& sprites,
               Platform::Engine::Transform* parent);
};
