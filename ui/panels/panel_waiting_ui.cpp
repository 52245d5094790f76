/*
 * Shows one reusable waiting overlay whose title is followed by a changing row of dots. Create
 * builds it when there is none and otherwise shows the same object again, while Close only hides
 * it. Create starts the dots routine under a key, and Close and OnDestroy stop it.
 */
#include "ui/panels/panel_waiting_ui.h"

#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/res_main.h"
#include "ui/panels/start_panel_support.h"

namespace {

using Platform::Engine::Handle;

Platform::Engine::Routine WaitingDots(Handle<PanelWaitingUI> panel) {
  while (panel && panel->play) {
    // With a limit of 3 and a count of 0, the rows are 1, 2, 3, 0 and then 1 dots long.
    if (++panel->count > PanelWaitingUI::kMaxDots) panel->count = 0;
    if (panel->Text) {
      std::string& text = *panel->sb;
      text.assign(panel->title.str()).append(static_cast<size_t>(panel->count), '.');
      panel->Text->SetText(text);
    }
    co_await Platform::Engine::WaitSeconds(panel->wait);
  }
}

}  // namespace

Handle<PanelWaitingUI> PanelWaitingUI::Create() {
  if (!instance) {
    Handle<PanelWaitingUI> made = StartPanelSupport::CreateBuiltinPanel<PanelWaitingUI>(kTemplate);
    if (!made) return {};
    // Must come before the routine starts, because the dots are written through the builder taken
    // here.
    made->SetUp();
    instance = made;
  }
  PanelWaitingUI* panel = instance.Get();
  Platform::Engine::Transform& t = panel->GetSceneObject().GetTransform();
  // Moves the overlay behind its last sibling in the order: among 4 children it gets index 3.
  // Without a parent it keeps its index.
  t.SetSiblingIndex(t.GetParent() ? t.GetParent()->ChildCount() - 1 : t.GetSiblingIndex());
  panel->GetSceneObject().SetActive(true);
  // A close stops the dots; showing again must let them run.
  panel->play = true;
  StartPanelSupport::StartKey(kRoutineKey, WaitingDots(instance));
  return instance;
}

void PanelWaitingUI::Close() {
  PanelWaitingUI* panel = instance.Get();
  if (panel == nullptr) return;
  panel->GetSceneObject().SetActive(false);
  panel->play = false;
  StartPanelSupport::StopKey(kRoutineKey);
}

void PanelWaitingUI::SetUp() {
  Text = StartPanelSupport::FindAt<Platform::Engine::Text>(GetSceneObject().GetTransform(), "Text");
  // Looked up once for each overlay built; the routine rebuilds the text from it on every pass.
  title = Resource::ResMain::LocalLanguage(kTitleText);
  sb = StringBuilderPool::Instance().Get();
}

void PanelWaitingUI::OnDestroy() {
  // The dots of a destroyed overlay must not outlive it.
  if (instance.Get() == nullptr || instance.Get() == this) StartPanelSupport::StopKey(kRoutineKey);
  if (sb) StringBuilderPool::Instance().Put(sb);
  sb = nullptr;
}
