// Flying objects into the UI (straight tweens and curved step routes), the
// per-frame callback that steps the curved flights, and the conversions
// between world, screen and UI space.

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "base/lang/numeric.h"
#include "game_utils/bei_sai_er_bezier.h"
#include "game_utils/fun.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/camera.h"
#include "platform/engine/rect_utility.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/particle_effect.h"
#include "resources/particle_effect_pool.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"

namespace {

using Platform::Engine::Camera;
using Platform::Engine::RectTransform;
using Platform::Engine::RectUtility;
using Platform::Engine::Transform;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// The screen point of `world` seen by `camera`; the point itself without
// one.
Vector3 UIFlyScreenPoint(const Camera* camera, const Vector3& world) {
  return camera != nullptr ? camera->WorldToScreenPoint(world) : world;
}

// The world point of a screen point seen by the UI camera; the point
// itself without one.
Vector3 UIFlyWorldPoint(const Camera* uiCamera, const Vector3& screen) {
  return uiCamera != nullptr ? uiCamera->ScreenToWorldPoint(screen) : screen;
}

// The local point, in `rect`, of a screen point; (0, 0, 0) when it cannot
// be converted.
Vector3 UIFlyLocalPoint(const RectTransform* rect, Vector2 screen, const Camera* camera) {
  if (rect == nullptr) return {0, 0, 0};
  const std::optional<Vector2> local = RectUtility::ScreenPointToLocalPointInRectangle(*rect, screen, camera);
  return local ? Vector3{local->x, local->y, 0} : Vector3{0, 0, 0};
}

// Whole steps of `seconds`, in float arithmetic: boundary cases such as
// 0.066 s must come out as on the devices.
int32_t UIFlySteps(float seconds) {
  const float steps = seconds / UIManager::kFlyStepSeconds;
  return CommonLang::SaturateCast<int32_t>(std::trunc(static_cast<double>(steps)));
}

float UIFlyFrameTime() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->DeltaTime() : 0;
}

}  // namespace

// --- the curved flight ---

void UIManager::BeiSaiErFlyToTask::SetVisible(bool visible) {
  if (Transform* flying = transform.Get()) flying->GetSceneObject().SetActive(visible);
}

bool UIManager::BeiSaiErFlyToTask::Update() {
  Transform* flying = transform.Get();
  if (flying == nullptr || routes == nullptr || routes->Length() == 0) return true;
  playTime += UIFlyFrameTime();
  const int32_t step = UIFlySteps(playTime);
  tempIndex = step;
  if (step <= index) return false;
  index = step;
  const int32_t count = routes->Length();
  if (step < count) {
    flying->SetLocalPosition((*routes)[step]);
    return false;
  }
  if (step > count) flying->SetLocalPosition((*routes)[count - 1]);
  routes = nullptr;
  if (finishAction) finishAction();
  return true;
}

// --- flights ---

void UIManager::SetToUIParent(Transform* transform, LayerEnum layerEnum) {
  Transform* layer = layerTrans.at(static_cast<size_t>(layerEnum)).Get();
  if (transform == nullptr || layer == nullptr) return;
  const Vector3 position = transform->GetPosition();
  const Platform::Engine::Quaternion rotation = transform->GetRotation();
  transform->SetParent(layer);
  transform->SetPosition(position);
  transform->SetRotation(rotation);
  TransformHelper::SetLayer(*transform, GetSceneObject().GetLayer());
}

namespace {

// The target point of a flight: the node's world x and y read as a screen
// point of the main UI canvas (no camera).
Vector3 UIFlyTarget(const UIManager& manager, const Transform& target) {
  const Vector3 world = target.GetPosition();
  return UIFlyLocalPoint(manager.BottomLayer().Get(), {world.x, world.y}, nullptr);
}

}  // namespace

void UIManager::FlyToUINode(Transform* transform, Camera* transCamera, Transform* uiTransform, float flyTime,
                            LayerEnum layerEnum, bool /*useScale*/, Vector3 scaleEnd, Action finishAction) {
  if (transform == nullptr || uiTransform == nullptr) return;
  const Vector3 screen = UIFlyScreenPoint(transCamera, transform->GetPosition());
  SetToUIParent(transform, layerEnum);
  transform->SetPosition(UIFlyWorldPoint(uiCamera.Get(), screen));
  transform->SetLocalScale({1, 1, 1});
  UIAnimationTools::OnDOLocalMove(transform, UIFlyTarget(*this, *uiTransform), flyTime, std::move(finishAction), 0);
  // kept: the scale tween runs whatever useScale says
  UIAnimationTools::OnDOScale(transform, scaleEnd, flyTime * 2 / 3, UIAnimationTools::Callback(), 0);
}

