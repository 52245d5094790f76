#pragma once

// FrameAnimation: the component that draws a unit as one sprite of its
// file's atlas at a time. It holds a looping base act, an act played over
// it and a one-shot change act (a turn) over both, and shows one frame of
// them per UpdateAnimation; the caller decides how often that runs.
// Frame counts and sprites come from FramesAnimationPool by the file name.
//
// The sprite renderer is the one on the component's own object.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "anim/frame_sprite_data.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
class SpriteRenderer;
}  // namespace Platform::Engine

class FrameAnimation : public Platform::Engine::Behaviour {
 public:
  using ActPtr = std::shared_ptr<FramePlayAct>;
  using FramesPtr = std::shared_ptr<const UnitFramesData>;

  // The object's layer, the renderer's sorting layer, sorting order 0.
  void Init(int32_t layer, const std::string& sortingLayerName);
  void Set(const std::string& fileName, FramesPtr framesData);
  // Set, then restarts the act in force (current, else change, else base)
  // at position 0 with its frame count in `framesData`.
  void Change(const std::string& fileName, FramesPtr framesData);

  // A new looping base act; `startIndex` -1 starts at a random position in
  // the first half of the act, any other value at 0.
  void SetNormalPlayAct(const std::string& actName, int32_t startIndex, ActorAnimation::ActKeyFrame actKeyFrame);
  // Plays `act` over the base act. The base act's name drops the current
  // act instead; the current act's name hands it `act`'s callbacks and
  // loop flag without a restart; anything else replaces the current act
  // and sends the base act back to its first frame.
  void PlayAct(ActPtr act);
  // Plays `act` once over everything else; it is dropped after its last
  // frame.
  void SetChangePlayAct(ActPtr act);
  // Drops the current act, so the base act shows.
  void StopPlayAct();
  // Shows the next frame.
  void UpdateAnimation();

  void SetSortingOrder(int32_t order);
  int32_t SortingOrder() const;
  void SetSortingLayer(const std::string& name);
  const std::string& ResName() const noexcept { return resName; }
  // The change act's name, else the current act's, else the base act's;
  // empty without any.
  std::string CurrentPlayActName() const;
  // Clears the file name and the three acts and shows frame 0 again; the
  // frame tables stay.
  void Recover();

  // The renderer drawn on; empty when the object has none.
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> GetSpriteRenderer() const;

  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> spriteRenderer;
  std::string resName;
  ActPtr normalPlayAct;
  ActPtr currentPlayAct;
  ActPtr changePlayAct;
  FramesPtr unitFramesData;
  int32_t playFrame = 0;

 protected:
  void Awake() override;

 private:
  const UnitFramesData& Frames() const;
};

// Registers FrameAnimation ("FrameAnimation", "Game.FrameAnimation").
void RegisterAnimFrameSpriteComponents(Platform::Engine::ComponentRegistry& registry);
