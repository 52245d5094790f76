#pragma once

// The unit views' test world: the map object's world (20 x 20 map, its
// controller, the map object shown) with the unit view components
// registered, a recording animation (either kind) whose acts go into a
// journal, a recording effect component for bound effects, and logic
// units on the map object's base map.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "anim/effects/map_effect_object.h"
#include "anim/unit_animation_interface.h"
#include "map/base_map_unit.h"
#include "map/unit_location_comp.h"
#include "map_view/base_unit_obj.h"
#include "map_view/tests/obj_fixture.h"
#include "map_view/unit_obj_pos_comp.h"
#include "platform/engine/render/renderer.h"

namespace UnitTesting {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using ForceEnum = MapBasicData::ForceEnum;

// An animation that records what it is asked: "idle", "run", "turn
// <name>", "act <name> loop|once", "scale <t>". A turn's finish waits for
// FinishTurn.
class UnitFakeAnimation final : public ActorAnimation {
 public:
  UnitFakeAnimation(ActorAnimationResType type, std::vector<std::string>& journal,
                    Handle<Platform::Engine::Renderer> renderer)
      : mType(type), mJournal(journal), mRenderer(std::move(renderer)) {}

  ActorAnimationResType ResType() const override { return mType; }
  std::string CurrentPlayActName() const override { return mCurrent; }
  Handle<SceneObject> GameObject() const override { return {}; }
  void PlayIdle(ActFinished, ActKeyFrame keyFrame) override {
    Note("idle", "Idle");
    lastKeyFrame = std::move(keyFrame);
  }
  void PlayRun(ActFinished, ActKeyFrame keyFrame) override {
    Note("run", "Move");
    lastKeyFrame = std::move(keyFrame);
  }
  void PlayTurn(const std::string& actName, ActFinished finished) override {
    Note("turn " + actName, actName);
    turnFinished = std::move(finished);
  }
  void PlaySignalAct(const std::string& actName, bool isLoop, ActFinished, ActKeyFrame) override {
    Note("act " + actName + (isLoop ? " loop" : " once"), actName);
  }
  void PlaySignalActOnce(const std::string& actName, ActFinished f, ActKeyFrame k) override {
    PlaySignalAct(actName, false, std::move(f), std::move(k));
  }
  void SetTimeScale(float timeScale) override { lastTimeScale = timeScale; }
  void SetOrderIndex(int32_t) override {}
  void SetOrderLayer(const std::string&) override {}
  int32_t SortingOrder() const override { return mRenderer ? mRenderer->GetSortingOrder() : 0; }
  Handle<Platform::Engine::Renderer> GetRenderer() const override { return mRenderer; }
  bool RenderEnabled() const override { return render; }
  void SetRenderEnabled(bool enabled) override { render = enabled; }

  // Ends the turn act under way.
  void FinishTurn() {
    mCurrent.clear();
    if (auto done = std::move(turnFinished)) done();
  }

  bool render = true;
  float lastTimeScale = 0;
  ActKeyFrame lastKeyFrame;
  ActFinished turnFinished;

 private:
  void Note(std::string line, std::string act) {
    mJournal.push_back(std::move(line));
    mCurrent = std::move(act);
  }
  ActorAnimationResType mType;
  std::vector<std::string>& mJournal;
  Handle<Platform::Engine::Renderer> mRenderer;
  std::string mCurrent;
};

// An effect component that records its sorting order and render switch.
class UnitFakeEffectComp final : public IClientEffectComp {
 public:
  bool IsDestroy() const override { return destroyed; }
  bool IsPlaying() const override { return true; }
  std::shared_ptr<AClientEffectRes> Res() const override { return nullptr; }
  void SetRes(std::shared_ptr<AClientEffectRes>) override {}
  void OnInit() override {}
  void SetSortingOrder(const std::string& layer, int32_t value) override {
    sortingLayer = layer;
    order = value;
  }
  void SetLifePlayCount(int32_t) override {}
  void SetLifeTime(float) override {}
  bool Play(bool) override { return true; }
  void Stop() override {}
  void OnUpdate() override {}
  void StopAndClear() override {}
  void Destroy() override {}
  bool EnableRender(bool enable) override {
    rendered = enable;
    return true;
  }
  void ResetEffectComp() override {}
  EffectCompHandle Copy(Platform::Engine::Transform*) override { return {}; }
  void SetTimeScale(float) override {}

