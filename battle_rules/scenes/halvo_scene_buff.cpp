/*
 * Gives a battle scene its script-driven buffs and exposes them to scripts. The scene appends a
 * buff by id, which takes a pooled or new object and loads its script file; unit events then go
 * from the scene's list to each buff, which calls the matching script function if there is one.
 * Appending does not run OnBegin, so that call has to be made separately. When the scene gives its
 * buffs back, they are emptied before they enter the pool.
 */
#include "battle_rules/scenes/halvo_scene_buff.h"

#include "battle_rules/scenes/halvo_base_scene.h"
#include "zone/units/instance_unit.h"
#include "battle_rules/scenes/idle_queue.h"

namespace HalvoCommon {

using CommonLang::Ref;

// What a scene or buff script reaches: the values, the limit tests and the
// events (scripts start a buff with OnBegin). Pooling and the script file
// stay native.
CL_TYPE(HalvoSceneBuff, "HalvoCommon.HalvoSceneBuff") {
  using B = HalvoSceneBuff;
  using CommonAI::Zone::Instance::InstanceUnit;
  CL_FIELDS(t, EffectValue, LimitValue);
  t.PropertyFn<Ref<HalvoBaseScene>>("HalvoScene", [](const B& b) { return CommonLang::RefIfHeld(b.HalvoScene()); });
  t.Property("TemplateID", &B::TemplateID);
  t.Method("UsedLimit", &B::UsedLimit);
  t.Method("IsLimit", &B::IsLimit);
  t.Method("OnBegin", &B::OnBegin);
  t.MethodFn("OnUnitAlive", [](B& b, Ref<InstanceUnit> unit) {
    // The event methods take a reference, so a null unit from a script is dropped before it is
    // dereferenced.
    if (unit != nullptr) b.OnUnitAlive(*unit);
  });
  t.MethodFn("OnUnitDead", [](B& b, Ref<InstanceUnit> unit) {
    if (unit != nullptr) b.OnUnitDead(*unit);
  });
}

Ref<HalvoSceneBuff> HalvoSceneBuff::Get(HalvoBaseScene* scene, int32_t templateId) {
  Ref<HalvoSceneBuff> buff = IdlePool<HalvoSceneBuff>().Take();
  if (buff == nullptr) buff = CommonLang::New<HalvoSceneBuff>();
  // Needed for a pooled buff as much as for a new one: Reset leaves EffectValue and LimitValue
  // alone, and Set is what zeroes them.
  buff->Set(scene, templateId);
  return buff;
}

void HalvoSceneBuff::Put(const Ref<HalvoSceneBuff>& buff) {
  if (buff == nullptr) return;
  // Reset comes before Give, since a pooled buff can be taken by another scene at once.
  buff->Reset();
  IdlePool<HalvoSceneBuff>().Give(buff);
}

void HalvoSceneBuff::Set(HalvoBaseScene* scene, int32_t templateId) {
  mScene = scene;
  mTemplateID = templateId;
  // LoadFile reads the scene and the id, so both are assigned first.
  LoadFile();
  luaFuncs.clear();
  EffectValue = 0;
  LimitValue = 0;
}

void HalvoSceneBuff::Reset() {
  mScene = nullptr;
  luaFile = nullptr;
  mTemplateID = 0;
  // An idle buff must not keep its old script's functions (and what they
  // hold) alive in the pool.
  luaFuncs.clear();
}

void HalvoSceneBuff::LoadFile() {
  luaFile = mScene != nullptr ? mScene->LuaState()->Load("Buff/" + std::to_string(mTemplateID)) : nullptr;
}

std::shared_ptr<ILuaFunction> HalvoSceneBuff::GetFunction(const std::string& funName) {
  if (luaFile == nullptr) return nullptr;
  const auto it = luaFuncs.find(funName);
  if (it != luaFuncs.end()) return it->second;
  auto f = luaFile->GetFunction(funName);
  if (f != nullptr) luaFuncs.emplace(funName, f);
  return f;
}

void HalvoSceneBuff::OnBegin() {
  // The local shared pointer keeps the function alive during the call, even if the cache is
  // cleared meanwhile.
  if (auto f = GetFunction("OnSceneBuffBegin_" + std::to_string(mTemplateID)))
    f->Call({LuaObject(mScene), LuaObject(this)});
}

void HalvoSceneBuff::OnUnitAlive(CommonAI::Zone::Instance::InstanceUnit& unit) {
  if (auto f = GetFunction("OnUnitAlive_" + std::to_string(mTemplateID)))
    f->Call({LuaObject(mScene), LuaObject(this), LuaObject(&unit)});
}

void HalvoSceneBuff::OnUnitDead(CommonAI::Zone::Instance::InstanceUnit& unit) {
  if (auto f = GetFunction("OnUnitDead_" + std::to_string(mTemplateID)))
    f->Call({LuaObject(mScene), LuaObject(this), LuaObject(&unit)});
}

// --- The scene's buff operations ---

void HalvoBaseScene::AppendSceneBuff(int32_t templateId, int32_t effectValue) {
  // An id is held at most once, and a repeat changes nothing: appending (5, 10) and then (5, 20)
  // leaves EffectValue at 10.
  if (GetSceneBuff(templateId) != nullptr) return;
  auto buff = HalvoSceneBuff::Get(this, templateId);
  // Must follow Get, whose Set zeroes the value.
  buff->EffectValue = effectValue;
  allSceneBuffs.push_back(std::move(buff));
}

HalvoSceneBuff* HalvoBaseScene::GetSceneBuff(int32_t templateId) const {
  for (const auto& b : allSceneBuffs)
    if (b->TemplateID() == templateId) return b.get();
  return nullptr;
}

void HalvoBaseScene::RemoveSceneBuff(int32_t templateId) {
  for (auto it = allSceneBuffs.begin(); it != allSceneBuffs.end(); ++it)
    if ((*it)->TemplateID() == templateId) {
      // Erasing invalidates the iterator, so the loop ends here; with unique ids there is no
      // second match to look for. The buff is not reset, so one removed during an event walk still
      // has its scene and functions when its turn comes.
      allSceneBuffs.erase(it);
      return;
    }
}

void HalvoBaseScene::SceneBuffOnAddAliveUnit(CommonAI::Zone::Instance::InstanceUnit& unit) {
  // A buff's script may change the list: walk a snapshot, last to first.
  const auto buffs = allSceneBuffs;
  for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) (*it)->OnUnitAlive(unit);
}

void HalvoBaseScene::SceneBuffOnDeadUnit(CommonAI::Zone::Instance::InstanceUnit& unit) {
  // The copy also holds references, so buffs stay alive through the walk. One appended by a script
  // during it is not told of this death.
  const auto buffs = allSceneBuffs;
  for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) (*it)->OnUnitDead(unit);
}

void HalvoBaseScene::PutSceneBuffs() {
  for (auto& b : allSceneBuffs) HalvoSceneBuff::Put(b);
  // Emptied so that the scene no longer shares these objects with the pool.
  allSceneBuffs.clear();
}

}  // namespace HalvoCommon