UIManager::FlyTask UIManager::FlyToUINodeUseBeiSaiEr(Transform* transform, Camera* transCamera,
                                                     Transform* uiTransform, float flyTime, LayerEnum layerEnum,
                                                     Action finishAction, float Scale, bool inMainPanel) {
  if (transform == nullptr || uiTransform == nullptr) return nullptr;
  const Vector3 screen = UIFlyScreenPoint(transCamera, transform->GetPosition());
  SetToUIParent(transform, layerEnum);
  transform->SetPosition(UIFlyWorldPoint(uiCamera.Get(), screen));
  transform->SetLocalScale({Scale, Scale, Scale});
  CommonLang::Ref<CommonLang::Array<Vector3>> route = BeiSaiErBezier::GetBeiSaiErRoute(
      transform->GetLocalPosition(), UIFlyTarget(*this, *uiTransform), UIFlySteps(flyTime), 0.5f, 200);
  if (route == nullptr) {
    transform->GetSceneObject().SetActive(false);
    return nullptr;
  }
  auto task = std::make_shared<BeiSaiErFlyToTask>();
  task->transform = Platform::Engine::HandleOf(transform);
  task->routes = std::move(route);
  task->finishAction = std::move(finishAction);
  task->inMainPanel = inMainPanel;
  beiSaiErFlyToTasks.push_back(task);
  return task;
}

// --- the per-frame callback ---

void UIManager::Update() {
  try {
    UpdateTouches();
    if (beiSaiErFlyToTasks.empty()) return;
    std::vector<FlyTask> finished;
    // A finish action may start new flights: they wait for the next frame.
    const size_t count = beiSaiErFlyToTasks.size();
    for (size_t i = 0; i < count && i < beiSaiErFlyToTasks.size(); ++i) {
      const FlyTask task = beiSaiErFlyToTasks[i];
      if (task->Update()) finished.push_back(task);
    }
    for (const FlyTask& task : finished) std::erase(beiSaiErFlyToTasks, task);
  } catch (const std::exception& e) {
    Fun::LogErr(e.what());
  }
}

void UIManager::DisposeFlyAndClick() {
  for (const FlyTask& task : beiSaiErFlyToTasks)
    if (Transform* flying = task->transform.Get()) GetSceneObject().GetRuntime().Destroy(&flying->GetSceneObject());
  beiSaiErFlyToTasks.clear();
  if (Tools::Pool::ParticleEffect* effect = clickUIEffect.Get()) {
    effect->Dispose();
    Tools::Pool::ParticleEffectPool::Instance().Put(clickUIEffect);
  }
  clickUIEffect = nullptr;
}

// --- conversions ---

UIManager::Vector3 UIManager::WorldToUIPos(Transform* wordTrans, Camera* transCamera) {
  if (wordTrans == nullptr) return {0, 0, 0};
  return WorldToUIPosByPos(wordTrans->GetPosition(), transCamera);
}

UIManager::Vector3 UIManager::WorldToUIPosByPos(Vector3 pos, Camera* camera) {
  Vector3 world = UIFlyWorldPoint(uiCamera.Get(), UIFlyScreenPoint(camera, pos));
  world.z = 0;
  return world;
}

UIManager::Vector3 UIManager::WorldToUIPosByPos(float x, float y, Camera* camera) {
  return WorldToUIPosByPos(Vector3{x, y, 0}, camera);
}

UIManager::Vector3 UIManager::GetUILocalPosByScreenPos(Vector3 screenPos) {
  return UIFlyLocalPoint(layerTrans[0].Get(), {screenPos.x, screenPos.y}, uiCamera.Get());
}

UIManager::Vector3 UIManager::GetUILocalPosByWorldPos(Vector3 worldPos) {
  return GetUILocalPosByScreenPos(UIFlyScreenPoint(uiCamera.Get(), worldPos));
}

UIManager::Vector3 UIManager::GetUILocalPosByScreen(Transform* transform) {
  if (transform == nullptr) return {0, 0, 0};
  return GetUILocalPosByWorldPos(transform->GetPosition());
}

UIManager::Vector3 UIManager::GetUIScreenPoint(Vector3 uiPos) {
  const Vector3 screen = UIFlyScreenPoint(uiCamera.Get(), uiPos);
  return UIFlyLocalPoint(layerTrans[2].Get(), {screen.x, screen.y}, uiCamera.Get());
}
