/*
 * Shows one scripted progress tip per unit and recycles the tips through a shared pool. Initlized
 * must create the pool before ShowProgressTip can do anything; a shown tip is recorded in
 * allShowUI by unit id until HideCleanChestProgress or DisposeAll returns it to the pool. The tip
 * itself only passes its data to a LuaScript, which reports back through a finish callback.
 */
#include "map/widgets/map_progress_tip.h"

#include <utility>
#include <vector>

#include "frame/lua_script.h"
#include "map/frame/map_main.h"
#include "map/widgets/map_widget_templates_internal.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/resource_manager.h"
#include "ui/manager/ui_tools.h"

namespace {

// Returned by reference so that callers can replace or clear the pool; null means that none
// exists.
std::unique_ptr<MapProgressTipPool>& MapProgressTipCleanPool() {
  static std::unique_ptr<MapProgressTipPool> pool;
  return pool;
}

}  // namespace

void MapProgressTip::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapProgressTip, LifecycleComp>("MapProgressTip", "Game.Map.MapProgressTip");
}

void MapProgressTip::RegisterTemplate() {
  // Stored under the same path that LoadSceneObject loads. The template names the LuaScript that
  // OnCreate looks up.
  ResourceManager::SetCodeTemplate(
      PrefabPath, std::make_shared<const Platform::Engine::ObjectDescription>(
                      MapWidgetTemplates::Object("MapProgressTip", "LuaScript", false)));
}

void MapProgressTip::OnCreate() {
  LifecycleComp::OnCreate();
  luaScript = GetSceneObject().GetComponent<LuaScript>();
}

void MapProgressTip::Initlized() {
  if (!MapMain::CacheRoot) return;
  // Assigning here drops any earlier pool.
  MapProgressTipCleanPool() = std::make_unique<MapProgressTipPool>(
      [](Platform::Engine::Transform* parent) -> MapProgressTipPool::GameObject {
        // Runs when the pool needs a new object; LoadSceneObject then borrows this pool's own
        // asset loader, so the pool must already be in place.
        const TipHandle tip = LoadSceneObject(parent);
        return tip ? Platform::Engine::HandleOf(&tip->GetSceneObject()) : MapProgressTipPool::GameObject();
      },
      &MapProgressTip::ResetCleanChestProgress, MapMain::CacheRoot->GetTransform(), kMaxIdle);
}

MapProgressTip::TipHandle MapProgressTip::LoadSceneObject(Platform::Engine::Transform* parent) {
  if (MapProgressTipCleanPool() == nullptr) return {};
  const auto object = MapProgressTipCleanPool()->AssetLoader().LoadGameObjectSync(
      PrefabPath, Platform::Engine::HandleOf(parent));
  if (!object) return {};
  return object->AddComponent<MapProgressTip>();
}

void MapProgressTip::ResetCleanChestProgress(const TipHandle& ui,
                                             Platform::Engine::Transform* parent) {
  ui->GetTransform().SetParent(parent);
  // Set after the parent, because local scale is relative to it.
  ui->GetTransform().SetLocalScale({1, 1, 1});
}

void MapProgressTip::ShowProgressTip(int64_t unitID, Platform::Engine::Transform* parent,
                                     float totalTime, const Vector3& offsetPos,
                                     bool /*changeFroce*/, const std::string& type,
                                     int32_t typeValue) {
  // A unit that already shows a tip keeps it unchanged; the new time, offset and type are ignored.
  if (MapProgressTipCleanPool() == nullptr || ShownTip(unitID)) return;
  const TipHandle tip = MapProgressTipCleanPool()->Get(parent);
  if (!tip) return;
  tip->SetProgressData(unitID, totalTime, offsetPos, false, type, typeValue);
  allShowUI[unitID] = tip;
}

// -1 means no pool, while 0 means a pool with nothing idle.
int32_t MapProgressTip::IdleCount() {
  return MapProgressTipCleanPool() != nullptr ? MapProgressTipCleanPool()->CacheCount() : -1;
}

MapProgressTip::TipHandle MapProgressTip::ShownTip(int64_t unitID) {
  const auto it = allShowUI.find(unitID);
  return it != allShowUI.end() ? it->second : TipHandle();
}

void MapProgressTip::SetProgressData(int64_t unitId, float showTime, const Vector3& offsetPos,
                                     bool /*changeForce*/, const std::string& type,
                                     int32_t typeValue) {
  LuaScript* script = luaScript.Get();
  if (script == nullptr) return;
  showUnitID = unitId;
  script->setParam("UnitID", CommonLang::Dyn(unitId));
  script->setParam("ShowTime", CommonLang::Dyn(showTime));
  script->setParam("OffsetPos", UITools::ToScriptValue(offsetPos));
  script->setParam("Type", CommonLang::Dyn(type));
  script->setParam("TypeValue", CommonLang::Dyn(typeValue));
  // The callback holds a handle instead of the raw pointer, so a call after the tip is gone does
  // nothing.
  const TipHandle self = Platform::Engine::HandleOf(this);
  const std::function<void()> finish = [self] {
    if (MapProgressTip* tip = self.Get()) tip->OnFinish();
  };
  script->setParam("FinishCallback", UITools::ToScriptValue(finish));
  // Raised last, so the script finds every parameter set when it handles the event.
  script->DoLuaEvent(LuaEventEnum::OnShow);
}

void MapProgressTip::HideCleanChestProgress(int64_t unitID) {
  const auto it = allShowUI.find(unitID);
  if (it == allShowUI.end()) return;
  // Copied out because the erase below destroys the map's entry.
  const TipHandle tip = it->second;
  allShowUI.erase(it);
  if (MapProgressTipCleanPool() != nullptr) MapProgressTipCleanPool()->Put(tip);
}

void MapProgressTip::DisposeAll() {
  std::map<int64_t, TipHandle> shown;
  // Emptied by swap first, so anything that changes allShowUI during Put cannot disturb the loop.
  // Without a pool the records are simply dropped.
  shown.swap(allShowUI);
  if (MapProgressTipCleanPool() == nullptr) return;
  for (const auto& [unitId, tip] : shown) MapProgressTipCleanPool()->Put(tip);
}

void MapProgressTip::DestroyPool() {
  if (MapProgressTipCleanPool() != nullptr) MapProgressTipCleanPool()->Destroy();
  // From here ShowProgressTip does nothing and IdleCount gives -1 until Initlized runs again.
  MapProgressTipCleanPool() = nullptr;
}

// Drops the pool without calling its Destroy and forgets the shown tips without returning them.
void MapProgressTip::TEST_Reset() {
  MapProgressTipCleanPool() = nullptr;
  allShowUI.clear();
}
