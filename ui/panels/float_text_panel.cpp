/*
 * Builds a list of floating text items and animates the single item. The panel keeps its child
 * "floatItem" as a switched-off template, and the routine started by Show copies it below the
 * panel with a pause after each copy. An item's SetInfo writes its data and chains a fade in, a
 * pause, and a rise together with a fade out. The routine and the tweens hold their objects by
 * handle and look them up again before using them.
 */
#include "ui/panels/float_text_panel.h"

#include <utility>

#include "game_utils/component_lookup_internal.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/panels/float_manager.h"
#include "ui/panels/float_parts_internal.h"

namespace {

// Seconds. With the default `_showTime` of 2, one item runs for 0.2 + 0.2 + 2 = 2.4 seconds.
constexpr float kFloatItemFadeIn = 0.2f;
constexpr float kFloatItemPause = 0.2f;

}  // namespace

// --- FloatTextItem ---

void FloatTextItem::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FloatTextItem, Platform::Engine::Behaviour>("FloatTextItem", "FloatTextItem");
}

void FloatTextItem::Awake() {
  Platform::Engine::Transform& self = GetTransform();
  // Both children are optional: a missing one leaves its handle empty, and SetInfo then skips it.
  if (auto icon = self.Find("icon")) _icon = Platform::Engine::HandleOf(&icon->GetSceneObject());
  if (auto content = self.Find("content")) _content = content->GetSceneObject().GetComponent<Platform::Engine::Text>();
  _canvasGrop = GameUtils::GetOrAddComponent<Platform::Engine::CanvasGroup>(GetSceneObject());
  _canvasGrop->SetAlpha(0);
  self.SetLocalPosition({0, 0, 0});
}

void FloatTextItem::SetInfo(std::shared_ptr<FloatTextData> data) {
  _data = std::move(data);
  GetSceneObject().SetActive(true);
  GetTransform().SetLocalPosition(_normalPos);
  // Null data keeps the former text and icon, while the motion below runs all the same.
  if (_data != nullptr) {
    if (Platform::Engine::Text* content = _content.Get()) content->SetText(_data->contetn.str());
    if (_icon) _icon->SetActive(!_data->iconPath.IsNull() && !_data->iconPath.str().empty());
  }
  const Platform::Engine::Handle<FloatTextItem> self = Platform::Engine::HandleOf(this);
  UIAnimationTools::OnDOFade(_canvasGrop.Get(), 1, kFloatItemFadeIn, [self] {
    UIAnimationTools::OnTweenToDelayed(kFloatItemPause, [self] {
      FloatTextItem* item = self.Get();
      if (item == nullptr) return;
      // The fade and the rise start together and last equally long, so only the rise carries the
      // end step. `_moveHeight` is the y to end at; it equals the distance risen only while
      // `_normalPos.y` is 0.
      UIAnimationTools::OnDOFade(item->_canvasGrop.Get(), 0, item->_showTime, UIAnimationTools::Callback(), 0);
      UIAnimationTools::OnDOLocalMoveY(&item->GetTransform(), item->_moveHeight, item->_showTime, [self] {
        if (FloatTextItem* done = self.Get()) done->GetSceneObject().SetActive(false);
      }, 0);
    });
  }, 0);
}

// --- FloatTextPanel ---

void FloatTextPanel::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FloatTextPanel, Platform::Engine::Behaviour>("FloatTextPanel", "FloatTextPanel");
}

void FloatTextPanel::Awake() {
  if (auto prefab = GetTransform().Find("floatItem")) {
    _floatTextPrefab = Platform::Engine::HandleOf(&prefab->GetSceneObject());
    // Hides the template itself; an item is switched on by its own SetInfo.
    _floatTextPrefab->SetActive(false);
  }
}

// With the defaults of 10 items and 0.5 seconds, the last copy comes about 4.5 seconds after the
// first. One more pause follows before the count ends the loop.
Platform::Engine::Routine FloatTextPanelFill(Platform::Engine::Handle<FloatTextPanel> self) {
  for (;;) {
    // Fetched anew on each pass, because the panel may be destroyed during the pause.
    FloatTextPanel* panel = self.Get();
    if (panel == nullptr || !panel->_floatTextPrefab) co_return;
    if (static_cast<int32_t>(panel->_showTexts.size()) >= panel->_showCount) co_return;
    Platform::Engine::Handle<Platform::Engine::SceneObject> copy =
        panel->GetSceneObject().GetRuntime().Instantiate(*panel->_floatTextPrefab, &panel->GetTransform());
    panel->_showTexts.push_back(GameUtils::GetOrAddComponent<FloatTextItem>(*copy));
    const Platform::Engine::WaitSeconds pause(panel->_waitTime);
    co_await pause;
  }
}

void FloatTextPanel::Show() {
  Platform::Engine::Transform& self = GetTransform();
  // Indices start at 0, so among 4 children the last place is 3. A panel without a parent is left
  // where it is.
  if (auto parent = self.GetParent()) self.SetSiblingIndex(parent->ChildCount() - 1);
  // Tested after the reordering, so a repeated Show still moves the panel last but starts no
  // second fill while `_show` is set.
  if (_show) return;
  _show = StartRoutine(FloatTextPanelFill(Platform::Engine::HandleOf(this)));
}

void FloatTextPanel::Hide() {
  StopRoutine(_show);
}
