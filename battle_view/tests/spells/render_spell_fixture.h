#pragma once

// A world for the render spell tests: an engine runtime with the battle
// view and render spell types, the host's shown root and Back object, a
// formation view (whose depth rule a test may replace, standing in for the
// map view's) with its unit node and effect object, and a zone mirror whose
// spells enter with the templates a test builds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "battle_flow/battle_main.h"
#include "battle_flow/game_module_battle.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/client_battle_effect_pool.h"
#include "battle_view/effect_pool_components.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/spell_effect_animation.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/scene_description.h"
#include "resources/game_used_res_comp.h"
#include "battle_rules/rules/halvo_spell_prop.h"
#include "battle_view/base_render_spell.h"
#include "battle_view/map_render_spell.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/normal_render_spell.h"
#include "battle_view/render_spell_components.h"
#include "battle_view/signal_slot.h"
#include "battle_view/spell_de.h"
#include "battle_view/tests/view/view_types.h"
#include "battle_view/tests/wrapper_fixture.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/resource_manager.h"
#include "zone/data/launch_spell.h"
#include "zone/messages/zone_events.h"
#include "zone_client/spell/zone_spell.h"

namespace RenderSpellTesting {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using Motion = CommonAI::Zone::SpellTemplate::MotionType;
using Layer = CommonAI::Zone::LaunchEffectLayer;

constexpr float kFrame = 1.0f / 64;
constexpr float kPi = 3.14159265f;
constexpr float kDeg = 57.29578f;

// The animator effect every test spell with a file shows: one state of
// one second.
inline constexpr const char* kEffect = "F_anim";

// A formation view whose depth rule a test may set, and which knows the
// one render unit a test gives it.
class SpellTestView : public NormalBattleObject {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry) {
    registry.Register<SpellTestView, NormalBattleObject>("SpellTestView", "Tests.SpellTestView");
  }
  float GetZ(float posX, float posY) const override { return depth ? depth(posX, posY) : posY; }
  BaseRenderUnit* GetRenderUnit(uint32_t unitId) const override {
    return unitId == knownUnitId ? knownUnit : nullptr;
  }
  std::function<float(float, float)> depth;
  uint32_t knownUnitId = 0;
  BaseRenderUnit* knownUnit = nullptr;
};

class RenderSpellWorld : public BattleViewTesting::WrapperTest {
 protected:
  void SetUp() override {
    WrapperTest::SetUp();
    ResourceManager::TEST_Reset();
    auto& registry = runtime.Registry();
    RegisterViewTestTypes(registry);
    if (registry.Of<Platform::Engine::LineRenderer>() == nullptr)
      Platform::Engine::RegisterEffectRenderComponents(registry);
    registry.RegisterOnce<GameUsedResComp>();
    RegisterEffectPoolComponents(registry);
    RegisterRenderSpellComponents(registry);
    SpellTestView::RegisterType(registry);
    runtime.CreateObject("GameUsedRes")->AddComponent<GameUsedResComp>();
    const nlohmann::json effect = {
        {"name", kEffect},
        {"components", nlohmann::json::array({{{"type", "SpriteRenderer"}},
                                               {{"type", "Animator"},
                                                {"params",
                                                 {{"states", nlohmann::json::array({{{"name", std::string(kEffect) + "_Anim"},
                                                                                     {"length", 1}}})}}}}})}};
    ResourceManager::SetCodeTemplate(BaseBattleEffectRes::PrefabUrl(kEffect),
                                     std::make_shared<const Platform::Engine::ObjectDescription>(
                                         Platform::Engine::ParseObjectTemplate(effect.dump())));
    GameModuleBattle::GetSpellEffectTypeFunc = [](const Str&) { return 0; };  // the animator kind
    ClientBattleEffectPool::CreateOn(*runtime.CreateObject("EffectPool"), BattleMain::assetLoader());
    back = runtime.CreateObject("BattleBack");
    BattleMain::Back = back;
    const Handle<SceneObject> viewObject = runtime.CreateObject("View");
    runtime.CreateObject("Units", &viewObject->GetTransform());
    view = viewObject->AddComponent<SpellTestView>().Get();
  }

  void TearDown() override {
    NormalRenderSpell::ResetForTests();
    GameModuleBattle::GetSpellEffectTypeFunc = nullptr;
    ResourceManager::SetCodeTemplate(BaseBattleEffectRes::PrefabUrl(kEffect), nullptr);
    ClientBattleEffectPool::ResetForTests();
    GameUsedResComp::ResetForTests();
    BattleMain::Back = nullptr;
    BattleMain::PreloadViews = nullptr;
    NormalBattleObject::ResetForTests();
    ResourceManager::TEST_Reset();
    WrapperTest::TearDown();
  }

  // A render unit the view knows as unit `id`, in its feature time iff
  // `inFeature`.
  BaseRenderUnit* KnownUnit(uint32_t id, bool inFeature) {
    AddUnit(id);
    auto unit = runtime.CreateObject("Unit")->AddComponent<NormalRenderUnit>();
    unit->IsFeatureTime = inFeature;
    view->knownUnitId = id;
    view->knownUnit = unit.Get();
    return unit.Get();
  }

  // A template of `kind` with the height and width offsets of its spell
  // properties.
  static Ref<CommonAI::Zone::SpellTemplate> Template(Motion kind, float heightOffset = 0, float widthOffset = 0,
                                                     int32_t id = 77) {
    auto t = Spell(kind, id);
    auto prop = New<HalvoCommon::HalvoSpellProp>();
    prop->HeightOffset = heightOffset;
    prop->WidthOffset = widthOffset;
    t->Properties = prop;
    return t;
  }

  // A spell of template `t` entering at (x, y) with `direction`, launched
  // at `height`.
  Ref<CommonAIClient::ZoneSpell> Enter(uint32_t id, const Ref<CommonAI::Zone::SpellTemplate>& t, float x, float y,
                                       float height, float direction, uint32_t launcher = 0) {
    if (root->Templates().getSpell(t->ID) == nullptr) root->Templates().addSpell(t);
    auto e = BattleViewTesting::SpellEnterEvent(id, *t, x, y, height, launcher);
    e->direction = direction;
    layer->ProcessMessage(e);
    return CommonLang::RefIfHeld(layer->GetObject<CommonAIClient::ZoneSpell>(id));
  }

  // The render spell that owns `de`.
  static BaseRenderSpell* SpellOf(const Ref<SpellDE>& de, Platform::Engine::Transform& under) {
    for (int32_t i = 0; i < under.ChildCount(); ++i) {
      auto spell = under.GetChild(i)->GetSceneObject().GetComponent<BaseRenderSpell>();
      if (spell && spell->SpellDE() == de) return spell.Get();
    }
    return nullptr;
  }

  NormalRenderSpell* ShowNormal(CommonAIClient::ZoneSpell& zoneSpell) {
    const Ref<SpellDE> de = NormalRenderSpell::Show(zoneSpell, view->TransUnits, view);
    return de != nullptr ? static_cast<NormalRenderSpell*>(SpellOf(de, *view->TransUnits)) : nullptr;
  }

  MapRenderSpell* ShowMap(CommonAIClient::ZoneSpell& zoneSpell) {
    const Ref<SpellDE> de = MapRenderSpell::Show(zoneSpell, view->TransUnits, view);
    return de != nullptr ? static_cast<MapRenderSpell*>(SpellOf(de, *view->TransUnits)) : nullptr;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
  }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> back;
  SpellTestView* view = nullptr;
};

}  // namespace RenderSpellTesting
