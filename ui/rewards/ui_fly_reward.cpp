/*
 * Shows reward bursts, with icon, quality frame, name and amount, on a shared overlay. Instance
 * creates the overlay on first use and Load finds the transform that bursts are parented to.
 * ShowEffect plays one burst directly, while ShowEffects lays out a list and requests its bursts
 * asynchronously. Both finish through StartTimer, which passes the overlay's effect parent to the
 * callback, so the caller can attach a follow-up effect there.
 */
#include "ui/rewards/ui_fly_reward.h"

#include <algorithm>
#include <string>

#include "anim/effects/client_effect_res_pool.h"
#include "config/config_tools.h"
#include "config/lang_text.h"
#include "game_utils/format_tools.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/tab_select_effects.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Transform;

constexpr const char* kFlyRewardFrame = "Glow_Effect (1)/iconBg";
constexpr const char* kFlyRewardIcon = "Glow_Effect (1)/iconBg/icon";
constexpr const char* kFlyRewardNum = "Glow_Effect (1)/iconBg/numTrans/num";
constexpr const char* kFlyRewardName = "Glow_Effect (1)/iconBg/numTrans/name";
constexpr const char* kFlyRewardGlow = "RewardGet_Effect";
constexpr int32_t kFlyRewardLayer = 5;
constexpr int32_t kFlyRewardRow = 5;

// A missing path gives an empty handle, so callers test each part and a prefab without it still
// plays.
template <class T>
Handle<T> FlyRewardPart(IClientEffectComp& burst, const char* path) {
  if (Handle<Transform> at = TabSelectEffects::FindPath(burst.GetTransform(), path))
    return at->GetSceneObject().GetComponent<T>();
  return {};
}

// The sprite at `path` through `loader`; empty when it cannot be loaded.
std::string FlyRewardSprite(AssetLoader& loader, const CommonLang::Str& path) {
  // The load serves as a test: the sprite is set by its path, and a path that does not load
  // becomes an empty string.
  if (path.IsNullOrEmpty()) return {};
  return loader.LoadSpritSync(path.view()) != nullptr ? path.str() : std::string();
}

}  // namespace

UI_FlyReward& UI_FlyReward::Instance() {
  if (instance == nullptr) {
    // The instance is stored before Load runs. If the prefab cannot be loaded, effectTrans stays
    // empty and the show methods return early.
    instance.reset(new UI_FlyReward());
    instance->Load();
  }
  return *instance;
}

void UI_FlyReward::TEST_Reset() { instance.reset(); }

void UI_FlyReward::Load() {
  assetLoader = std::make_shared<AssetLoader>();
  UIManager* manager = UIManager::Existing();
  const UIManager::TransformHandle top =
      manager != nullptr ? UIManager::TransformHandle(manager->TopLayer()) : UIManager::TransformHandle();
  uiObj = assetLoader->LoadGameObjectSync(kOverlayPath, top);
  if (uiObj) effectTrans = uiObj->GetTransform().Find("effectParent");
}

void UI_FlyReward::BringToTop() {
  if (Platform::Engine::SceneObject* obj = uiObj.Get()) obj->GetTransform().SetSiblingIndex(INT32_MAX);
}

void UI_FlyReward::DressBurst(IClientEffectComp& burst) {
  burst.GetTransform().SetLocalScale({kBurstScale, kBurstScale, kBurstScale});
  TransformHelper::SetLayer(burst.GetTransform(), kFlyRewardLayer);
  // The lambda captures nothing and works on the handle it is given. The burst may already be
  // destroyed and the pool gone by the time playback ends, so both are looked up again.
  burst.SetPlayFinished([](const EffectCompHandle& comp) {
    IClientEffectComp* c = comp.Get();
    if (c == nullptr || c->IsDestroy()) return;
    if (ClientEffectResPool* pool = ClientEffectResPool::Shared()) pool->DestroyEffectComp(comp);
  });
}

// The parts found are kept in members, so after several bursts these refer to the one filled last.
void UI_FlyReward::FillBurst(IClientEffectComp& burst, int32_t id, bool showBg) {
  imgBg = FlyRewardPart<SpriteRenderer>(burst, kFlyRewardFrame);
  imgIcon = FlyRewardPart<SpriteRenderer>(burst, kFlyRewardIcon);
  name = FlyRewardPart<LangText>(burst, kFlyRewardName);
  if (SpriteRenderer* frame = imgBg.Get()) {
    frame->SetSprite(FlyRewardSprite(*assetLoader, ConfigTools::GetItemQualityPath(id)));
    frame->SetEnabled(showBg);
  }
  if (SpriteRenderer* icon = imgIcon.Get()) {
    icon->SetSprite(FlyRewardSprite(*assetLoader, ConfigTools::GetItemIconPath(id)));
    icon->GetTransform().SetLocalScale({0.88f, 0.88f, 0.88f});
  }
  if (LangText* text = name.Get()) text->SetText(ConfigTools::GetItemName(id));
}

// A scale tween to 1 on the effect parent serves as the clock, which leaves a parent already at
// scale 1 unchanged. The callback gets the transform through a handle, not a stored raw pointer.
void UI_FlyReward::StartTimer(ParentCallback callback) {
  Transform* parent = effectTrans.Get();
  if (parent == nullptr) return;
  Handle<Transform> handle = effectTrans;
  _tweener = UIAnimationTools::OnDOScale(
      parent, 1, kBurstTime,
      [handle, callback = std::move(callback)] {
        if (callback) callback(handle.Get());
      },
      0);
}