  std::string sortingLayer;
  int32_t order = -1;
  bool rendered = true;
  bool destroyed = false;

 protected:
  void MarkEngineDestroyed() override { destroyed = true; }
};

class UnitLogicUnit final : public BaseMapUnit {
 public:
  using BaseMapUnit::BaseMapUnit;
};

class UnitViewTest : public ObjTesting::ObjMapObjectTest {
 protected:
  void SetUp() override {
    ObjMapObjectTest::SetUp();
    auto& registry = world.Runtime().Registry();
    RegisterMapUnitViewComponents(registry);
    RegisterMapUnitViewComponents(registry);  // again: kept as it is
    if (registry.Find("UnitFakeEffectComp") == nullptr)
      registry.Register<UnitFakeEffectComp, Platform::Engine::Behaviour>("UnitFakeEffectComp", "Test.UnitFakeEffectComp");
    mapObject->Show([] {});
    world.Step();
  }
  // Views go before the logic units they show.
  void TearDown() override {
    for (const Handle<SceneObject>& object : viewObjects)
      if (object.Get() != nullptr) world.Runtime().DestroyImmediate(object.Get());
    ObjMapObjectTest::TearDown();
  }
  Handle<SceneObject> MakeViewObject() {
    viewObjects.push_back(world.Runtime().CreateObject("Unit", &MapMain::Root->GetTransform()));
    return viewObjects.back();
  }

  // A logic unit on `cell` facing `force`.
  std::shared_ptr<UnitLogicUnit> MakeUnit(int64_t id, int32_t cell, ForceEnum force = ForceEnum::ForceNone) {
    auto unit = BaseMapUnit::Create<UnitLogicUnit>(id, ctrl.map);
    unit->Location()->SetLocationPos(cell);
    unit->SetForce(force);
    units.push_back(unit);
    return unit;
  }

  // A view of `unit` (none: by id 5 on `cell`) drawn by a recording
  // animation of `type`.
  BaseUnitObj& MakeView(const std::shared_ptr<UnitLogicUnit>& unit,
                        ActorAnimationResType type = ActorAnimationResType::Skelan, int32_t cell = 0) {
    auto object = MakeViewObject();
    auto body = world.Runtime().CreateObject("Body", &object->GetTransform());
    auto renderer = body->AddComponent<Platform::Engine::SpriteRenderer>();
    animation = std::make_shared<UnitFakeAnimation>(type, acts, renderer);
    BaseUnitObj& view = *object->AddComponent<BaseUnitObj>();
    if (unit != nullptr) {
      view.SetMapUnit(mapObject, animation, unit.get());
    } else {
      view.SetMapUnit(mapObject, animation, 5, cell);
    }
    return view;
  }

  // A map effect carried by a recording effect component.
  MapEffectObject& MakeEffect(float scale = 1) {
    auto object = world.Runtime().CreateObject("Fx", &MapMain::Root->GetTransform());
    auto comp = object->AddComponent<UnitFakeEffectComp>();
    MapEffectObject& fx = *object->AddComponent<MapEffectObject>();
    fx.effectComp = comp;
    fx.mapEffect = std::make_shared<LaunchMapEffect>();
    fx.mapEffect->EffectParam->Scale = scale;
    return fx;
  }
  static UnitFakeEffectComp& CompOf(MapEffectObject& fx) {
    return *static_cast<UnitFakeEffectComp*>(fx.effectComp.Get());
  }

  std::vector<std::string> TakeActs() {
    std::vector<std::string> taken;
    taken.swap(acts);
    return taken;
  }

  std::vector<std::string> acts;
  std::shared_ptr<UnitFakeAnimation> animation;
  std::vector<std::shared_ptr<UnitLogicUnit>> units;
  std::vector<Handle<SceneObject>> viewObjects;
};

}  // namespace UnitTesting
