/*
 * Asks the user for a permission and reports the answer through a callback after a short wait.
 * Show makes the panel and SetUp fills in its texts and wires the two buttons. The buttons and the
 * description panel opened from a link both store their choice in result and call Result, which
 * hides the prompt and starts one keyed wait. That wait reads result at its end and makes the
 * report.
 */
#include "ui/panels/panel_permission.h"

#include <utility>

#include "frame/coroutine_mgr.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/res_main.h"
#include "ui/panels/panel_permission_desc.h"
#include "ui/panels/panel_provide.h"
#include "ui/panels/start_panel_support.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;

// Reads `result` when the wait is over, so the last press of the wait wins.
Platform::Engine::Routine PermissionResultWait(Handle<PanelPermission> panel) {
  // The panel is looked up again after the wait because it may have been destroyed meanwhile. The
  // key is stopped in either case, so that it does not hold back the report of a later prompt.
  co_await Platform::Engine::WaitSeconds(PanelPermission::kResultWait);
  if (PanelPermission* p = panel.Get()) {
    if (p->onAgreePermission) p->onAgreePermission(p->result);
  }
  StartPanelSupport::StopKey(PanelPermission::kResultKey);
}

}  // namespace

// Returns an empty handle when the panel cannot be made, and the callback is then dropped without
// being called.
Handle<PanelPermission> PanelPermission::Show(std::function<void(bool)> onAgreePermission) {
  Handle<PanelPermission> panel = StartPanelSupport::CreateBuiltinPanel<PanelPermission>(kTemplate);
  if (!panel) return {};
  panel->SetUp();
  panel->onAgreePermission = std::move(onAgreePermission);
  return panel;
}

void PanelPermission::SetUp() {
  using Resource::ResMain;
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  auto* rect = dynamic_cast<RectTransform*>(&root);
  StartPanelSupport::FitScreen(rect);
  if (!panelProvide) panelProvide = StartPanelSupport::FindAt<PanelProvide>(root, "PanelProvide");
  // Comes after FitScreen because the root's rectangle is the model for this size.
  if (PanelProvide* provide = panelProvide.Get())
    StartPanelSupport::SizeLikePanel(dynamic_cast<RectTransform*>(&provide->GetSceneObject().GetTransform()), rect);
  if (Platform::Engine::Transform* tip = StartPanelSupport::FindPath(root, "QueryTip"))
    tipTrans = Platform::Engine::HandleOf(tip);
  LangText = StartPanelSupport::FindAt<Platform::Engine::Text>(root, "QueryTip/LangText");
  StartPanelSupport::SetTextAt(root, "QueryTip/Common_ThirdPanel/titleTrans/title", ResMain::LocalLanguage(kTitleText));
  if (LangText) LangText->SetText(ResMain::LocalLanguage(kBodyText).str());
  StartPanelSupport::SetTextAt(root, "QueryTip/Panel/BtnOK/TextCancel", ResMain::LocalLanguage(kAgreeText));
  StartPanelSupport::SetTextAt(root, "QueryTip/Panel/BtnCancel/TextCancel", ResMain::LocalLanguage(kRefuseText));
  const Handle<PanelPermission> self = Platform::Engine::HandleOf(this);
  // Shows the object at the path and gives its button a fixed answer; a path that is not found is
  // skipped.
  const auto bind = [&](std::string_view path, bool choice) {
    Platform::Engine::Transform* at = StartPanelSupport::FindPath(root, path);
    if (at == nullptr) return;
    at->GetSceneObject().SetActive(true);
    // The listener outlives SetUp, so it copies the handle and the choice and checks the handle on
    // each press.
    if (auto button = at->GetSceneObject().GetComponent<Platform::Engine::Button>())
      button->OnClick().AddListener([self, choice] {
        PanelPermission* p = self.Get();
        if (p == nullptr) return;
        p->result = choice;
        // From here on OnPointerClick ignores links, so no description opens after an answer was
        // pressed.
        p->clicked = true;
        p->Result();
      });
  };
  bind("QueryTip/Panel/BtnOK", true);
  bind("QueryTip/Panel/BtnCancel", false);
}

// Only the first call starts the wait, while later ones just change what it will read. If true is
// stored and then false before the wait ends, there is a single report, and it is false.
void PanelPermission::Result() {
  if (Platform::Engine::Transform* tip = tipTrans.Get()) tip->GetSceneObject().SetActive(false);
  if (PanelProvide* provide = panelProvide.Get()) provide->GetSceneObject().SetActive(false);
  // A pending report is left alone, without another saved mark of its key.
  if (CoroutineMgr* manager = CoroutineMgr::Instance(); manager != nullptr && manager->HasKey(kResultKey)) return;
  StartPanelSupport::StartKey(kResultKey, PermissionResultWait(Platform::Engine::HandleOf(this)), true);
}

// A choice made in the description panel counts as the answer to this prompt and takes the same
// way through Result, but leaves clicked unset.
void PanelPermission::ShowPermissionDesc(int32_t titleId, int32_t textId) {
  const Handle<PanelPermission> self = Platform::Engine::HandleOf(this);
  PanelPermissionDesc::Show(titleId, textId, [self](bool choice) {
    PanelPermission* p = self.Get();
    if (p == nullptr) return;
    p->result = choice;
    p->Result();
  });
}

void PanelPermission::OnPointerClick(const Platform::Engine::PointerEvent& event) {
  OnPointerClick(event, {});  // no link geometry in the text stand-in
}

void PanelPermission::OnPointerClick(const Platform::Engine::PointerEvent& /*event*/, std::string_view linkId) {
  if (clicked) return;
  // Link "2" opens title 601 with text 604, link "1" title 606 with text 605. Any other id does
  // nothing.
  if (linkId == "2") {
    ShowPermissionDesc(601, 604);
  } else if (linkId == "1") {
    ShowPermissionDesc(606, 605);
  }
}

// The description panel is opened through its own static Show and no handle to it is kept here, so
// it is closed explicitly along with the prompt.
void PanelPermission::OnDestroy() { PanelPermissionDesc::DestroyPanelDesc(); }
