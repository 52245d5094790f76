/*
 * Builds the notice from its template, fills in its texts and wires the close button. Show looks
 * the parts up by path under the root and skips those it does not find, so a template without a
 * TitleBack still yields a notice. The action waits in the notice itself until the close listener
 * copies it out.
 */
#include "ui/panels/ui_notice.h"

#include <utility>

#include "platform/engine/rect_transform.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/panels/start_panel_support.h"

using Platform::Engine::Handle;

Handle<UINotice> UINotice::Show(const CommonLang::Str& title, const CommonLang::Str& desc,
                                std::function<void()> commitAction) {
  Handle<UINotice> notice = StartPanelSupport::CreateBuiltinPanel<UINotice>(kTemplate);
  // Without a panel the caller gets an empty handle, and commitAction is not run.
  if (!notice) return {};
  Platform::Engine::Transform& root = notice->GetTransform();
  using Platform::Engine::Text;
  notice->titleText = StartPanelSupport::FindAt<Text>(root, "Panel/Title");
  notice->titleTextBack = StartPanelSupport::FindAt<Text>(root, "Panel/TitleBack");
  notice->descText = StartPanelSupport::FindAt<Text>(root, "Panel/DescText");
  notice->closeBtn = StartPanelSupport::FindAt<Platform::Engine::Button>(root, "Panel/CloseBtn");
  notice->mCommitAction = std::move(commitAction);
  if (notice->titleText) notice->titleText->SetText(title.str());
  if (notice->titleTextBack) notice->titleTextBack->SetText(title.str());
  if (notice->descText) notice->descText->SetText(desc.str());
  if (notice->closeBtn)
    notice->closeBtn->OnClick().AddListener([notice] {
      UINotice* n = notice.Get();
      if (n == nullptr) return;
      // Copied before the destroy, which may take the notice and its mCommitAction with it; the
      // local copy stays callable whatever becomes of `n`.
      std::function<void()> action = n->mCommitAction;
      StartPanelSupport::DestroyObject(&n->GetSceneObject());
      if (action) action();
    });
  return notice;
}

void UINotice::Start() {
  StartPanelSupport::FitScreen(dynamic_cast<Platform::Engine::RectTransform*>(&GetSceneObject().GetTransform()));
}
