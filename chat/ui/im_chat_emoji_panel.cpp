/*
 * Fills a recycling list with the chat-look rows and turns a tap on one into a sprite tag for the
 * message panel. OnCreate finds the parts and wires the tabs, the list delegate and the press
 * handlers; ReStart then supplies the rows, and the delegate calls back into UpdateItem for the
 * elements on show. Closing rests on clickSelf, which the pointer-down handlers set and Update
 * reads and resets.
 */
#include "chat/ui/im_chat_emoji_panel.h"

#include "chat/ui/chat_markup_paths.h"
#include "chat/ui/emoji_markup.h"
#include "chat/ui/im_chat_emoji_panel_link.h"
#include "config/config_tools.h"
#include "frame/lua_script.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "resources/game_used_res_comp.h"
#include "ui/widgets/ui_event_trigger.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Toggle;

constexpr std::string_view kEmojiSpriteKey = "Picture";

}  // namespace

void ImChatEmojiPanel::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ImChatEmojiPanel, UIBase>("ImChatEmojiPanel", "ImChatEmojiPanel");
}

ImChatEmojiPanel::ImChatEmojiPanel() = default;
ImChatEmojiPanel::~ImChatEmojiPanel() = default;

void ImChatEmojiPanel::OnCreate() {
  UIBase::OnCreate();
  Platform::Engine::Transform& self = GetSceneObject().GetTransform();
  _emojiToggle = ChatMarkupPaths::FindComponent<Toggle>(self, "Top/Emoji");
  _gifToggle = ChatMarkupPaths::FindComponent<Toggle>(self, "Top/Gif");
  _customizeToggle = ChatMarkupPaths::FindComponent<Toggle>(self, "Top/Customize");
  _panelRect = GetSceneObject().GetComponent<Platform::Engine::RectTransform>();
  _scroller = ChatMarkupPaths::FindComponent<Platform::Scroller::Scroller>(self, "ScrollView");
  _topTrans = self.Find("Top");

  // The loaded row serves only as the pattern for the list's cells, so it is switched off itself.
  if (GameObject row = LoadGameObject(kRowTemplatePath, Platform::Engine::HandleOf(&self))) {
    _scrollerCellView = row->GetComponent<Platform::Scroller::ScrollerCellView>();
    row->SetActive(false);
  }

  // Turning one tab on turns the other two off; turning one off changes
  // nothing else.
  const std::vector<Handle<Toggle>> tabs{_emojiToggle, _gifToggle, _customizeToggle};
  for (const Handle<Toggle>& tab : tabs) {
    if (!tab) continue;
    // Switching the others off fires their listeners with isOn false, which return at once, so the
    // calls do not go round in circles.
    tab->OnValueChanged().AddListener([tabs, me = tab](bool isOn) {
      if (!isOn) return;
      for (const Handle<Toggle>& other : tabs)
        if (other && !(other == me)) other->SetIsOn(false);
    });
  }

  _scrollerDelegate = std::make_unique<Delegate>();
  _scrollerDelegate->SetElements(std::make_shared<std::vector<Row>>());
  _scrollerDelegate->ElementPreCell = kElementsPerRow;
  _scrollerDelegate->CellPrefab = _scrollerCellView;
  // Rows take the template's height, cut to a whole number; without a template it stays 0.
  int32_t rowLength = 0;
  if (_scrollerCellView)
    if (auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&_scrollerCellView->GetTransform()))
      rowLength = static_cast<int32_t>(rect->GetRect().height);
  _scrollerDelegate->CellSize = [rowLength](const Row&) { return rowLength; };
  _scrollerDelegate->OnElementUpdate = [this](LuaScript* view, const Row* info,
                                              Platform::Scroller::ScrollerCellView* cell) {
    UpdateItem(view, info, cell);
  };
  // The scroller gets a bare pointer while this panel owns the delegate, so OnRemoved has to take
  // it back.
  if (_scroller) _scroller->Delegate = _scrollerDelegate.get();

  // The other two tabs too: a press on a tab of the picker must not close
  // it.
  for (SceneObject* part : {&GetSceneObject(), _topTrans ? &_topTrans->GetSceneObject() : nullptr,
                            _emojiToggle ? &_emojiToggle->GetSceneObject() : nullptr,
                            _gifToggle ? &_gifToggle->GetSceneObject() : nullptr,
                            _customizeToggle ? &_customizeToggle->GetSceneObject() : nullptr}) {
    if (part == nullptr) continue;
    if (Handle<UIEventTrigger> trigger = UIEventTrigger::Get(part))
      trigger->onPointerDown = [this](const UIEventTrigger::PointerEventData&, SceneObject*) {
        MarkClickSelf();
      };
  }
}

