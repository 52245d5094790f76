/*
 * Builds the emoji pager from the chat-look configuration and turns a click on a picture into
 * placeholder text. OnCreate wires the scroller to a delegate that starts without pages, and Start
 * then fills in the pages and reloads. For each page shown, the delegate calls UpdateItem, which
 * only hands the names to the EmojiItemPanel; RefreshScrollView later reads them to bind single
 * items.
 */
#include "chat/ui/chat_emoji_panel.h"

#include "chat/ui/chat_markup_paths.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Handle;

}  // namespace

// --- EmojiItemPanel

void EmojiItemPanel::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<EmojiItemPanel, UIBase>("EmojiItemPanel", "EmojiItemPanel");
}

void EmojiItemPanel::RefreshScrollView(Platform::Engine::SceneObject& item, int32_t index) {
  // The lower bound is tested before the cast, so a negative index can't turn into a huge one.
  // With 3 names, 1 to 3 are valid and 3 reads slot 2.
  if (index < 1 || static_cast<size_t>(index) > emojiNameList.size()) return;
  const std::string& name = emojiNameList[static_cast<size_t>(index - 1)];
  if (Handle<Platform::Engine::Image> image = item.GetComponent<Platform::Engine::Image>()) {
    const SpritePtr sprite = LoadSprite(std::string(kSpritePrefix) + name);
    image->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  }
  if (Handle<Platform::Engine::Button> button = item.GetComponent<Platform::Engine::Button>()) {
    // A re-bound item answers for its new emoji only, not once for every
    // name it ever showed.
    button->OnClick().RemoveAllListeners();
    // The name is copied into the listener because RefreshView may replace the list while the
    // button lives on. onEmojiPicked is looked up at click time, so it may be set after binding.
    button->OnClick().AddListener([this, name] {
      if (onEmojiPicked) onEmojiPicked("<quad name=" + name + " />");
    });
  }
}

// --- ChatEmojiPanel

void ChatEmojiPanel::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ChatEmojiPanel, UIBase>("ChatEmojiPanel", "ChatEmojiPanel");
}

ChatEmojiPanel::ChatEmojiPanel() = default;
ChatEmojiPanel::~ChatEmojiPanel() {
  // The scroller holds a plain pointer to the delegate this panel owns, so it is detached before
  // the members are destroyed. A delegate set by someone else is left in place.
  if (Platform::Scroller::Scroller* list = scroller.Get(); list != nullptr && list->Delegate == scrollerDelegate.get())
    list->Delegate = nullptr;
}

void ChatEmojiPanel::OnCreate() {
  UIBase::OnCreate();
  Platform::Engine::Transform& self = GetSceneObject().GetTransform();
  scroller = ChatMarkupPaths::FindComponent<Platform::Scroller::Scroller>(self, "Container");
  if (GameObject page = LoadGameObject(kPageTemplatePath, Platform::Engine::HandleOf(&self))) {
    scrollerCellView = page->GetComponent<Platform::Scroller::ScrollerCellView>();
    // The loaded page serves only as the template for cells, so it is hidden itself.
    page->SetActive(false);
  }
  scrollerDelegate = std::make_unique<Delegate>();
  scrollerDelegate->SetElements(std::make_shared<std::vector<Page>>());
  scrollerDelegate->ElementPreCell = 1;
  scrollerDelegate->CellPrefab = scrollerCellView;
  // The width is read once, cut to a whole number and captured by value, so later resizing doesn't
  // alter the cell size. Without a template it stays 0.
  int32_t pageLength = 0;
  if (scrollerCellView)
    if (auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&scrollerCellView->GetTransform()))
      pageLength = static_cast<int32_t>(rect->GetRect().width);
  scrollerDelegate->CellSize = [pageLength](const Page&) { return pageLength; };
  scrollerDelegate->OnElementUpdate = [this](EmojiItemPanel* page, const Page* names,
                                             Platform::Scroller::ScrollerCellView* cell) {
    UpdateItem(page, names, cell);
  };
  if (scroller) scroller->Delegate = scrollerDelegate.get();
}

void ChatEmojiPanel::Start() {
  if (!scrollerDelegate) return;
  // The new pages must be in place before ReloadData, which would otherwise work from the empty
  // list set in OnCreate.
  scrollerDelegate->SetElements(std::make_shared<std::vector<Page>>(BuildPages()));
  if (scroller) scroller->ReloadData(0);
}

std::vector<ChatEmojiPanel::Page> ChatEmojiPanel::BuildPages() {
  std::vector<Page> pages;
  // Either configuration hook may be unset. Without groups there are no pages; without ids each
  // group still gets an empty page.
  const auto groups = ConfigTools::GetChatLookGroupList ? ConfigTools::GetChatLookGroupList() : nullptr;
  const auto ids = ConfigTools::GetAllChatLookIdList ? ConfigTools::GetAllChatLookIdList() : nullptr;
  if (groups == nullptr) return pages;
  // All ids are scanned again for each group. If rows 10, 11 and 12 belong to groups 1, 2 and 1,
  // the pages hold the pictures of 10 and 12, then that of 11.
  for (const int32_t group : *groups) {
    Page names;
    if (ids != nullptr)
      for (const int32_t id : *ids) {
        const CommonLang::Ref<ChatLookConfigParam> row = ConfigTools::GetChatLookConfigParam(id);
        if (row != nullptr && row->ChatLookGroup == group) names.push_back(row->ChatPictureID.str());
      }
    pages.push_back(std::move(names));
  }
  return pages;
}

void ChatEmojiPanel::UpdateItem(EmojiItemPanel* page, const Page* names,
                                Platform::Scroller::ScrollerCellView* /*cellView*/) {
  if (page == nullptr) return;
  // Null names clear the page, so a reused one doesn't keep its former pictures' names.
  page->RefreshView(names != nullptr ? *names : Page());
}

// --- ChatSettingPanel

void ChatSettingPanel::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ChatSettingPanel, UIBase>("ChatSettingPanel", "ChatSettingPanel");
}

void ChatSettingPanel::OnCreate() {
  UIBase::OnCreate();
  closeBtn = ChatMarkupPaths::FindComponent<Platform::Engine::Button>(GetSceneObject().GetTransform(),
                                                                      "Title/CloseBtn");
  if (closeBtn) closeBtn->OnClick().AddListener([] {});
}
