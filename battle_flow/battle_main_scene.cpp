// The host's scene: set-up, the camera, the loading helpers, the feature
// background pool and the host component.

#include <algorithm>

#include "battle_flow/battle_view_port.h"
#include "battle_flow/battle_main.h"
#include "frame/lua_script.h"
#include "game_utils/ports/resource_despawn_port.h"
#include "game_utils/ports/ui_manager_port.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "ui/manager/ui_manager.h"

using Platform::Engine::Camera;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

namespace {

// Looks the name up through the parent's transform and gives an empty handle when nothing is
// found, so callers test the handle itself.
Handle<SceneObject> Child(SceneObject& parent, std::string_view name) {
  const auto child = parent.GetTransform().Find(name);
  return child ? Platform::Engine::HandleOf(&child->GetSceneObject()) : Handle<SceneObject>{};
}

}  // namespace

// The function-local static is built on the first call, and every later call returns that same
// loader. Static code such as Initlized can therefore use it before any host component exists.
AssetLoader& BattleMain::assetLoader() {
  static AssetLoader loader("BattleMain");
  return loader;
}

int32_t BattleMain::Layer() { return Root ? Root->GetLayer() : 0; }

// The flag is stored even while there is no camera component, so BattleCamera holds the last
// requested state, not proof that a camera is on.
void BattleMain::SwitchBattleCamera(bool on) {
  BattleCamera = on;
  if (BattleCameraComp) BattleCameraComp->SetEnabled(on);
}

void BattleMain::SetMapCameraRect() {
  if (BattleCameraComp) BattleCameraComp->SetRect(UIManagerPort::cameraViewRect);
}

// Does nothing once Root is set or while no engine runtime exists, so it can be called again
// later. Root is filled in by the load callback, not by this call.
void BattleMain::Initlized() {
  if (Root) return;
  auto* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return;
  const auto mainNode = runtime->FindObject("MainNode");
  const AssetLoader::Parent parent =
      mainNode ? Platform::Engine::HandleOf(&mainNode->GetTransform()) : AssetLoader::Parent{};
  assetLoader().LoadGameObjectASync("Prefabs/Battle/GameBattle", parent, [](Handle<SceneObject> scene) {
    // Tests Root again because two calls made before the first load finished would both get here;
    // the later arrival must not replace the scene already adopted.
    if (!scene || Root) return;
    scene->SetName("GameBattle");
    MapRoot = Child(*scene, "MapRoot");
    Root = Child(*scene, "BattleRoot");
    Back = Child(*scene, "BattleBack");
    // Without a BattleRoot child there is nothing to carry the host component, so the camera, the
    // sprite hook and Preload are skipped as well.
    if (!Root) return;
    auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&Root->GetTransform());
    if (rect != nullptr) Size = {rect->GetRect().width, rect->GetRect().height};
    auto& registry = Root->GetRuntime().Registry();
    // The type has to be known to the registry before AddComponent asks for it by type on the next
    // line.
    registry.RegisterOnce<BattleMainComp>();
    Root->AddComponent<BattleMainComp>();
    if (rect != nullptr) Height = rect->GetRect().height;
    if (const auto cameraObject = Child(*scene, "BattleCamera")) {
      BattleCameraComp = cameraObject->GetComponent<Camera>();
      if (BattleCameraComp) {
        const auto* ui = UIManager::Existing();
        // A rate of 0 covers both a missing UI manager and an unmeasured screen, and keeps the
        // division below from running on zero. With a camera aspect of 1.5 and a rate of 2.0,
        // AspectScale becomes 0.75.
        const float rate = ui != nullptr ? ui->ScreenRate() : 0.0f;
        // No measured screen yet: the camera's own aspect stands.
        AspectScale = rate != 0 ? BattleCameraComp->Aspect() / rate : 1.0f;
        SetMapCameraRect();
      }
    }
    // The scene starts with its battle camera off, and this also sets the flag when no camera was
    // found.
    SwitchBattleCamera(false);
    if (LoadAllSpriteAssets) LoadAllSpriteAssets(assetLoader());
    Preload();
  });
}

// ---- loads ----

std::shared_ptr<Platform::Assets::Sprite> BattleMain::LoadSprite(AssetLoader& loader, std::string_view path) {
  return loader.LoadSpritSync(path);
}

