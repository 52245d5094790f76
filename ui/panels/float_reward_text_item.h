#pragma once

// Item_FloatRewardText: one reward line: title, name (quality-coloured for
// items), amount, icon, the line's item script, and a rise then a fade.
// Its creation step (the start point and rise from the constant table)
// replaces UIBase's, and its destruction step (killing its tween) runs
// instead of UIBase's.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "account/reward_data.h"
#include "base/lang/object.h"
#include "frame/ports/ui_base.h"
#include "ui/panels/float_parts_internal.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

class LangText;
class LuaScript;

namespace Platform::Engine {
class CanvasGroup;
class ComponentRegistry;
class Transform;
}  // namespace Platform::Engine

class Item_FloatRewardText : public UIBase, public Platform::Engine::IDescribedComponent {
 public:
  static constexpr int32_t kDefaultTitle = 950110141;

  // Editor fields, bound as paths: "iconTrans", "itemNname", "numValue",
  // "title", "itemLua"; the canvas group is the object's own.
  Platform::Engine::Handle<Platform::Engine::Transform> iconTrans;
  Platform::Engine::Handle<LangText> itemNname;
  Platform::Engine::Handle<LangText> numValue;
  Platform::Engine::Handle<LangText> title;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup;
  Platform::Engine::Handle<LuaScript> itemLua;
  Platform::Engine::TweenHandle tween;
  Platform::Engine::Vector3 normalPos{0, 0, 0};
  float upY = 0;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Fills the line and starts its motion; without a reward hides it.
  void Reset(const CommonLang::Ref<RewardData>& reward, const std::string& Type, int32_t titleLanguageID);

  void ApplyParams(const nlohmann::json& params) override;
  void OnRemoved() override;

 protected:
  void OnCreate() override;
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  void BindParts();
  FloatParts::PartPaths mPartPaths;
};
