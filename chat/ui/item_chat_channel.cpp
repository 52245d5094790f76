/*
 * Shows one conversation row and turns its clicks, toggle and drags into the callbacks its owner
 * sets. EnsureParts must succeed before anything is visible, so creation, start and refresh all
 * try it. RefreshItem takes in a channel, places the sliding container for normal or batch mode,
 * then fills in the other member's name and pictures and the last message. The drag handlers
 * decide once per drag between sliding the row and scrolling the parent list, and every slide goes
 * through MoveContent.
 */
#include "chat/ui/item_chat_channel.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "chat/client/chat_channels.h"
#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
// open_channel.h needs the message record complete.
#include "im/core/message.h"
#include "chat/client/open_channel.h"
#include "chat/ui/chat_items_support.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "im/core/im_channel_entity.h"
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

// Yields 0 when there is no chat or no logged-in user.
int64_t ChatChannelSelfId() {
  GameIMChat* chat = GameIMChat::Instance();
  if (chat == nullptr) return 0;
  const CommonLang::Ref<IMUserEntity> user = chat->IMUser();
  return user != nullptr ? user->IMUserID : 0;
}

// The first member that is not the logged-in user; 0 for none.
int64_t ChatChannelOtherMember(const IMChannelEntity& channel) {
  // With members 5 and 9 and user 5 the result is 9. In a larger channel it is just the first
  // other member in list order.
  if (channel.members == nullptr) return 0;
  const int64_t self = ChatChannelSelfId();
  for (int32_t i = 0; i < channel.members->Count(); ++i)
    if ((*channel.members)[i] != self) return (*channel.members)[i];
  return 0;
}

void ChatChannelSetSprite(Platform::Engine::Image* image, const UIBase::SpritePtr& sprite) {
  if (image != nullptr) image->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
}

std::string ChatChannelSpritePath(const CommonLang::Str& key) {
  if (key.IsNullOrEmpty()) return {};
  // A lookup that throws becomes an empty path; otherwise the exception would leave RefreshItem
  // half done, with the name set but not the last message.
  try {
    return Fun::GetSpritePath(key.str());
  } catch (const std::exception&) {
    return {};
  }
}

void ChatChannelColor(Platform::Engine::Graphic* graphic, const char* hex) {
  if (graphic != nullptr) graphic->SetColor(Fun::GetColor(hex));
}

}  // namespace

void Item_ChatChannel::OnCreate() {
  UIBase::OnCreate();
  const ConstantConfig* constant = ConfigMain::constant.get();
  // Without the config the threshold is 0, so the smallest sideways movement counts as a swipe.
  DragDistance = constant != nullptr ? constant->ChatLeftSlideDistance : 0;
  EnsureParts();
}

void Item_ChatChannel::Start() { EnsureParts(); }

void Item_ChatChannel::EnsureParts() {
  // The flag lets the wiring run once only. AttachInput adds listeners, so a second pass would
  // make each click fire twice.
  if (mPartsFound || IsDestroyed()) return;
  // A template builds its children after the root's components.
  if (GetTransform().ChildCount() == 0) return;
  // The parts have to be found before AttachInput, which skips those that are missing.
  FindParts();
  AttachInput();
  mPartsFound = true;
}

void Item_ChatChannel::FindParts() {
  using Support::FindAt;
  using namespace Platform::Engine;
  const Transform& root = GetTransform();
  _selectImg = FindAt<Image>(root, "Select");
  _selectBtn = FindAt<Button>(root, "Select");
  // The drag trigger sits on the same object as the select button, so one area takes both clicks
  // and drags.
  if (Transform* select = Support::FindPath(root, "Select"))
    _eventTrigger = UIEventTrigger::Get(&select->GetSceneObject());
  _containerRect = FindAt<RectTransform>(root, "Select/Container");
  _toggle = FindAt<Toggle>(root, "Select/Container/Toggle");
  _headIconImg = FindAt<Image>(root, "Select/Container/Icon/Friend/HeadIcon/Head/IconImg");
  _headFrameImg = FindAt<Image>(root, "Select/Container/Icon/Friend/HeadIcon/FrameImg");
  _nameText = FindAt<LangText>(root, "Select/Container/NameText");
  _msgText = FindAt<LangText>(root, "Select/Container/MsgText");
  _timeText = FindAt<LangText>(root, "Select/Container/TimeText");
  _topBtn = FindAt<Button>(root, "Select/Container/TopBtn");
  _topText = FindAt<LangText>(root, "Select/Container/TopBtn/Text");
  _deleteBtn = FindAt<Button>(root, "Select/Container/DeleteBtn");
}

