/*
 * Fills one row of the friend panel from a chat user and turns its input into calls on the panel's
 * actions. RefreshItem stores the user, the scroll rect and the chat window, and the handlers read
 * them at event time, so listeners attached once serve whichever user the row shows now. Listeners
 * and callbacks reach the row through a handle and do nothing once that yields null. Only the
 * add-friend request goes to the chat client directly, and its reply marks the user before it
 * touches the row.
 */
#include "chat/ui/item_chat_friend.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
#include "chat/ui/chat_items_support.h"
#include "config/config_tools.h"
#include "config/lang_text.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "im/core/im_game_user_info.h"
#include "im/core/im_user_entity.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/widgets/ui_event_trigger.h"

namespace {

using Platform::Engine::Handle;
namespace Support = ChatItemsSupport;

// A null image is skipped; a null sprite still reaches SetSprite, as an empty name.
void ChatFriendSetSprite(Platform::Engine::Image* image, const UIBase::SpritePtr& sprite) {
  if (image != nullptr) image->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
}

std::string ChatFriendSpritePath(const CommonLang::Str& key) {
  if (key.IsNullOrEmpty()) return {};
  // The key is profile text, so a lookup that throws gives an empty path and the rest of the row
  // is still filled.
  try {
    return Fun::GetSpritePath(key.str());
  } catch (const std::exception&) {
    return {};
  }
}

// Profile seconds in milliseconds, saturated: the profile is another
// player's text and may hold any number.
int64_t ChatFriendMilliseconds(int64_t seconds) {
  // The division rounds down to 9223372036854775, and 1000 times that still fits in 64 bits. One
  // second more would overflow, which is undefined for signed numbers, so the limit is returned
  // instead; 90 simply gives 90000.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 1000;
  if (seconds > kMax) return std::numeric_limits<int64_t>::max();
  if (seconds < -kMax) return std::numeric_limits<int64_t>::min();
  return seconds * 1000;
}

}  // namespace

void Item_ChatFriend::OnCreate() {
  UIBase::OnCreate();
  EnsureParts();
}

void Item_ChatFriend::Start() { EnsureParts(); }

void Item_ChatFriend::EnsureParts() {
  // OnCreate, Start and each refresh come through here. The flag stops a second pass, which would
  // add the listeners again and report one click twice.
  if (mPartsFound || IsDestroyed()) return;
  // A template builds its children after the root's components.
  if (GetTransform().ChildCount() == 0) return;
  // The parts come first because AttachInput reads their handles and skips the empty ones.
  FindParts();
  AttachInput();
  mPartsFound = true;
}

void Item_ChatFriend::FindParts() {
  using Support::FindAt;
  using namespace Platform::Engine;
  const Transform& root = GetTransform();
  _containerRect = FindAt<RectTransform>(root, "Container");
  _headIconImg = FindAt<Image>(root, "Container/HeadIcon/Head/IconImg");
  _headFrameImg = FindAt<Image>(root, "Container/HeadIcon/FrameImg");
  if (Transform* head = Support::FindPath(root, "Container/HeadIcon"))
    _headIconEventTrigger = UIEventTrigger::Get(&head->GetSceneObject());
  _nameText = FindAt<LangText>(root, "Container/NameText");
  _powerText = FindAt<LangText>(root, "Container/Power/Text");
  _offlineTimeText = FindAt<LangText>(root, "Container/OfflineTimeText");
  _serverNameText = FindAt<LangText>(root, "Container/ServerNameText");
  _sendMsgBtn = FindAt<Button>(root, "Container/SendMsgBtn");
  _addFriendBtn = FindAt<Button>(root, "Container/AddFriendBtn");
  _addFriendIconImg = FindAt<Image>(root, "Container/AddFriendBtn/Image");
  _refuseBtn = FindAt<Button>(root, "Container/RefuseBtn");
  _agreeBtn = FindAt<Button>(root, "Container/AgreeBtn");
  _toggle = FindAt<Toggle>(root, "Container/Toggle");
}