void UI_FlyReward::ShowEffect(ParentCallback callback, int32_t id, int64_t num, bool showBg) {
  BringToTop();
  ClientEffectResPool* pool = ClientEffectResPool::Shared();
  if (pool == nullptr || !effectTrans) return;
  const EffectCompHandle burst = pool->PlayerEffectByLocalPath(
      kBurstName, kBurstFolder, static_cast<int32_t>(AnimationTypeEnum::Particels), effectTrans, false);
  IClientEffectComp* comp = burst.Get();
  if (comp == nullptr) return;
  _showEffectComp = burst;
  DressBurst(*comp);
  FillBurst(*comp, id, showBg);
  itemNum = FlyRewardPart<LangText>(*comp, kFlyRewardNum);
  if (LangText* text = itemNum.Get()) {
    text->SetText(CommonLang::Str(FormatTools::formatNumValue(num, true)));
    // An amount of zero or less hides the number's whole object.
    text->GetSceneObject().SetActive(num > 0);
  }
  StartTimer(std::move(callback));
}

// Lays out count cells 180 apart in rows of five, each row centred on x = 0. For 7, rows is 1: the
// first row has five cells at y = -90 from x = -360 to 360, the second has two at y = 90, at x =
// -90 and 90. For 5 the second pass has m = 0 and adds nothing. The result holds exactly count
// positions for a count of zero or more, which ShowEffects relies on when indexing.
std::vector<UI_FlyReward::Vector3> UI_FlyReward::BurstPositions(int32_t count) {
  std::vector<Vector3> positions;
  const int32_t rows = count / kFlyRewardRow;
  int32_t left = count;
  for (int32_t r = 0; r <= rows; ++r) {
    const int32_t m = std::min(left, kFlyRewardRow);
    left -= m;
    const float y = -90.0f * static_cast<float>(rows) + 180.0f * static_cast<float>(r);
    const float x0 = -180.0f * static_cast<float>(m / 2) + (m % 2 == 0 ? 90.0f : 0.0f);
    for (int32_t j = 0; j < m; ++j) positions.push_back({x0 + 180.0f * static_cast<float>(j), y, 0});
  }
  return positions;
}

void UI_FlyReward::ShowEffects(ParentCallback callback, const ItemFlyReward::ListRef& list, bool showBg) {
  BringToTop();
  const int32_t count = list != nullptr ? list->Count() : 0;
  // With nothing to show the bare burst carries the callback, so the caller
  // is never left waiting.
  AsyncShowItemEffect(0, 0, false, 0, 0, 0, count == 0 ? callback : nullptr);
  const std::vector<Vector3> positions = BurstPositions(count);
  for (int32_t i = 0; i < count; ++i) {
    const CommonLang::Ref<ItemFlyReward>& r = (*list)[i];
    const Vector3& at = positions[static_cast<size_t>(i)];
    // A null entry becomes id 0 and plays as a bare burst, so it can still carry the callback.
    // Exactly one request gets the callback, the last in the list, so it does not run once per
    // item.
    AsyncShowItemEffect(r != nullptr ? r->itemCid : 0, r != nullptr ? r->itemNum : 0, showBg, at.x, at.y, 0,
                        i == count - 1 ? callback : nullptr);
  }
}

void UI_FlyReward::AsyncShowItemEffect(int32_t itemCid, int64_t num, bool showBg, float x, float y, float z,
                                       ParentCallback tweenCallback) {
  ClientEffectResPool* pool = ClientEffectResPool::Shared();
  if (pool == nullptr || !effectTrans) return;
  // The callback may outlive the overlay, so the pointer is compared with the current instance
  // before it is used.
  UI_FlyReward* self = this;
  pool->ASyncPlayEffectByLocalPath(
      kBurstName, kBurstFolder, static_cast<int32_t>(AnimationTypeEnum::Particels), effectTrans, false,
      [self, itemCid, num, showBg, x, y, z, tweenCallback](const EffectCompHandle& burst) {
        if (instance.get() != self) return;  // the overlay was replaced meanwhile
        IClientEffectComp* comp = burst.Get();
        if (comp == nullptr) return;
        DressBurst(*comp);
        comp->GetTransform().SetLocalPosition({x, y, z});
        // The parts are held in locals because bursts arrive independently and the members
        // describe just one of them.
        const Handle<SpriteRenderer> frame = FlyRewardPart<SpriteRenderer>(*comp, kFlyRewardFrame);
        const Handle<SpriteRenderer> icon = FlyRewardPart<SpriteRenderer>(*comp, kFlyRewardIcon);
        const Handle<LangText> numText = FlyRewardPart<LangText>(*comp, kFlyRewardNum);
        const Handle<LangText> nameText = FlyRewardPart<LangText>(*comp, kFlyRewardName);
        // Id 0 means no item: frame, icon and texts are switched off and the glow stays. Item
        // bursts do the reverse below and turn their own glow off, so glows do not pile up.
        if (itemCid == 0) {
          if (frame) frame->SetEnabled(false);
          if (icon) icon->SetEnabled(false);
          for (const Handle<LangText>& text : {numText, nameText})
            if (text) {
              text->SetText(CommonLang::Str(""));
              text->SetEnabled(false);
            }
          if (tweenCallback) self->StartTimer(tweenCallback);
          return;
        }
        if (Handle<Transform> glow = TabSelectEffects::FindPath(comp->GetTransform(), kFlyRewardGlow))
          glow->GetSceneObject().SetActive(false);
        self->FillBurst(*comp, itemCid, showBg);
        if (numText) {
          numText->SetText(CommonLang::Str(FormatTools::formatNumValue(num, true)));
          numText->SetEnabled(num > 0);
        }
        if (tweenCallback) self->StartTimer(tweenCallback);
      });
}