// The load is synchronous despite the callback: the callback has already run when this returns. It
// receives whatever the loader gave, with no null test here.
void BattleMain::LoadBackGround(AssetLoader& loader, std::string_view path,
                                const std::function<void(std::shared_ptr<Platform::Assets::Sprite>)>& callback) {
  auto sprite = loader.LoadSpritSync(path);
  if (callback) callback(std::move(sprite));
}

// The name is relative to the spell folder: "Fire" loads "Prefabs/Spell/Fire".
Handle<SceneObject> BattleMain::LoadSpell(AssetLoader& loader, const std::string& name, Transform* parent) {
  return LoadGameObject(loader, "Prefabs/Spell/" + name, parent);
}

Handle<SceneObject> BattleMain::LoadGameObject(AssetLoader& loader, std::string_view path, Transform* parent) {
  return loader.LoadGameObjectSync(path, Platform::Engine::HandleOf(parent));
}

void BattleMain::DestroyBattleNode(const Handle<SceneObject>& object) {
  assetLoader().DestroyGameObject(object, GameUtils::DespawnType::Destroy);
}

// ---- feature backgrounds ----

BattleMain::FeatureBgAnimationRef BattleMain::GetFeatureBgAnimation(const std::string& fileName,
                                                                    IBattleView* battleObject,
                                                                    Transform* parent) {
  // Reuses the animation that has been idle longest under this file name, or builds one through
  // the hook. battleObject is used only for a newly built one.
  const auto queue = std::find_if(featureBgPool.begin(), featureBgPool.end(),
                                  [&](const auto& entry) { return entry.first == fileName; });
  if (queue != featureBgPool.end()) {
    auto& idle = queue->second;
    while (!idle.empty()) {
      auto animation = idle.front();
      // The entry leaves the list before its object is tested, so the loop always ends. With a
      // dead A and a live B in the list, A is discarded and B returned.
      idle.erase(idle.begin());
      // A destroyed object is dropped with its animation.
      if (const auto object = animation->Object()) {
        object->GetTransform().SetParent(parent);
        return animation;
      }
    }
  }
  // Gives null when the pool has nothing usable and no factory hook is installed.
  return MakeFeatureBgAnimation ? MakeFeatureBgAnimation(fileName, battleObject, parent) : nullptr;
}

void BattleMain::PutFeatureBgAnimation(const std::string& fileName, const FeatureBgAnimationRef& animation) {
  if (animation == nullptr) return;
  const auto object = animation->Object();
  // An animation whose object is already gone is not pooled.
  if (!object) return;
  animation->Reset();
  // Idle objects are parked under Back, or without a parent when the scene has no such node.
  object->GetTransform().SetParent(Back ? &Back->GetTransform() : nullptr);
  auto queue = std::find_if(featureBgPool.begin(), featureBgPool.end(),
                            [&](const auto& entry) { return entry.first == fileName; });
  // insert returns an iterator to the new entry, so the push below works for a new name as well as
  // a known one.
  if (queue == featureBgPool.end()) queue = featureBgPool.insert(featureBgPool.end(), {fileName, {}});
  queue->second.push_back(animation);
}

// Counts entries as stored. One whose object was destroyed while idle is still included until
// GetFeatureBgAnimation reaches it and drops it.
size_t BattleMain::FeatureBgCount(const std::string& fileName) const {
  for (const auto& [name, idle] : featureBgPool)
    if (name == fileName) return idle.size();
  return 0;
}

// ---- the host component ----

void BattleMainComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleMainComp, Platform::Engine::Behaviour>("BattleMain", "Game.Battle.BattleMain");
}

// Creates the host that Update dereferences without a test, and sets its back pointer before the
// script is bound.
void BattleMainComp::Awake() {
  mHost = std::make_unique<BattleMain>();
  mHost->mComp = this;
  auto& registry = GetSceneObject().GetRuntime().Registry();
  // Without the script components (tools, tests) the host runs unbound.
  if (registry.Find("LuaScript") != nullptr)
    mHost->LuaBattleMain = LuaScript::BindingLuaScript(GetSceneObject(), "Battle/LuaBattleMain");
}

// The pool hook is optional; it receives the same shared loader that Initlized loads the scene
// with.
void BattleMainComp::Start() {
  if (BattleMain::CreateBattleEffectPool) BattleMain::CreateBattleEffectPool(BattleMain::assetLoader());
}

void BattleMainComp::Update() { mHost->OnFrame(); }