void ImChatEmojiPanel::ReStart() {
  if (_emojiToggle) _emojiToggle->SetIsOn(true);
  // A fresh list is built and handed over before ReloadData, which would otherwise lay out the
  // former rows. Without a chat-look table the list is empty.
  auto rows = std::make_shared<std::vector<Row>>();
  if (const auto all = ConfigTools::GetAllChatLookParam())
    for (const Row& row : *all) rows->push_back(row);
  if (_scrollerDelegate) _scrollerDelegate->SetElements(std::move(rows));
  if (_scroller) _scroller->ReloadData(0);
}

std::string ImChatEmojiPanel::EmojiTagOf(const ChatLookConfigParam& row) {
  const GameUsedResComp* res = GameUsedResComp::Current();
  // The index is looked up by the row's ID, not its picture name. Index 7 gives "<sprite=7>"; a
  // missing resource component counts as -1, the same as an unknown emoji.
  const int32_t index =
      res != nullptr ? res->GetCharIndex_Emoji(kEmojiSpriteKey, std::to_string(row.ID)) : -1;
  if (index < 0) return {};
  return EmojiMarkup::SpriteTag(index);
}

void ImChatEmojiPanel::UpdateItem(LuaScript* luaScript, const Row* info,
                                  Platform::Scroller::ScrollerCellView* cellView) {
  if (luaScript == nullptr) return;
  SceneObject& element = luaScript->GetSceneObject();
  // A slot without an emoji is hidden: at eight a row, 20 emojis leave four slots over in the
  // third row.
  if (info == nullptr || *info == nullptr) {
    element.SetActive(false);
    return;
  }
  if (cellView != nullptr) cellView->GetSceneObject().SetActive(true);
  element.SetActive(true);
  const Handle<Platform::Engine::Transform> btnTrans = element.GetTransform().Find("Btn");
  if (!btnTrans) return;
  SceneObject& btnObject = btnTrans->GetSceneObject();
  if (Handle<Platform::Engine::Image> image = btnObject.GetComponent<Platform::Engine::Image>()) {
    const SpritePtr sprite = LoadSprite(std::string(kSpritePrefix) + (*info)->ChatPictureID.str());
    image->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  }
  if (Handle<Platform::Engine::Button> button = btnObject.GetComponent<Platform::Engine::Button>()) {
    // Elements are reused as the list scrolls. Without this a tap would also insert the emojis the
    // element showed before. The new listener holds its own reference to the row, so it does not
    // depend on info after this call.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this, row = *info] {
      const std::string tag = EmojiTagOf(*row);
      if (!tag.empty()) InsertEmoji(tag);
    });
  }
  // A button takes the press itself, so it needs its own mark; the handler is assigned, not added,
  // and binding again replaces it.
  if (Handle<UIEventTrigger> trigger = UIEventTrigger::Get(&btnObject))
    trigger->onPointerDown = [this](const UIEventTrigger::PointerEventData&, SceneObject*) {
      MarkClickSelf();
    };
}

// A press inside sets clickSelf before this runs, so the panel stays open and the release clears
// the mark. A press elsewhere finds it false and hides the panel. Without the reset on release,
// the next outside press would be ignored.
void ImChatEmojiPanel::Update() {
  // Runs after the press's pointer-down handlers of the same frame.
  if (Platform::Engine::Input::GetMouseButtonDown(0) && !clickSelf) {
    GetSceneObject().SetActive(false);
    return;
  }
  if (Platform::Engine::Input::GetMouseButtonUp(0)) clickSelf = false;
}

void ImChatEmojiPanel::OnRemoved() {
  // The pointer is cleared only if it is still this panel's, so a delegate set by someone else
  // survives.
  if (_scroller && _scroller->Delegate == _scrollerDelegate.get()) _scroller->Delegate = nullptr;
  UIBase::OnRemoved();
}

void ImChatEmojiPanel::InsertEmoji(const std::string& tag) {
  ChatEmojiLink::InsertPlainContent(chatPanel, tag);
}
