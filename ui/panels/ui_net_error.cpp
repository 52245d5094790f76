/*
 * Builds a fresh error dialog for each Show call, fills in its texts and wires its buttons. Show
 * writes the labels by child path, then NetErrorBindButton decides from the same label whether a
 * button is visible and attaches its action. The dialog ends itself: each wired button destroys
 * the dialog's object.
 */
#include "ui/panels/ui_net_error.h"

#include <utility>

#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/panels/start_panel_support.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// Shows the button at `path` only with a label; a press runs `action`,
// then closes the dialog.
void NetErrorBindButton(SceneObject& dialog, std::string_view path, const CommonLang::Str& label,
                        std::function<void()> action) {
  Platform::Engine::Transform* at = StartPanelSupport::FindPath(dialog.GetTransform(), path);
  if (at == nullptr) return;
  // An empty label hides the button, so passing no cancel text gives a dialog with only the commit
  // button.
  at->GetSceneObject().SetActive(!label.empty());
  auto button = at->GetSceneObject().GetComponent<Platform::Engine::Button>();
  if (!button) return;
  // The listener keeps a handle, not a reference: the action may already have removed the dialog,
  // and DestroyObject ignores null.
  const Handle<SceneObject> self = Platform::Engine::HandleOf(&dialog);
  button->OnClick().AddListener([self, action = std::move(action)] {
    // The action runs while the dialog still exists; an empty one is skipped and the press just
    // closes.
    if (action) action();
    StartPanelSupport::DestroyObject(self.Get());
  });
}

}  // namespace

Handle<UINetError> UINetError::Show(const CommonLang::Str& title, const CommonLang::Str& desc,
                                    const CommonLang::Str& strCommitBtn, const CommonLang::Str& strCancelBtn,
                                    std::function<void()> commitAction, std::function<void()> cancelAction,
                                    bool showClose) {
  Handle<UINetError> dialog = StartPanelSupport::CreateBuiltinPanel<UINetError>(kTemplate);
  // With no dialog built, neither action will ever run; the empty handle tells the caller so.
  if (!dialog) return {};
  SceneObject& obj = dialog->GetSceneObject();
  Platform::Engine::Transform& root = obj.GetTransform();
  StartPanelSupport::SetTextAt(root, "Common_ThirdPanel/titleTrans/title", title);
  StartPanelSupport::SetTextAt(root, "LangText", desc);
  // In the template the label child is named "TextCancel" under both buttons; the parent tells
  // them apart.
  StartPanelSupport::SetTextAt(root, "Panel/BtnOk/TextCancel", strCommitBtn);
  StartPanelSupport::SetTextAt(root, "Panel/BtnCancel/TextCancel", strCancelBtn);
  NetErrorBindButton(obj, "Panel/BtnOk", strCommitBtn, std::move(commitAction));
  NetErrorBindButton(obj, "Panel/BtnCancel", strCancelBtn, std::move(cancelAction));
  if (Platform::Engine::Transform* close = StartPanelSupport::FindPath(root, "Common_ThirdPanel/CloseBtn")) {
    close->GetSceneObject().SetActive(showClose);
    if (auto button = close->GetSceneObject().GetComponent<Platform::Engine::Button>()) {
      const Handle<SceneObject> self = Platform::Engine::HandleOf(&obj);
      // Closing this way runs neither the commit nor the cancel action.
      button->OnClick().AddListener([self] { StartPanelSupport::DestroyObject(self.Get()); });
    }
  }
  return dialog;
}
