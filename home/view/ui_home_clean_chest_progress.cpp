// The clean-event chest progress bars: the pool, the registry of shown
// bars and each bar's per-frame follow and fill.

#include "home/view/ui_home_clean_chest_progress.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "home/home_reward_box.h"
#include "home/view/home_ui.h"
#include "home/view/home_ui_internal.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Transform;
using Platform::Engine::Vector3;

namespace {

using HccPoolType = CleanChestPool;

// A function-local static, created on first use; returned by reference so Initlized can put a new
// pool in its place.
std::unique_ptr<HccPoolType>& HccPool() {
  static std::unique_ptr<HccPoolType> pool;
  return pool;
}

}  // namespace

HccPoolType* UIHomeCleanChestProgress::CleanChestPrgsPool() { return HccPool().get(); }

void UIHomeCleanChestProgress::Initlized() {
  if (!MapMain::CacheRoot) return;
  auto load = [](Transform* parent) -> HccPoolType::GameObject {
    auto object = HomeUI::LoadTemplate(PrefabPath, parent);
    // Added just when the template lacks it, so a prefab that already carries the component does
    // not end up with two.
    if (object && !object->GetComponent<UIHomeCleanChestProgress>()) object->AddComponent<UIHomeCleanChestProgress>();
    return object;
  };
  // An earlier pool is replaced; its items are left where they are.
  HccPool() = std::make_unique<HccPoolType>(load, &ResetCleanChestProgress, MapMain::CacheRoot->GetTransform(), kMaxCache);
}

void UIHomeCleanChestProgress::ResetCleanChestProgress(const Platform::Engine::Handle<UIHomeCleanChestProgress>& ui,
                                                       Transform* parent) {
  ui->GetTransform().SetParent(parent);
  ui->GetTransform().SetLocalScale({1, 1, 1});
}

// Quietly does nothing without a pool, a box or a bar from the pool. The bar is filled and placed
// before it enters allShowUI, where HideCleanChestProgress finds it by box id.
void UIHomeCleanChestProgress::ShowCleanChestProgress(const MapBasicData& basicData, const BoxRef& rewardBox,
                                                      Transform* parent) {
  if (CleanChestPrgsPool() == nullptr || rewardBox == nullptr) return;
  auto bar = CleanChestPrgsPool()->Get(parent);
  if (!bar) return;
  bar->SetOpenRewardBox(basicData, rewardBox);
  allShowUI[rewardBox->boxId] = bar;
}

void UIHomeCleanChestProgress::HideCleanChestProgress(int64_t boxId) {
  auto it = allShowUI.find(boxId);
  if (it == allShowUI.end()) return;
  // Copied out because erase invalidates the iterator, and the handle is still needed for Put and
  // Recover.
  auto bar = it->second;
  allShowUI.erase(it);
  if (CleanChestPrgsPool() != nullptr) CleanChestPrgsPool()->Put(bar);
  if (UIHomeCleanChestProgress* live = bar.Get()) live->Recover();
}

void UIHomeCleanChestProgress::DisposeAll() {
  if (allShowUI.empty()) return;
  // The handles are copied and the registry cleared first, so allShowUI is already empty while Put
  // and Recover run.
  std::vector<Platform::Engine::Handle<UIHomeCleanChestProgress>> shown;
  for (auto& [boxId, bar] : allShowUI) shown.push_back(bar);
  allShowUI.clear();
  for (auto& bar : shown) {
    if (CleanChestPrgsPool() != nullptr) CleanChestPrgsPool()->Put(bar);
    if (UIHomeCleanChestProgress* live = bar.Get()) live->Recover();
  }
}

void UIHomeCleanChestProgress::DestroyPool() {
  if (CleanChestPrgsPool() != nullptr) CleanChestPrgsPool()->Destroy();
}

void UIHomeCleanChestProgress::OnCreate() {
  LifecycleComp::OnCreate();
  imgPrgs = HomeUIGet<Platform::Engine::Image>(GetTransform(), {"ProgressBtn", "ValueImg"});
  iconImg = HomeUIGet<Platform::Engine::Image>(GetTransform(), {"ProgressBtn", "IconImg"});
}

void UIHomeCleanChestProgress::SetOpenRewardBox(const MapBasicData& basicData, const BoxRef& box) {
  rewardBox = box;
  // The opening length in ms, kept as a 32-bit value. A box opening from 10000 to 70000 with
  // passMS 15000 gives max 60000 and prgs 0.25.
  max = static_cast<int32_t>(box->finalOpeningMS - box->startOpeningMS);
  current = static_cast<int32_t>(box->passMS);
  // A zero or negative length counts as full, which also keeps the division away from zero.
  prgs = max > 0 ? std::min(static_cast<float>(current) / static_cast<float>(max), 1.0f) : 1.0f;
  if (Platform::Engine::Image* fill = imgPrgs.Get()) fill->SetFillAmount(prgs);
  // Worked out once here; SyncPos projects this stored point each frame and does not read the
  // box's position again.
  myPos = {box->mapPos.x, box->mapPos.y + basicData.viewTiledH, 0};
  SyncPos();
  GetSceneObject().SetActive(true);
  // A bar reused while its earlier step still runs would otherwise be updated by two tweens.
  if (updateTweener != nullptr) updateTweener->Kill();
  // An endless tween as the per-frame step, tied to the bar.
  auto self = Platform::Engine::HandleOf(this);
  // The getter gives a constant and the setter drops its value, so the tween moves nothing; its
  // OnUpdate callback does the work.
  updateTweener = Platform::Engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
  updateTweener->SetLoops(-1).SetTarget(Platform::Engine::HandleOf(&GetSceneObject())).OnUpdate([self] {
    if (UIHomeCleanChestProgress* bar = self.Get()) bar->OnUpdate();
  });
}

void UIHomeCleanChestProgress::SyncPos() {
  Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return;
  const Vector3 screen = camera->WorldToScreenPoint(myPos);
  // Shifts the origin: a point projected to exactly (ScreenSizeHW, ScreenSizeHH) lands at local
  // (0, 0). Depth is kept.
  GetTransform().SetLocalPosition({screen.x - MapMain::ScreenSizeHW, screen.y - MapMain::ScreenSizeHH, screen.z});
}

void UIHomeCleanChestProgress::OnUpdate() {
  if (rewardBox == nullptr) return;
  SyncPos();
  // passMS is read afresh from the box each frame, while max keeps the value from
  // SetOpenRewardBox.
  prgs = max > 0 ? std::min(static_cast<float>(rewardBox->passMS) / static_cast<float>(max), 1.0f) : 1.0f;
  if (Platform::Engine::Image* fill = imgPrgs.Get()) fill->SetFillAmount(prgs);
}

void UIHomeCleanChestProgress::Recover() {
  // Releases the bar's share of the box, and makes OnUpdate return early until the next
  // SetOpenRewardBox.
  rewardBox = nullptr;
  max = current = 0;
  prgs = 0;
  GetSceneObject().SetActive(false);
  // Killed, not only forgotten: a pooled bar would keep its endless step.
  if (updateTweener != nullptr) updateTweener->Kill();
  updateTweener = nullptr;
}
