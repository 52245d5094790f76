/*
 * Keeps at most one detail page registered, fills it and passes the player's answer to the
 * callback given with it. Show builds the page and stores the ids and the callback, Start turns
 * the ids into texts, and a routine then fits the scroll content to the text. The agree and refuse
 * buttons go through Choice, while the close button goes straight to DestroyPanelDesc. The static
 * handle and flag are shared between pages, so the order of replacing, clearing and destroying
 * matters.
 */
#include "ui/panels/panel_permission_desc.h"

#include <utility>

#include "platform/engine/rect_transform.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/res_main.h"
#include "ui/panels/start_panel_support.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;

Platform::Engine::Routine PermissionDescGrow(Handle<PanelPermissionDesc> page) {
  // Start sets the text just before it starts this routine, so the height is read a frame later.
  // The page may be closed in that frame, hence the new lookup through the handle. A text 1200
  // high gives a content 1700 high.
  co_await Platform::Engine::NextFrame{};
  PanelPermissionDesc* p = page.Get();
  if (p == nullptr || !p->contentRect || !p->descText) co_return;
  const auto* text = dynamic_cast<const RectTransform*>(&p->descText->GetSceneObject().GetTransform());
  if (text == nullptr) co_return;
  p->contentRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                            text->GetRect().height + PanelPermissionDesc::kContentMargin);
}

}  // namespace

Handle<PanelPermissionDesc> PanelPermissionDesc::Show(int32_t titleId, int32_t textID,
                                                      std::function<void(bool)> onPlayerChoice) {
  // The old page is closed even when the new one then fails to build: the caller gets an empty
  // handle and no page is registered.
  DestroyPanelDesc();
  Handle<PanelPermissionDesc> page = StartPanelSupport::CreateBuiltinPanel<PanelPermissionDesc>(kTemplate);
  if (!page) return {};
  page->SetUp();
  // Start reads both ids, so they must be set before it runs.
  page->titleId = titleId;
  page->textId = textID;
  page->onPlayerChoice = std::move(onPlayerChoice);
  panelDesc = page;
  IsShow = true;
  return page;
}

void PanelPermissionDesc::SetUp() {
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  using Platform::Engine::Button;
  using Platform::Engine::Text;
  closeBtn = StartPanelSupport::FindAt<Button>(root, "Panel/CloseBtn");
  titleText = StartPanelSupport::FindAt<Text>(root, "Panel/Title");
  titleTextBack = StartPanelSupport::FindAt<Text>(root, "Panel/TitleBack");
  descText = StartPanelSupport::FindAt<Text>(root, "Panel/Scroll/Content/DescText");
  contentRect = StartPanelSupport::FindAt<RectTransform>(root, "Panel/Scroll/Content");
  if (closeBtn) closeBtn->OnClick().AddListener([] { DestroyPanelDesc(); });
  // The listeners hold a handle instead of `this`, so a press that comes after the page is gone
  // does nothing.
  const Handle<PanelPermissionDesc> self = Platform::Engine::HandleOf(this);
  for (const auto& [path, choice] : {std::pair{"Panel/BtnAgree", true}, std::pair{"Panel/BtnRefuse", false}})
    if (auto button = StartPanelSupport::FindAt<Button>(root, path))
      button->OnClick().AddListener([self, choice = choice] {
        if (PanelPermissionDesc* p = self.Get()) p->Choice(choice);
      });
}

void PanelPermissionDesc::Start() {
  using Resource::ResMain;
  StartPanelSupport::FitScreen(dynamic_cast<RectTransform*>(&GetSceneObject().GetTransform()));
  const std::string title = ResMain::LocalLanguage(titleId).str();
  if (titleText) titleText->SetText(title);
  if (titleTextBack) titleTextBack->SetText(title);
  if (descText) descText->SetText(ResMain::LocalLanguage(textId).str());
  StartRoutine(PermissionDescGrow(Platform::Engine::HandleOf(this)), "GrowContent");
}

void PanelPermissionDesc::Choice(bool agreeChoice) {
  // Reported before the page is destroyed, because the callback is a member of the page.
  if (onPlayerChoice) onPlayerChoice(agreeChoice);
  DestroyPanelDesc();
}

void PanelPermissionDesc::DestroyPanelDesc() {
  PanelPermissionDesc* page = panelDesc.Get();
  // Cleared before the destruction, so that OnDestroy finds no page registered and resets IsShow,
  // unless a newer page has taken the handle by then.
  panelDesc = nullptr;
  if (page != nullptr) StartPanelSupport::DestroyObject(&page->GetSceneObject());
}

void PanelPermissionDesc::OnDestroy() {
  // A page replaced by a newer one must not hide the newer one's flag.
  PanelPermissionDesc* shown = panelDesc.Get();
  if (shown == nullptr || shown == this) IsShow = false;
}