void Item_ChatFriend::AttachInput() {
  const Handle<Item_ChatFriend> self = Platform::Engine::HandleOf(this);
  const auto call = [self](void (Item_ChatFriend::*member)()) {
    return [self, member] {
      if (Item_ChatFriend* item = self.Get()) (item->*member)();
    };
  };
  if (Platform::Engine::Button* b = _sendMsgBtn.Get()) b->OnClick().AddListener(call(&Item_ChatFriend::OnSendMsgClick));
  if (Platform::Engine::Button* b = _refuseBtn.Get()) b->OnClick().AddListener(call(&Item_ChatFriend::OnRefuseClick));
  if (Platform::Engine::Button* b = _agreeBtn.Get()) b->OnClick().AddListener(call(&Item_ChatFriend::OnAgreeClick));
  if (Platform::Engine::Button* b = _addFriendBtn.Get())
    b->OnClick().AddListener(call(&Item_ChatFriend::OnAddFriendClick));
  if (Platform::Engine::Toggle* toggle = _toggle.Get())
    toggle->OnValueChanged().AddListener([self](bool isOn) {
      if (Item_ChatFriend* item = self.Get()) item->OnToggleChanged(isOn);
    });
  if (UIEventTrigger* trigger = _headIconEventTrigger.Get()) {
    trigger->onPointerDown = [self](const Platform::Engine::PointerEvent&, Platform::Engine::SceneObject*) {
      if (Item_ChatFriend* item = self.Get()) item->OnHeadIconPointerDown();
    };
    // Drags that start on the head icon arrive at its trigger, so they are handed on to let the
    // list scroll. The scroll rect is looked up at event time and so is the one from the latest
    // refresh.
    const auto pass = [self](void (Platform::Engine::ScrollRect::*member)(const Platform::Engine::PointerEvent&)) {
      return [self, member](const Platform::Engine::PointerEvent& e, Platform::Engine::SceneObject*) {
        Item_ChatFriend* item = self.Get();
        if (item == nullptr) return;
        if (Platform::Engine::ScrollRect* scroll = item->parentScrollRect.Get()) (scroll->*member)(e);
      };
    };
    trigger->onBeginDrag = pass(&Platform::Engine::ScrollRect::OnBeginDrag);
    trigger->onDrag = pass(&Platform::Engine::ScrollRect::OnDrag);
    trigger->onEndDrag = pass(&Platform::Engine::ScrollRect::OnEndDrag);
  }
}

// Clearing the actions also releases whatever their closures captured. The handlers test each
// action before calling it, so later input reports nothing.
void Item_ChatFriend::ClearScriptHooks() {
  ToggleAction = nullptr;
  SendMsgAction = nullptr;
  RefuseAction = nullptr;
  AgreeAction = nullptr;
}

// 0 stands for no user; the handlers check imUserEntity first, so they do not pass that 0 to the
// panel.
int64_t Item_ChatFriend::UserId() const { return imUserEntity != nullptr ? imUserEntity->IMUserID : 0; }

void Item_ChatFriend::MoveContent(float x, float duration, std::function<void()> onEnd) {
  Support::SlideContent(_containerRect.Get(), mContentTween, x, duration, std::move(onEnd));
}

// Input is switched through the raycast target of the image on the button's own object, not
// through the button's state. The gray look goes to that image and to the icon, each only if
// present.
void Item_ChatFriend::SetAddFriendState(bool takesInput, bool gray) {
  Platform::Engine::Button* button = _addFriendBtn.Get();
  Platform::Engine::Image* image =
      button != nullptr ? button->GetSceneObject().GetComponent<Platform::Engine::Image>().Get() : nullptr;
  if (image != nullptr) {
    image->SetRaycastTarget(takesInput);
    Fun::SetImageGray(*image, gray, false, true);
  }
  if (Platform::Engine::Image* icon = _addFriendIconImg.Get()) Fun::SetImageGray(*icon, gray, false, true);
}

