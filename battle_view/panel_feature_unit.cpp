/*
 * Keeps one animated portrait panel per process and replays it for each unit that launches a
 * feature. Show finds or loads the panel, places it under the given parent and calls Set, which
 * picks the sprite through SetUnitSprite and restarts the clip. Update watches the clip and calls
 * Dispose at its end, which clears the play state and parks the panel through Recover. These steps
 * share the static handle `instance`: Show fills it, Destroy and OnDestroy clear it, and Recover
 * and ChangeSpeed do nothing while it is empty.
 */
#include "battle_view/panel_feature_unit.h"

#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/panel_feature_skill.h"
#include "battle_view/unit_de.h"
#include "config/config_tools.h"
#include "game_utils/ports/resource_despawn_port.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

namespace {

// The descendant at the '/'-separated `path`; empty when a part is missing.
Platform::Engine::Handle<Platform::Engine::Transform> FindPath(Platform::Engine::Transform& root,
                                                              std::string_view path) {
  Platform::Engine::Handle<Platform::Engine::Transform> at = Platform::Engine::HandleOf(&root);
  // Each pass takes one name off the front. "bian/tu" finds "bian" and leaves "tu", then finds
  // "tu" and leaves an empty path, which ends the loop. A failed Find empties `at` and ends it
  // too; an empty path gives back the root itself.
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    at = at->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

}  // namespace

// Only drops the handle; the panel's scene object, if there is one, is not destroyed.
void PanelFeatureUnit::ResetForTests() { instance = nullptr; }

void PanelFeatureUnit::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<PanelFeatureUnit, Platform::Engine::Behaviour>("PanelFeatureUnit",
                                                                   "Game.Battle.PanelFeatureUnit");
}

PanelFeatureUnit* PanelFeatureUnit::Show(BaseBattleObject* battleObject, Platform::Engine::Transform* parent,
                                         BaseRenderUnit* renderUnit, int32_t face) {
  const UnitDE* unit = renderUnit != nullptr ? renderUnit->GetUnitDE().get() : nullptr;
  if (unit == nullptr) return nullptr;
  return Show(battleObject, parent, unit->Height(), unit->UnitTemplateID(), face);
}

PanelFeatureUnit* PanelFeatureUnit::Show(BaseBattleObject* battleObject, Platform::Engine::Transform* parent,
                                         float unitHeight, int32_t unitTemplateId, int32_t face) {
  if (battleObject == nullptr) return nullptr;
  PanelFeatureUnit* panel = instance.Get();
  if (panel == nullptr) {
    const Platform::Engine::Handle<Platform::Engine::SceneObject> object =
        battleObject->assetLoader.LoadGameObjectSync(Path, Platform::Engine::HandleOf(parent));
    if (!object) return nullptr;
    // The loaded prefab may already carry the component, so one is added only when none is found.
    Platform::Engine::Handle<PanelFeatureUnit> made = object->GetComponent<PanelFeatureUnit>();
    if (!made) made = object->AddComponent<PanelFeatureUnit>();
    instance = made;
    panel = made.Get();
  } else {
    panel->GetTransform().SetParent(parent);
  }
  Platform::Engine::Transform& transform = panel->GetTransform();
  // Set after parenting, since scale and position are local to the parent. Face 1 mirrors x to -1;
  // any other value gives 1.
  transform.SetLocalScale({face == FaceLeft ? -1.0f : 1.0f, 1, 1});
  // Two thirds of the unit's height, in steps of HeightInterVal: a height of 3 gives 2 steps.
  const float height = 2 * unitHeight / 3 * static_cast<float>(BaseBattleObject::HeightInterVal);
  transform.SetLocalPosition({0, height, 100});
  panel->Set(battleObject, unitTemplateId);
  // Without a portrait nothing plays, and nothing will park the panel:
  // park it now rather than leave the last portrait standing by the unit.
  if (!panel->isPlay) Recover();
  return panel;
}

