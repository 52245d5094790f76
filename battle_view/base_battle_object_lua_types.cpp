/*
 * Describes the battle view and its render units to Lua: two binder functions list what scripts
 * may read, write and call, and the registering function at the end hands them to the registry
 * together with the listener hook types. Most script calls pass straight through a small lambda to
 * the C++ object. Listeners need more care, because they can hold functions that belong to one
 * script state. Setting one from here, by property or by RegistUnitHpChangedListener, first
 * records the view in a shared list. When the script environment is replaced, a callback walks
 * that list and drops the hooks of the views still alive.
 */
#include "battle_view/base_battle_object_lua_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle_flow/battle_flow_lua_types.h"
#include "battle_flow/battle_play.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/battle_audio_comp.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/fly_words.h"
#include "frame/lua_env_manager.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Handle;
using Platform::Lua::ClassBinder;
using V = BaseBattleObject;

// Views whose listeners a script set: the only ones holding script
// functions when the script state is replaced.
std::vector<Handle<BaseBattleObject>>& BvhTouchedViews() {
  // A function-local static is built on first use, so it does not depend on the initialization
  // order of other source files. It stores handles, not plain pointers, because a view may be
  // destroyed while it is still listed; the users of the list test for that.
  static std::vector<Handle<BaseBattleObject>> views;
  return views;
}

// Records a view at most once. Code that stores a script function in one of the listeners must
// call this, otherwise BvhForgetScriptHooks does not find the view and the function stays behind
// when its script state is replaced.
void BvhTouch(BaseBattleObject& view) {
  auto& views = BvhTouchedViews();
  // Entries of destroyed views are dropped on each call, so the list does not keep growing as
  // battles come and go.
  std::erase_if(views, [](const Handle<BaseBattleObject>& handle) { return !handle; });
  // Setting all four listeners on one view comes through here four times and still leaves a single
  // entry.
  for (const auto& handle : views)
    if (handle.Get() == &view) return;
  // HandleOf turns the reference into a handle that can later report that the view is gone; the
  // list does not rely on the view outliving it.
  views.push_back(Platform::Engine::HandleOf(&view));
}

// Calls fn with the script name and member pointer of each listener. Binding and forgetting both
// go through this one list, so a listener added here gets its property and its cleanup together,
// while one bound separately would miss the cleanup. The listener types differ, which is why fn
// has to be a generic callable.
template <class Fn>
void BvhEachListener(Fn&& fn) {
  // These strings are the property names scripts use, including the lower-case first letter of
  // unitHpChangedListener, so changing one breaks scripts that assign it.
  fn("UnitLaunchSkillListener", &V::UnitLaunchSkillListener);
  fn("UnitDeadListener", &V::UnitDeadListener);
  fn("unitHpChangedListener", &V::unitHpChangedListener);
  // This member is declared in IBattleView; its pointer still applies to a BaseBattleObject, since
  // a pointer to a base member converts for a derived object.
  fn("OnOuterBattle", &IBattleView::OnOuterBattle);
}

// Takes no arguments, as it is installed as a plain callback in RegisterBattleViewHostLuaTypes and
// runs for all recorded views at once.
void BvhForgetScriptHooks() {
  // Get yields null for a view destroyed since it was recorded, and such an entry is skipped. For
  // a live view all four listeners are visited, even if a script set only one of them.
  for (const auto& handle : BvhTouchedViews())
    if (BaseBattleObject* view = handle.Get())
      BvhEachListener([view](const char*, auto member) { Platform::Lua::ForgetScriptHook(view->*member); });
  // Clearing comes after the walk, which needs the entries. The next script state starts with an
  // empty list, and a view enters it again once a listener is set on it.
  BvhTouchedViews().clear();
}

