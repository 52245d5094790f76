#pragma once

// The looping selection effects of a tab (Item_Toggle, ToggleExpandComp):
// which effect, where it goes, and how it is played — through the shared
// effect pool, as a looping particle effect under the tab's
// "SelectEffect" child, its renderers' order set through the effect's
// ParticelsOrderSet when it has one.
//
// Threading: main thread only.

#include <cstdint>
#include <string_view>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class ParticelsOrderSet;

namespace Platform::Engine {
class Transform;
}

namespace TabSelectEffects {

inline constexpr std::string_view kOnColor = "#FFB240";
inline constexpr std::string_view kOffColor = "#FFFFFF";
inline constexpr float kChildTabScale = 1.92f;

struct Effect {
  const char* name;
  const char* path;
};
inline constexpr Effect kSelect{"Sys_BtnSelect_Effect", "Prefabs/Effect/Sys_BtnSelect_Effect"};
inline constexpr Effect kIcon{"Icon_Effect", "Prefabs/Effect/Icon_Effect"};
inline constexpr Effect kChildTab{"DailyOffer", "Prefabs/Effect/DailyOffer"};
inline constexpr Platform::Engine::Vector3 kIconPosition{0, -10, 0};

// Plays `effect` looping under `parent`; empty without a pool or parent,
// or when it cannot be loaded.
EffectCompHandle Play(const Effect& effect, const Platform::Engine::Handle<Platform::Engine::Transform>& parent);
// Plays `effect` at `scale`, with its order component (kept in `orderSet`,
// empty when it has none) at `order` and, when given, at `position`.
EffectCompHandle PlayOrdered(const Effect& effect, const Platform::Engine::Handle<Platform::Engine::Transform>& parent,
                             int32_t order, Platform::Engine::Handle<ParticelsOrderSet>& orderSet,
                             const Platform::Engine::Vector3* position = nullptr);
// True while the effect's component exists and is not destroyed.
bool Alive(const EffectCompHandle& effect);
// Scales a live effect's object on all axes.
void Scale(const EffectCompHandle& effect, float scale);

// The descendant at `path` ("a/b/c", by first matching child at each
// step); empty when any part is missing.
Platform::Engine::Handle<Platform::Engine::Transform> FindPath(const Platform::Engine::Transform& root,
                                                               std::string_view path);

}  // namespace TabSelectEffects