void PanelFeatureUnit::Recover() {
  // `instance` stays filled, so the next Show reuses the parked panel instead of loading another.
  if (PanelFeatureUnit* panel = instance.Get()) ParkFeaturePanel(panel->GetTransform());
}

void PanelFeatureUnit::Destroy(AssetLoader& assetLoader) {
  PanelFeatureUnit* panel = instance.Get();
  if (panel == nullptr) return;
  const Platform::Engine::Handle<Platform::Engine::SceneObject> object =
      Platform::Engine::HandleOf(&panel->GetSceneObject());
  // Cleared before the object goes, so no static call can reach a panel that is being torn down.
  // The object's handle is taken first because it is still needed below.
  instance = nullptr;
  assetLoader.DestroyGameObject(object, GameUtils::DespawnType::Destroy);
}

void PanelFeatureUnit::ChangeSpeed(float scale) {
  // Lasts until the next play: Set takes the speed from the view's timeScale again.
  if (PanelFeatureUnit* panel = instance.Get())
    if (Platform::Engine::Animator* animator = panel->animator.Get()) animator->SetSpeed(scale);
}

void PanelFeatureUnit::Set(BaseBattleObject* battleObject, int32_t unitTemplateId) {
  if (!SetUnitSprite(battleObject, unitTemplateId)) return;
  isPlay = true;
  if (Platform::Engine::Animator* anim = animator.Get()) {
    anim->SetSpeed(battleObject->timeScale);
    anim->SetEnabled(true);
    // Layer 0 from time 0, so a panel shown again replays from the start. The animator has to be
    // enabled first, as Awake leaves it off.
    anim->Play(Platform::Engine::Animator::StringToHash(actName), 0, 0);
  }
}

bool PanelFeatureUnit::SetUnitSprite(BaseBattleObject* battleObject, int32_t unitTemplateId) {
  // 0 is no portrait: it never matches.
  if (unitTemplateId == unitId && unitId != 0) return true;
  if (battleObject == nullptr) return false;
  const CommonLang::Str path = ConfigTools::GetHeroAtlasIcon(unitTemplateId);
  if (path.IsNullOrEmpty()) return false;
  const std::shared_ptr<AssetLoader::Sprite> sprite = battleObject->assetLoader.LoadSpritSync(path.str());
  // No portrait is no cut-in: the unit keeps what it had.
  if (sprite == nullptr) return false;
  if (!unitImage) FindUnitImage();
  if (Platform::Engine::Image* image = unitImage.Get()) image->SetSprite(sprite->GetName());
  // Written only after the sprite has loaded, so a failed attempt keeps the earlier id and the
  // shortcut at the top cannot match a portrait that never arrived.
  unitId = unitTemplateId;
  return true;
}

void PanelFeatureUnit::Dispose() {
  // With the id back at 0, the next Set loads the portrait again even for the same template.
  unitId = 0;
  isPlay = false;
  Recover();
}

void PanelFeatureUnit::FindUnitImage() {
  if (const Platform::Engine::Handle<Platform::Engine::Transform> image = FindPath(GetTransform(), UnitImagePath))
    unitImage = image->GetSceneObject().GetComponent<Platform::Engine::Image>();
}

void PanelFeatureUnit::Awake() {
  FindUnitImage();
  animator = GetSceneObject().GetComponent<Platform::Engine::Animator>();
  // Keeps the clip from running by itself before Set starts it.
  if (Platform::Engine::Animator* anim = animator.Get()) anim->SetEnabled(false);
}

void PanelFeatureUnit::Update() {
  if (!isPlay) return;
  const Platform::Engine::Animator* anim = animator.Get();
  // A normalized time of 1 is one full pass, so 0.5 is halfway. A missing animator counts as
  // finished; otherwise the panel would never be parked.
  if (anim == nullptr || anim->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) Dispose();
}

void PanelFeatureUnit::OnDestroy() {
  // The check keeps a newer panel's handle when an older panel is destroyed late.
  if (instance.Get() == this) instance = nullptr;
}
