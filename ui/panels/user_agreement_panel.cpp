/*
 * Binds the panel's children, then holds back the clause and privacy buttons while the scroller
 * grows. OnEnable fills the handles that Start uses, so the binding has to come first. The toggle
 * listener and the tween's callbacks capture handles instead of `this` and test them on each run,
 * because the panel or its scroller may be gone by then.
 */
#include "ui/panels/user_agreement_panel.h"

#include "game_utils/ports/config_tools_hooks.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "frame/ports/float_text_port.h"
#include "ui/panels/start_panel_support.h"

namespace {

using Platform::Engine::Handle;

void AgreementSetEnabled(const Handle<Platform::Engine::Button>& button, bool enabled) {
  if (button) button->SetInteractable(enabled);
}

}  // namespace

// The template's children stand where the editor would have linked them;
// they exist once the tree is built, which is when the panel is enabled.
void UserAgreementPanel::OnEnable() {
  // Enabling the panel again must not add a second toggle listener. The flag also means that a
  // child missing the first time is not looked for again.
  if (mBound) return;
  mBound = true;
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  using Platform::Engine::Button;
  if (!agreeToggle) agreeToggle = StartPanelSupport::FindAt<Platform::Engine::Toggle>(root, "AgreeToggle");
  if (!select) select = StartPanelSupport::FindAt<Platform::Engine::Image>(root, "AgreeToggle/Select");
  if (!detailBtn) detailBtn = StartPanelSupport::FindAt<Button>(root, "DetailBtn");
  if (!clauseBtn) clauseBtn = StartPanelSupport::FindAt<Button>(root, "ClauseBtn");
  if (!privacyBtn) privacyBtn = StartPanelSupport::FindAt<Button>(root, "PrivacyBtn");
  if (!scroller) scroller = StartPanelSupport::FindAt<Platform::Engine::RectTransform>(root, "Scroller");
  if (!desc) desc = StartPanelSupport::FindAt<Platform::Engine::Text>(root, "Scroller/Desc");
  if (!tipTxt) tipTxt = StartPanelSupport::FindAt<Platform::Engine::Text>(root, "TipTxt");
  const Handle<UserAgreementPanel> self = Platform::Engine::HandleOf(this);
  if (agreeToggle)
    agreeToggle->OnValueChanged().AddListener([self](bool isOn) {
      UserAgreementPanel* p = self.Get();
      if (p != nullptr && p->select) p->select->GetSceneObject().SetActive(isOn);
    });
}

void UserAgreementPanel::Start() {
  AgreementSetEnabled(clauseBtn, false);
  AgreementSetEnabled(privacyBtn, false);
  if (desc) desc->SetText(ConfigToolsHooks::GetLanguageValue(kDescText).str());
  // Without a scroller, or without a tween further down, the completion callback is not set, so
  // both buttons stay disabled and the tip is not activated here.
  if (!scroller) return;
  const Handle<Platform::Engine::RectTransform> rect = scroller;
  const Handle<UserAgreementPanel> self = Platform::Engine::HandleOf(this);
  // The first lambda reads the scroller's size and the second writes it, on the way to 965 by 510
  // over 7 s. Once the rect is gone, the reader gives a zero size and the writer does nothing.
  Platform::Engine::TweenHandle tween = Platform::Engine::Tweens::To(
      [rect] { return rect ? rect->GetSizeDelta() : Platform::Engine::Vector2{0, 0}; },
      [rect](Platform::Engine::Vector2 v) {
        if (rect) rect->SetSizeDelta(v);
      },
      Platform::Engine::Vector2{kOpenWidth, kOpenHeight}, kOpenTime);
  if (!tween) return;
  tween->SetTarget(rect).OnComplete([self] {
    UserAgreementPanel* p = self.Get();
    if (p == nullptr) return;
    AgreementSetEnabled(p->clauseBtn, true);
    AgreementSetEnabled(p->privacyBtn, true);
    if (p->tipTxt) p->tipTxt->GetSceneObject().SetActive(true);
  });
}

void UserAgreementPanel::OnConfirm() {
  // A missing toggle counts as no tick, so the warning shows then too.
  if (agreeToggle && agreeToggle->GetIsOn()) return;  // nothing to do yet with the tick set
  FloatText::Show(0, ConfigToolsHooks::GetLanguageValue(kNoTickText), 0.25f, "Warning");
}
