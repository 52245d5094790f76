/*
 * Fills the strip's two texts from the language table and makes its button open the age-limit
 * notice.
 */
#include "ui/panels/panel_provide.h"

#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/res_main.h"
#include "ui/panels/start_panel_support.h"
#include "ui/panels/ui_notice.h"

void PanelProvide::Start() {
  using Resource::ResMain;
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  // A handle that is already set is kept and only an empty one is looked up by path; a part that
  // is not found is skipped below.
  if (!btnAgeLimit) btnAgeLimit = StartPanelSupport::FindAt<Platform::Engine::Button>(root, "BtnAgeLimit");
  if (!textFcm) textFcm = StartPanelSupport::FindAt<Platform::Engine::Text>(root, "TextFcm");
  if (!textCp) textCp = StartPanelSupport::FindAt<Platform::Engine::Text>(root, "TextCp");
  if (btnAgeLimit) {
    // Cleared first, so that the button ends up with this one listener and a press asks for one
    // notice.
    btnAgeLimit->OnClick().RemoveAllListeners();
    btnAgeLimit->OnClick().AddListener([] { ShowAgeLimit(); });
  }
  if (textFcm) textFcm->SetText(ResMain::LocalLanguage(kFcmText).str());
  if (textCp) textCp->SetText(ResMain::LocalLanguage(kCpText).str());
}

void PanelProvide::ShowAgeLimit() {
  using Resource::ResMain;
  UINotice::Show(ResMain::LocalLanguage(kNoticeTitle), ResMain::LocalLanguage(kNoticeText), nullptr);
}