// Builds the complete description of the view class. A Property given only a getter below has no
// setter here, so scripts can read it but not assign it, whereas Field entries are bound by member
// pointer and open in both directions.
ClassBinder<BaseBattleObject> BaseBattleObjectBinder() {
  // The constants are static members bound by address, so a script that writes one changes the
  // value for C++ code and for all views at once, not just for the view it is working with.
  ClassBinder<V> b("BaseBattleObject");
  // ---- constants, all writable ----
  b.StaticField("FeatureCardEffectPath", &V::FeatureCardEffectPath)
      .StaticField("HpFeatureEffectPath", &V::HpFeatureEffectPath)
      .StaticField("BattleUIPath", &V::BattleUIPath)
      .StaticField("IntervalMS", &IBattleView::IntervalMS)
      .StaticField("IntervalTime", &IBattleView::IntervalTime)
      .StaticField("Wait", &V::Wait)
      .StaticField("ScaleEffect", &V::ScaleEffect)
      .StaticField("WidthInterVal", &V::WidthInterVal)
      .StaticField("HeightInterVal", &V::HeightInterVal)
      .StaticField("OffsetScreenSpell", &V::OffsetScreenSpell)
      .StaticField("PosConstValue", &V::PosConstValue)
      .StaticField("Order_BG", &IBattleView::Order_BG)
      .StaticField("Order_Unit", &IBattleView::Order_Unit)
      .StaticField("Order_Mask", &IBattleView::Order_Mask)
      .StaticField("Order_BigSkill_BG", &IBattleView::Order_BigSkill_BG)
      .StaticField("Order_Mask_Unit", &IBattleView::Order_Mask_Unit)
      .StaticField("Order_FlyWord", &IBattleView::Order_FlyWord);
  // ---- listeners ----
  BvhEachListener([&b](const char* name, auto member) {
    using Hook = std::remove_reference_t<decltype(std::declval<V&>().*member)>;
    // Hook is the member's own type without the reference, so each listener gets a setter for its
    // exact signature. The getter's return type is deduced by value, so reading the property hands
    // out a copy and not a reference into the view.
    b.Property(
        name, [member](const V& self) { return self.*member; },
        [member](V& self, Hook value) {
          // The view is recorded before the value is stored, so at no point does it hold a script
          // function without being in the list.
          BvhTouch(self);
          self.*member = std::move(value);
        });
  });
  // ---- fields scripts read and write ----
  b.Field("showRewards", &V::showRewards)
      .Field("allUsedHeroGPRes", &V::allUsedHeroGPRes)
      .Field("battleUICanvas", &V::battleUICanvas)
      .Field("sceneTrans", &V::sceneTrans)
      .Field("markTrans", &V::markTrans)
      .Field("shake_Scene", &V::shake_Scene)
      .Field("shake_Unit", &V::shake_Unit)
      .Field("shake_Effect", &V::shake_Effect)
      .Field("shake_Mark", &V::shake_Mark)
      .Field("isShakePause", &V::isShakePause)
      .Field("IsReady", &IBattleView::IsReady)
      .Field("InBackGround", &IBattleView::InBackGround)
      .Field("IsPlayFeatureTimeScale", &V::IsPlayFeatureTimeScale);
  // ---- properties ----
  b.Property("BattlePlay",
             [](const V& self) {
               // Obtains shared ownership from the object itself. With no battle, or one that no
               // shared pointer owns, the result is an empty pointer; shared_from_this would throw
               // in the second case.
               return self.battlePlay != nullptr ? self.battlePlay->weak_from_this().lock()
                                                 : std::shared_ptr<BattlePlay>();
             })
      .Property("Pause", [](const V& self) { return self.Pause(); })
      .Property("IsHide", [](const V& self) { return self.IsHide(); })
      .Property("IsDestroy", [](const V& self) { return self.IsDestroy; })
      .Property("timeScale", [](const V& self) { return self.timeScale; })
      .Property("deltaTime", [](const V& self) { return self.deltaTime; })
      .Property("currentLayer", [](const V& self) { return self.currentLayer; })
      .Property("instanceId", [](const V& self) { return self.instanceId; })
      .Property("TransUnits", [](const V& self) { return self.TransUnits; })
      .Property("TransEffect", [](const V& self) { return self.TransEffect; })
      .Property("UIRootTrans", [](const V& self) { return self.UIRootTrans; })
      .Property("effectObject", [](const V& self) { return self.effectObject; })
      .Property("flyWords", [](const V& self) { return self.flyWords; })
      .Property("audioComp", [](const V& self) { return self.audioComp; });
  // ---- operations ----
  b.Method("SetTimeScale", [](V& self, float scale) { self.SetTimeScale(scale); }, {"scale"})
      .Method("SetPause", [](V& self, bool pause) { self.SetPause(pause); }, {"pause"})
      .Method("PlayBGM", [](V& self, const CommonLang::Str& bgm) { self.PlayBGM(bgm); }, {"bgm"})
      .Method("StopBGM", [](V& self) { self.StopBGM(); })
      .Method("PlaySound",
              [](V& self, const std::string& file, bool isLoop, float scale, std::function<void(int32_t)> callback) {
                // The callback was taken by value, so it can be moved on without another copy.
                self.PlaySound(file, isLoop, scale, std::move(callback));
              },
              {"file", "isLoop", "timeScale", "callback"})
      .Method("PlaySoundFinished", [](V& self, int32_t id) { self.PlaySoundFinished(id); }, {"id"})
      .Method("PauseSound", [](V& self) { self.PauseSound(); })
      .Method("ResumeSound", [](V& self) { self.ResumeSound(); })
      .Method("StopSound", [](V& self, int32_t id) { self.StopSound(id); }, {"id"})
      .Method("StopSelfSound", [](V& self) { self.StopSelfSound(); })
      .Method("SetBackGround", [](V& self, const std::string& path) { return self.SetBackGround(path); }, {"path"})
      .Method("EnterMap", [](V& self) { self.EnterMap(); })
      .Method("QuitMap", [](V& self) { self.QuitMap(); })
      .Method("OuterMap", [](V& self) { self.OuterMap(); })
      .Method("ReadyDispose", [](V& self) { self.ReadyDispose(); })
      .Method("SetVisible", [](V& self, bool visible) { self.SetVisible(visible); }, {"visible"})
      .Method("Show", [](V& self) { self.Show(); })
      .Method("Hide", [](V& self) { self.Hide(); })
      .Method("ToForeGround", [](V& self) { self.ToForeGround(); })
      .Method("ToBackGround", [](V& self) { self.ToBackGround(); })
      .Method("StartShake", [](V& self, int32_t time, float power) { self.StartShake(time, power); },
              {"time", "power"})
      .Method("PauseShake", [](V& self, bool pause) { self.PauseShake(pause); }, {"pause"})
      .Method("OnInitParam", [](V& self) { self.OnInitParam(); })
      .Method("StartLoad", [](V& self) { self.StartLoad(); })
      .Method("HideBattleUI", [](V& self) { self.HideBattleUI(); })
      .Method("ShowBattleUI",
              [](V& self, BattleControl* control, const CommonLang::Str& showTitle, bool showSkip, bool showBack,
                 bool isReplay, bool isLocalBattle) {
                self.ShowBattleUI(control, showTitle, showSkip, showBack, isReplay, isLocalBattle);
              },
              {"battleControl", "showTitle", "showSkip", "showBack", "isReplay", "isLocalBattle"})
      .Method("GetRenderUnit", [](const V& self, uint32_t unitId) { return self.GetRenderUnit(unitId); }, {"unitId"})
      .Method("RegistUnitHpChangedListener",
              [](V& self, V::ListenerUnitHpChanged listener) {
                // This path stores a listener without passing through the property setter above,
                // so it has to record the view itself.
                BvhTouch(self);
                self.RegistUnitHpChangedListener(std::move(listener));
              },
              {"listener"})
      .Method("OnUnitHpChanged",
              [](V& self, int32_t force, int32_t index, int64_t hp, int64_t maxHp) {
                // Health values are 64-bit while force and index are 32-bit, so a value above
                // 2147483647 is not cut off here.
                self.OnUnitHpChanged(force, index, hp, maxHp);
              },
              {"force", "index", "currentHp", "maxHp"})
      .Method("OnUnitLaunchSkill",
              [](V& self, int32_t force, int32_t index, int32_t skillTemplateId) {
                self.OnUnitLaunchSkill(force, index, skillTemplateId);
              },
              {"force", "formatIndex", "skillTemplateId"})
      .Method("OnUnitDead",
              [](V& self, int32_t force, int32_t index, BaseRenderUnit* unit) { self.OnUnitDead(force, index, unit); },
              {"force", "formatIndex", "unit"})
      .Method("StartFeature",
              [](V& self, BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillId) {
                self.StartFeature(unit, darkTime, featureSkillId);
              },
              {"unit", "darkTime", "featureSkillID"})
      .Method("FinishUnitFeature", [](V& self) { self.FinishUnitFeature(); })
      .Method("PlayFeatureCardEffect",
              [](V& self, BaseRenderUnit* unit, int32_t featureSkillId) {
                self.PlayFeatureCardEffect(unit, featureSkillId);
              },
              {"unit", "featureSkillId"})
      .Method("GetHpFeatureEffect", [](V& self) { return self.GetHpFeatureEffect(); })
      .Method("PutHpFeatureEffect",
              [](V& self, Platform::Engine::Animator* animator) {
                // Scripts pass a plain pointer but the view takes a handle, so the conversion
                // happens here, as it does in PutRewardObj below.
                self.PutHpFeatureEffect(Platform::Engine::HandleOf(animator));
              },
              {"animator"})
      .Method("PutRewardObj",
              [](V& self, Platform::Engine::SceneObject* obj) { self.PutRewardObj(Platform::Engine::HandleOf(obj)); },
              {"obj"})
      .Method("SyncUnitFlyWordPos",
              [](V& self, BaseRenderUnit* unit, Platform::Engine::Transform* transFlyWord, bool bindBody,
                 float paramWidth, float paramHeight) {
                self.SyncUnitFlyWordPos(unit, transFlyWord, bindBody, paramWidth, paramHeight);
              },
              {"unit", "transFlyWord", "bindBody", "paramWidth", "paramHeight"})
      .Method("SyncPosBoneObject", [](V& self, BoneEffectObject* boneObject) { self.SyncPosBoneObject(boneObject); },
              {"boneObject"})
      .Method("ShowDropReward",
              [](V& self, int32_t rIndex, int32_t itemCid, int32_t quality, int32_t radius, float dis) {
                self.ShowDropReward(rIndex, itemCid, quality, radius, dis);
              },
              {"rIndex", "itemCid", "quality", "radius", "dis"})
      .Method("ShowDropRewardByUnit",
              [](V& self, BaseRenderUnit* unit, int32_t itemCid, int32_t quality, int32_t radius, float dis) {
                self.ShowDropRewardByUnit(unit, itemCid, quality, radius, dis);
              },
              {"unit", "itemCid", "quality", "radius", "dis"})
      .Method("GetZ", [](const V& self, float x, float y) { return self.GetZ(x, y); }, {"posX", "posY"});
  return b;
}

