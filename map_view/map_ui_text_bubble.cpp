/*
 * Hands out text bubbles, fills their label and shows or hides them by camera layer. Bubbles in
 * use stand in allUse from GetBubble until Recover, and only those react to a layer change.
 */
#include "map_view/map_ui_text_bubble.h"

#include <memory>
#include <utility>

#include "config/lang_text.h"
#include "map_view/map_ui_recover_internal.h"
#include "resources/resource_manager.h"

void MapUITextBubble::RegisterTemplate() {
  Platform::Engine::ObjectDescription bubble =
      MapUIRecover::UITemplate("UITextBubble", "MapUITextBubble");
  // This child carries the LangText that SetText looks up.
  bubble.children.push_back(MapUIRecover::UITemplate("Text", "LangText"));
  ResourceManager::SetCodeTemplate(
      PrefabPath, std::make_shared<const Platform::Engine::ObjectDescription>(std::move(bubble)));
}

void MapUITextBubble::Awake() {
  // RangeScale reads these four fields, which the base leaves at 0. At size 2.0 the scale is 0.5 -
  // 0.5 × 0.43 = 0.285.
  maxScale = MaxScale;
  minScale = MinScale;
  minCameraSize = 1.5f;
  maxCameraSize = 2.2f;
}

float MapUITextBubble::CameraSize() {
  return MapUIRecover::CameraSize();
}

Platform::Engine::Handle<MapUITextBubble> MapUITextBubble::GetBubble(
    Platform::Engine::Transform* parent) {
  auto ui = GetUIBase<MapUITextBubble>(PrefabPath, parent);
  if (ui) allUse.push_back(ui);
  return ui;
}

void MapUITextBubble::ResetAllUse() {
  MapUIRecover::RecoverAll(allUse);
}

void MapUITextBubble::OnCameraLayerChanged(int32_t layer) {
  // A bubble with visibleLayer 2 is active on layers 1 and 2 and inactive on 3.
  for (const auto& handle : allUse)
    if (MapUITextBubble* ui = handle.Get()) ui->GetSceneObject().SetActive(layer <= ui->visibleLayer);
}

void MapUITextBubble::SetText(int32_t textId, const std::string& text) {
  // The label is searched for once and its handle kept; an empty handle triggers a new search.
  if (!langText) langText = GetSceneObject().GetComponentInChildren<LangText>(true);
  LangText* label = langText.Get();
  if (label == nullptr) return;
  if (textId < 1) label->SetText(CommonLang::Str(text));
  else label->SetLang(textId);
}

void MapUITextBubble::Recover() {
  MapUIBase::Recover();
  const auto self = Platform::Engine::HandleOf(this);
  if (MapUIRecover::ParkOrDestroy(*this, MapUIPool::Count<MapUITextBubble>(), MaxCacheCount))
    MapUIPool::Put<MapUITextBubble>(self);
  std::erase(allUse, self);
}
