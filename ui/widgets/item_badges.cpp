/*
 * Applies looks to item cells, each widget working on its own: colours and sprites are set at
 * once, while the altar's pulse runs on as a tween until it is replaced or disposed. Image and
 * transform handles are checked before use, so a cell that lacks a part still updates the others.
 * Sprites pass through ItemWidgetsSetSprite, which accepts a failed load.
 */
#include "ui/widgets/item_badges.h"

#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_clock.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void ItemWidgetsSetSprite(Platform::Engine::Image* image, const UIBase::SpritePtr& sprite) {
  if (image != nullptr) image->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
}

// --- Item_CommonTitleBg

void Item_CommonTitleBg::ChangeColorByQuality(int32_t quality) {
  const ConstantConfig* constant = ConfigMain::constant.get();
  if (constant == nullptr || constant->AtlasTitlleBgColor == nullptr) return;
  for (const auto& row : *constant->AtlasTitlleBgColor) {
    // There is no break after a match, so the order of the table's rows matters when a quality
    // appears twice.
    if (row == nullptr || row->ID != quality) continue;
    const Platform::Engine::Color color = Fun::GetColor(row->Str.view());
    if (bg1) bg1->SetColor(color);
    if (bg2) bg2->SetColor(color);
  }
}

// --- Item_RedPoint

std::string Item_RedPoint::BadgeText(int32_t redNum) {
  std::string text = std::to_string(redNum);
  // The number is not capped: 99 gives "99", 100 gives "100+" and 250 gives "250+".
  if (redNum >= kPlusFrom) text += "+";
  return text;
}

void Item_RedPoint::Show(bool isShow, int32_t redType, int32_t redNum) {
  redIsShow = isShow;
  showRedType = redType;
  if (normalTrans) normalTrans->GetSceneObject().SetActive(redType == kPlainDot);
  if (numTrans) numTrans->GetSceneObject().SetActive(redType == kNumberBadge);
  if (normalTrans) normalTrans->GetSceneObject().SetActive(isShow);
  // The text changes only for a number badge; a plain dot leaves the previous count in numTxt.
  if (redType == kNumberBadge && numTxt) numTxt->SetText(CommonLang::Str(BadgeText(redNum)));
}

// --- HeadPortraitHelper

void HeadPortraitHelper::ChangeShow(const std::string& framePath, const std::string& iconPath) {
  ChangeFrame(framePath);
  ChangeHead(iconPath);
}

void HeadPortraitHelper::ChangeHead(const std::string& iconPath) {
  Platform::Engine::Image* head = headIcon.Get();
  if (head == nullptr) return;
  ItemWidgetsSetSprite(head, LoadSprite(iconPath));
  // Visibility follows the path, not the load result: an empty path hides the head, while a path
  // whose sprite fails to load leaves the object active.
  head->GetSceneObject().SetActive(!iconPath.empty());
}

void HeadPortraitHelper::ChangeFrame(const std::string& framePath) {
  Platform::Engine::Image* frame = frameImg.Get();
  if (frame == nullptr) return;
  ItemWidgetsSetSprite(frame, LoadSprite(framePath));
  // The native size comes from the current sprite, so this has to follow the sprite change.
  frame->SetNativeSize();
  frame->GetSceneObject().SetActive(!framePath.empty());
}

// --- Item_HomelandAltar

void Item_HomelandAltar::PlayDOScaleLoops() {
  Platform::Engine::Transform& tr = GetTransform();
  // The scale is reset before the tween is made, because the pulse swings between its starting
  // scale and kPulseScale. Restarted at 0.93 without the reset, it would swing only between 0.93
  // and 0.9.
  tr.SetLocalScale({1, 1, 1});
  if (_twScaleLoops) _twScaleLoops->Kill();
  Platform::Engine::Handle<Platform::Engine::Transform> target = Platform::Engine::HandleOf(&tr);
  _twScaleLoops = Platform::Engine::Tweens::To(
      [target] { return target ? target->GetLocalScale() : Platform::Engine::Vector3{1, 1, 1}; },
      [target](Platform::Engine::Vector3 v) {
        if (target) target->SetLocalScale(v);
      },
      Platform::Engine::Vector3{kPulseScale, kPulseScale, kPulseScale}, kPulseSeconds);
  // Yoyo runs each second loop backwards, so one full pulse takes two legs of 0.5 seconds, 1
  // second in all.
  if (_twScaleLoops) _twScaleLoops->SetTarget(target).SetLoops(-1, Platform::Engine::LoopType::Yoyo);
}

void Item_HomelandAltar::Dispose() {
  // An endless tween never completes by itself, so it has to be killed here.
  if (_twScaleLoops) _twScaleLoops->Kill();
  _twScaleLoops = nullptr;
  UIBase::Dispose();
}

// --- OrdinaryCardEffect

void OrdinaryCardEffect::Awake() {
  if (auto renderer = GetSceneObject().GetComponent<Platform::Engine::Renderer>()) material = renderer->GetMaterial();
}

void OrdinaryCardEffect::ResetTime() {
  // Without a renderer on the object Awake leaves the material null, and this call does nothing.
  if (material != nullptr) material->SetFloat(kTimeProperty, Platform::Engine::TimeSinceSceneLoad());
}