void Item_ChatChannel::AttachInput() {
  // The callbacks hold a handle instead of this, and resolve it on each event, so one that arrives
  // after the row is destroyed does nothing.
  const Handle<Item_ChatChannel> self = Platform::Engine::HandleOf(this);
  const auto call = [self](void (Item_ChatChannel::*member)()) {
    return [self, member] {
      if (Item_ChatChannel* item = self.Get()) (item->*member)();
    };
  };
  if (Platform::Engine::Button* button = _selectBtn.Get()) button->OnClick().AddListener(call(&Item_ChatChannel::OnSelectClick));
  if (Platform::Engine::Button* button = _topBtn.Get()) button->OnClick().AddListener(call(&Item_ChatChannel::OnTopClick));
  if (Platform::Engine::Button* button = _deleteBtn.Get()) button->OnClick().AddListener(call(&Item_ChatChannel::OnDeleteClick));
  if (Platform::Engine::Toggle* toggle = _toggle.Get())
    toggle->OnValueChanged().AddListener([self](bool isOn) {
      if (Item_ChatChannel* item = self.Get()) item->OnToggleChanged(isOn);
    });
  if (UIEventTrigger* trigger = _eventTrigger.Get()) {
    const auto drag = [self](void (Item_ChatChannel::*member)(const Platform::Engine::PointerEvent&)) {
      return [self, member](const Platform::Engine::PointerEvent& e, Platform::Engine::SceneObject*) {
        if (Item_ChatChannel* item = self.Get()) (item->*member)(e);
      };
    };
    trigger->onBeginDrag = drag(&Item_ChatChannel::OnSelectBeginDrag);
    trigger->onDrag = drag(&Item_ChatChannel::OnSelectDrag);
    trigger->onEndDrag = drag(&Item_ChatChannel::OnSelectEndDrag);
  }
}

// Only the owner's callbacks are dropped. The listeners on the buttons stay attached, and their
// handlers check for a callback before using it.
void Item_ChatChannel::ClearScriptHooks() {
  ClickAction = nullptr;
  ToggleAction = nullptr;
  TopAction = nullptr;
  DeleteAction = nullptr;
}

// Without a channel the result is a default Str, not an id.
CommonLang::Str Item_ChatChannel::ChannelId() const {
  return channelEntity != nullptr ? channelEntity->channelId : CommonLang::Str();
}

// Only x is used; the row slides sideways and y has no effect.
void Item_ChatChannel::MoveContent(float x, float duration, std::function<void()> onEnd) {
  Support::SlideContent(_containerRect.Get(), mContentTween, x, duration, std::move(onEnd));
}