// What scripts read of a render unit the view hands them (the dead-unit
// listener, the fly words' show functions).
ClassBinder<BaseRenderUnit> BaseRenderUnitBinder() {
  // The properties added here have getters only, so scripts can inspect a unit but not change it
  // through them.
  ClassBinder<BaseRenderUnit> b("BaseRenderUnit");
  // Builds on the engine behaviour's binder, so its members need not be repeated here.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property("ID", [](const BaseRenderUnit& u) { return u.ID(); })
      .Property("UnitDE", [](const BaseRenderUnit& u) { return u.UnitDE(); })
      .Property("IsDead", [](const BaseRenderUnit& u) { return u.IsDead; })
      .Property("IsFeatureTime", [](const BaseRenderUnit& u) { return u.IsFeatureTime; })
      .Property("IsDestroy", [](const BaseRenderUnit& u) { return u.IsDestroy; })
      .Property("X", [](const BaseRenderUnit& u) { return u.X(); })
      .Property("Y", [](const BaseRenderUnit& u) { return u.Y(); });
  return b;
}

}  // namespace

// Passes the binder functions by address, so this function does not build the class descriptions
// itself.
void RegisterBattleViewHostLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A static local is initialized once per process, so registering again, for instance with
  // another registry, does not install the cleanup callback a second time. The token is kept only
  // to trigger that one call.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&BvhForgetScriptHooks);
  registry.AddBinder("Game.Battle.BaseBattleObject", &BaseBattleObjectBinder);
  registry.AddBinder("Game.Battle.BaseRenderUnit", &BaseRenderUnitBinder);
  // Each of the four listener signatures is registered as a hook type of its own. A new listener
  // with a new signature needs a line here as well as an entry in BvhEachListener.
  registry.AddHook<V::ListenerUnitHpChanged>("Game.Battle.BaseBattleObject::ListenerUnitHpChanged");
  registry.AddHook<V::ListenerUnitLaunchSkill>("Game.Battle.BaseBattleObject::ListenerUnitLaunchSkill");
  registry.AddHook<V::ListenerUnitDead>("Game.Battle.BaseBattleObject::ListenerUnitDead");
  registry.AddHook<IBattleView::ListenerOuterBattle>("Game.Battle.BaseBattleObject::ListenerOuterBattle");
}