void Item_ChatFriend::RefreshItem(const CommonLang::Ref<IMUserEntity>& userEntity,
                                  Platform::Engine::ScrollRect* scrollRect, int32_t toggleType, bool isBatchStatus,
                                  bool /*isAllSelectStatus*/, int32_t itemType, bool isSelect, UI_Chat* chatPanel) {
  EnsureParts();
  imUserEntity = userEntity;
  parentScrollRect = Platform::Engine::HandleOf(scrollRect);
  Support::SetActive(_sendMsgBtn.Get(), toggleType == 1);
  Support::SetActive(_refuseBtn.Get(), toggleType == 2);
  Support::SetActive(_agreeBtn.Get(), toggleType == 2);
  Support::SetActive(_addFriendBtn.Get(), toggleType == 3);
  uiChatPanel = Support::HandleOfWindow(chatPanel);

  // The snap sets where the slide further down starts. With itemType 2 and batch mode off, the
  // content jumps to 172 and then glides to 0 in half a second; other item types start from where
  // the content stands.
  if (itemType == 2)
    MoveContent(kBatchX, 0);
  else if (itemType == 1)
    MoveContent(kClosedX, 0);

  gameUserInfo = userEntity != nullptr ? IMGameUserInfo::Create(userEntity->GameUserInfo) : nullptr;
  if (const IMGameUserInfo* info = gameUserInfo.get()) {
    ChatFriendSetSprite(_headIconImg.Get(), LoadSprite(ChatFriendSpritePath(info->UserHeadIcon)));
    if (Platform::Engine::Image* frame = _headFrameImg.Get()) {
      ChatFriendSetSprite(frame, LoadSprite(ChatFriendSpritePath(info->UserHeadFrame)));
      frame->SetNativeSize();
    }
    if (LangText* name = _nameText.Get()) name->SetText(Support::EscapeName(info->UserName.view()));
    if (LangText* power = _powerText.Get()) power->SetNum(info->UserPower);
    if (LangText* time = _offlineTimeText.Get()) {
      const int64_t ms = ChatFriendMilliseconds(info->OfflineTime);
      time->SetText(TimeHelper::GetOfflineTimeFormat(ms));
      // The time helper's result of -1 selects the online colour; every other result selects the
      // offline one.
      time->SetColor(Fun::GetColor(TimeHelper::GetOfflineTime(ms) == -1 ? kOnlineColor : kOfflineColor));
    }
    if (LangText* server = _serverNameText.Get())
      server->SetText(Support::Lang(910310241) + std::to_string(info->ServerID));
  }

  IsBatchStatus = isBatchStatus;
  // IsBatchStatus is already set here, so a notifying change would pass the check in
  // OnToggleChanged and report a choice the player did not make.
  if (Platform::Engine::Toggle* toggle = _toggle.Get()) toggle->SetIsOnWithoutNotify(isSelect);
  if (isBatchStatus) {
    Support::SetActive(_toggle.Get(), true);
    MoveContent(kBatchX, kSlideTime);
  } else {
    // The toggle is hidden only when the closing slide ends, so it stays visible while the content
    // moves back. The handle covers a row destroyed during the slide.
    const Handle<Item_ChatFriend> self = Platform::Engine::HandleOf(this);
    MoveContent(kClosedX, kSlideTime, [self] {
      if (Item_ChatFriend* item = self.Get()) Support::SetActive(item->_toggle.Get(), false);
    });
  }

  // Three cases: a friend, or a user already applied to, gives a gray button without input; anyone
  // else gives a normal button that takes input. Other tabs hide the button, so its state is left
  // alone there.
  if (toggleType == 3 && userEntity != nullptr) {
    if (userEntity->friendState)
      SetAddFriendState(false, true);
    else
      SetAddFriendState(!userEntity->applicationState, userEntity->applicationState);
  }
}

void Item_ChatFriend::OnSendMsgClick() {
  if (SendMsgAction && imUserEntity != nullptr) SendMsgAction(UserId());
}
void Item_ChatFriend::OnRefuseClick() {
  if (RefuseAction && imUserEntity != nullptr) RefuseAction(UserId());
}
void Item_ChatFriend::OnAgreeClick() {
  if (AgreeAction && imUserEntity != nullptr) AgreeAction(UserId());
}

void Item_ChatFriend::OnToggleChanged(bool isOn) {
  if (IsBatchStatus && ToggleAction && imUserEntity != nullptr) ToggleAction(isOn, UserId());
}

void Item_ChatFriend::OnAddFriendClick() {
  // This reference keeps the user alive until the reply and later tells whether the row still
  // shows the same one.
  const CommonLang::Ref<IMUserEntity> user = imUserEntity;
  if (user == nullptr || user->friendState || user->applicationState) return;
  GameIMChat* chat = GameIMChat::Instance();
  if (chat == nullptr || chat->IMChatUsers == nullptr) return;
  const Handle<Item_ChatFriend> self = Platform::Engine::HandleOf(this);
  chat->IMChatUsers->RequestAddFriend(user->IMUserID, [self, user] {
    // Set even when the row is gone or reused, so a later refresh with this same entity draws the
    // button gray.
    user->applicationState = true;
    // The row may show someone else by the time the reply comes.
    Item_ChatFriend* item = self.Get();
    if (item != nullptr && item->imUserEntity == user) item->SetAddFriendState(false, true);
  });
}

void Item_ChatFriend::OnHeadIconPointerDown() {
  if (imUserEntity == nullptr) return;
  // The callbacks hold the window's handle and not the row, so they still work after the row is
  // recycled or destroyed.
  const Handle<UI_Chat> window = uiChatPanel;
  ConfigTools::ShowPlayerInfoUI(
      imUserEntity->GameUserID, [window] { Support::SetWindowActive(Support::WindowOf(window), true); },
      [window] { Support::SetWindowActive(Support::WindowOf(window), false); });
}