void Item_ChatChannel::RefreshItem(const CommonLang::Ref<IMChannelEntity>& entity,
                                   Platform::Engine::ScrollRect* scrollRect, bool isBatchStatus,
                                   bool /*isAllSelectStatus*/, int32_t itemType, bool isSelect) {
  EnsureParts();
  channelEntity = entity;
  _parentScrollRect = Platform::Engine::HandleOf(scrollRect);

  if (itemType == 1 || itemType == 2) {
    const Platform::Engine::RectTransform* rect = _containerRect.Get();
    // The exact comparison is true only for a row resting at kOpenX; that one slides away, while a
    // row elsewhere, even in mid-slide, is moved with duration 0.
    const bool swipedOpen = rect != nullptr && rect->GetAnchoredPosition().x == kOpenX;
    MoveContent(itemType == 1 ? kClosedX : kBatchX, swipedOpen ? kSlideTime : 0);
  }

  // Set ahead of the toggle and the slides, since OnToggleChanged and OnSelectDrag both go by it.
  IsBatchStatus = isBatchStatus;
  // Without notifying: the panel told the row, the row must not tell it back.
  if (Platform::Engine::Toggle* toggle = _toggle.Get()) toggle->SetIsOnWithoutNotify(isSelect);
  if (isBatchStatus) {
    // In batch mode the toggle appears and the buttons go before the slide starts. On the way back
    // the swap waits for the end of the slide, so the toggle stays in view while the row moves.
    Support::SetActive(_toggle.Get(), true);
    Support::SetActive(_topBtn.Get(), false);
    Support::SetActive(_deleteBtn.Get(), false);
    Support::SetActive(_timeText.Get(), false);
    MoveContent(kBatchX, kSlideTime);
  } else {
    Support::SetActive(_timeText.Get(), true);
    const Handle<Item_ChatChannel> self = Platform::Engine::HandleOf(this);
    MoveContent(kClosedX, kSlideTime, [self] {
      Item_ChatChannel* item = self.Get();
      if (item == nullptr) return;
      Support::SetActive(item->_toggle.Get(), false);
      Support::SetActive(item->_topBtn.Get(), true);
      Support::SetActive(item->_deleteBtn.Get(), true);
    });
  }

  // The layout above is done even without a channel; everything below reads from it.
  if (entity == nullptr) return;
  GameIMChat* chat = GameIMChat::Instance();
  bool opened = false;
  if (chat != nullptr && chat->IMChatChannels != nullptr && chat->IMChatChannels->openedChannel != nullptr) {
    const CommonLang::Str& openedId = chat->IMChatChannels->openedChannel->channelId;
    // Both ids have to be present, so two channels without an id do not pass for the same one.
    opened = !openedId.IsNull() && !entity->channelId.IsNull() && openedId == entity->channelId;
  }
  ChangeSelectStatus(opened);

  const int64_t other = ChatChannelOtherMember(*entity);
  // The rest of the row, the pin label and last message included, is filled in only once the other
  // member's user and game info are found.
  if (other == 0 || chat == nullptr || chat->IMChatUsers == nullptr) return;
  const CommonLang::Ref<IMUserEntity> user = chat->IMChatUsers->GetIMUser(other, true);
  if (user == nullptr) return;
  const CommonLang::Ref<IMGameUserInfo> info = IMGameUserInfo::Create(user->GameUserInfo);
  if (info == nullptr) return;
  if (LangText* name = _nameText.Get()) name->SetText(Support::EscapeName(info->UserName.view()));
  ChatChannelSetSprite(_headIconImg.Get(), LoadSprite(ChatChannelSpritePath(info->UserHeadIcon)));
  if (Platform::Engine::Image* frame = _headFrameImg.Get()) {
    ChatChannelSetSprite(frame, LoadSprite(ChatChannelSpritePath(info->UserHeadFrame)));
    // Frames may differ in size, so this has to follow the sprite change to measure the new one.
    frame->SetNativeSize();
  }

  if (LangText* top = _topText.Get()) top->SetText(Support::Lang(entity->isTop() ? 910310081 : 910310071));

  const CommonLang::Ref<IMChannelEntity::SimpleMessage>& last = entity->lastMessage;
  const CommonLang::Str desc = last != nullptr ? last->messageDesc : CommonLang::Str::Empty();
  if (LangText* msg = _msgText.Get()) msg->SetText(desc.IsNull() ? CommonLang::Str::Empty() : desc);
  if (LangText* time = _timeText.Get()) {
    // A text that is not empty can only have come from last, so the branch below may dereference
    // it.
    if (desc.IsNullOrEmpty())
      time->SetText(CommonLang::Str::Empty());
    else if (last->messageTime > 0)
      time->SetText(TimeHelper::GetChatSystemMsgTime(last->messageTime));
  }
}

void Item_ChatChannel::ChangeSelectStatus(bool isSelect) {
  ChatChannelColor(_nameText.Get(), isSelect ? "#4A5569" : "#CECFD6");
  ChatChannelColor(_msgText.Get(), isSelect ? "#4A556B" : "#CECFD2");
  ChatChannelColor(_timeText.Get(), isSelect ? "#4A556B" : "#97989A");
  // The highlight is hidden by alpha 0, not by switching the object off, because "Select" also
  // carries the button, the drag trigger and the whole container.
  if (Platform::Engine::Image* image = _selectImg.Get())
    image->SetColor({203.0f / 255.0f, 206.0f / 255.0f, 210.0f / 255.0f, isSelect ? 1.0f : 0.0f});
}

void Item_ChatChannel::OnSelectClick() {
  if (ClickAction && channelEntity != nullptr) ClickAction(ChannelId());
}

void Item_ChatChannel::OnToggleChanged(bool isOn) {
  // Outside batch mode a change of the toggle is not reported.
  if (IsBatchStatus && ToggleAction && channelEntity != nullptr) ToggleAction(isOn, ChannelId());
}

void Item_ChatChannel::OnTopClick() {
  // The row is shut at once, ahead of the callback, so the owner's reaction starts from a closed
  // row. The callback receives the state wanted, not the present one: a pinned channel passes
  // false.
  MoveContent(kClosedX, 0);
  if (TopAction && channelEntity != nullptr) TopAction(!channelEntity->isTop(), ChannelId());
}

void Item_ChatChannel::OnDeleteClick() {
  MoveContent(kClosedX, 0);
  if (DeleteAction && channelEntity != nullptr) DeleteAction(ChannelId());
}

void Item_ChatChannel::OnSelectBeginDrag(const Platform::Engine::PointerEvent& eventData) {
  LeftRightDragStatus = false;
  ToBottomDragStatus = false;
  BeginDragPos = {eventData.position.x, eventData.position.y};
  // The direction is not known yet, so the list is told of every drag's start, and OnSelectEndDrag
  // tells it of every end. Only the moves between are held back.
  if (Platform::Engine::ScrollRect* scroll = _parentScrollRect.Get()) scroll->OnBeginDrag(eventData);
}

void Item_ChatChannel::OnSelectDrag(const Platform::Engine::PointerEvent& eventData) {
  // Moves reach the list from the event after the one that set the flag.
  if (ToBottomDragStatus) {
    if (Platform::Engine::ScrollRect* scroll = _parentScrollRect.Get()) scroll->OnDrag(eventData);
  }
  const float dx = eventData.position.x - BeginDragPos.x;
  const float dy = eventData.position.y - BeginDragPos.y;
  const float distance = static_cast<float>(DragDistance);
  const bool flagged = LeftRightDragStatus || ToBottomDragStatus;
  // The first axis past the threshold wins until the next drag begins, and sideways is tested
  // first. With a distance of 30, a move of 40 across and 90 up is a swipe that opens the row, -40
  // across closes it, and 10 across with 45 up scrolls the list. Once scrolling, a later 50 across
  // changes nothing. In batch mode a swipe is still recorded but the row stays put.
  if (dx > distance || dx < -distance) {
    if (flagged) return;
    LeftRightDragStatus = true;
    if (!IsBatchStatus) MoveContent(dx > distance ? kOpenX : kClosedX, kSlideTime);
  } else if (std::fabs(dy) > distance && !flagged) {
    ToBottomDragStatus = true;
  }
}

void Item_ChatChannel::OnSelectEndDrag(const Platform::Engine::PointerEvent& eventData) {
  if (Platform::Engine::ScrollRect* scroll = _parentScrollRect.Get()) scroll->OnEndDrag(eventData);
}
