/*
 * Runs the message pane of the chat window: a recycling list of the opened channel's messages and
 * the input bar below it. Messages from the store or from a receive event go into msgList, which
 * the list adapter shares, and the scroller is then reloaded. The opened channel is looked up anew
 * through GameIMChat on each use. A send passes through the mention group and, in a friend
 * channel, a friendship check before SendToChannel. keepValue, the relative distance from the end,
 * decides whether a rebuilt list lands on its end or stays where the reader was. SetUpParts must
 * have found the child tree before the list works.
 */
#include "chat/ui/panel_chat_message.h"

#include "ui/panels/start_panel_support.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/lang/utf.h"
#include "chat/client/chat_channels.h"
#include "chat/client/game_im_chat.h"
#include "chat/client/open_channel.h"
#include "chat/ui/im_chat_emoji_panel.h"
#include "chat/ui/item_chat_msg.h"
#include "chat/ui/utf16_text.h"
#include "config/config_censor_word_tools.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "game_utils/c_vector.h"
#include "game_utils/time_helper.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "im/store/db_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "platform/scroller/scroller.h"
#include "ui/widgets/ravel_scroller_delegate.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;
using Platform::Engine::Button;
using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Child paths relative to the panel. Child returns null for a path that is not in the tree, so
// renaming a node there without changing it here silently turns that part off.
constexpr const char* kMiddlePath = "Middle";
constexpr const char* kCellPath = "CachePool/Item_ChatMsg";
constexpr const char* kTempInputTextPath = "TempInputText";
constexpr const char* kAitBtnPath = "AitBtn";
constexpr const char* kUnreadBtnPath = "UnreadBtn";
constexpr const char* kToBottomBtnPath = "ToBottomBtn";
constexpr const char* kMikeBtnPath = "Bottom/MikeBtn";
constexpr const char* kInputPath = "Bottom/MsgInputFiled";
constexpr const char* kEmojiBtnPath = "Bottom/EmojiBtn";
constexpr const char* kSendBtnPath = "Bottom/SendBtn";
constexpr const char* kPhotoBtnPath = "Bottom/AddPhotoBtn";
constexpr const char* kEmojiPanelPath = "Bottom/EmojiPanel";
constexpr const char* kNullTextPath = "NullText";

// Values compared with the channel's channelType. RefreshBottomView leaves the input bar untouched
// for a type other than these three.
constexpr int32_t kCountryChannel = 1;
constexpr int32_t kUnionChannel = 2;
constexpr int32_t kFriendChannel = 3;
constexpr int32_t kNoFriendWordType = 1;  // the system word type "no friend"

// The input bar of one state: field size and emoji button position.
struct ChatInputBarLayout {
  Platform::Engine::Vector2 inputSize;
  Platform::Engine::Vector2 emojiPosition;
};
// The narrow bar gives up 146 units of field width (858 to 712) and moves the emoji button 134 to
// the left (-68 to -202), which leaves room for the send button.
constexpr ChatInputBarLayout kWideBar{{858, 90}, {-68, 90}};
constexpr ChatInputBarLayout kNarrowBar{{712, 90}, {-202, 90}};

// The descendant at `path` (child names joined by '/'), or null.
Transform* ChatMessageFind(Transform& from, std::string_view path) { return StartPanelSupport::FindPath(from, path); }

// Null while there is no chat client, no channel list or no opened channel. The pointer is
// borrowed: fetch it again in each handler and do not keep it across a callback, since the opened
// channel may change.
OpenChannel* ChatMessageOpenChannel() {
  GameIMChat* chat = GameIMChat::Instance();
  if (chat == nullptr || !chat->IMChatChannels) return nullptr;
  return chat->IMChatChannels->openedChannel.get();
}

// 0 when there is no chat client or it has no user.
int64_t ChatMessageSelfId() {
  GameIMChat* chat = GameIMChat::Instance();
  const Ref<IMUserEntity> self = chat != nullptr ? chat->IMUser() : nullptr;
  return self ? self->IMUserID : 0;
}

// Accepts null, so callers can pass a child lookup straight in and a missing child is skipped.
void ChatMessageSetActive(SceneObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

// Oldest first. The sort is stable, so messages with the same time keep the order they came in
// with. Entries are dereferenced unchecked; both callers drop null messages first.
void ChatMessageSortByTime(std::vector<Ref<Message>>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Ref<Message>& a, const Ref<Message>& b) {
    return a->messageTime < b->messageTime;
  });
}

}  // namespace

// Looks the child up by path on each call and caches nothing. Null means that either the node or
// the component on it is missing. A SceneObject is the node itself and not a component, so that
// case has its own compile-time branch.
template <class T>
T* Panel_ChatMessage::Child(const char* path) const {
  Transform* found = ChatMessageFind(GetTransform(), path);
  if (found == nullptr) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) {
    return &found->GetSceneObject();
  } else {
    return found->GetSceneObject().template GetComponent<T>().Get();
  }
}

Panel_ChatMessage::Panel_ChatMessage()
    : msgList(std::make_shared<std::vector<MessageRef>>()), mAdapter(std::make_unique<Adapter>()) {}

Panel_ChatMessage::~Panel_ChatMessage() {
  // Callbacks hold mSelf weakly and read the panel pointer out of it. Clearing the pointer also
  // covers a callback that has already locked the shared cell.
  if (mSelf) *mSelf = nullptr;
}

void Panel_ChatMessage::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<Panel_ChatMessage, UIBase>("Panel_ChatMessage", "Panel_ChatMessage");
}

// --- creation

void Panel_ChatMessage::OnCreate() {
  LifecycleComp::OnCreate();
  // Must exist before a send can start a friendship check, because the answer finds its way back
  // to the panel through this cell.
  if (!mSelf) mSelf = std::make_shared<Panel_ChatMessage*>(this);
  SetUpParts();
}

// A second chance to wire the parts, for a tree that had no children yet at creation.
void Panel_ChatMessage::OnEnable() { SetUpParts(); }

void Panel_ChatMessage::SetUpParts() {
  // The flag is set only once children exist, so a call that comes too early changes nothing and
  // OnEnable or ReStart can try again. After that it keeps the listeners from being added twice.
  if (mPartsReady || GetTransform().ChildCount() == 0) return;  // the tree is not built yet
  mPartsReady = true;
  mMiddle = Platform::Engine::HandleOf(Child<SceneObject>(kMiddlePath));
  mNullTextObject = Platform::Engine::HandleOf(Child<SceneObject>(kNullTextPath));
  // The bar is taken as the mike button's parent, so ShowNullText can hide all the bottom controls
  // with one call.
  if (Transform* mike = ChatMessageFind(GetTransform(), kMikeBtnPath); mike != nullptr && mike->ParentOrNull())
    mInputBar = Platform::Engine::HandleOf(&mike->GetParent()->GetSceneObject());

  // Ties a button's click to a member function; a button missing from the tree is skipped.
  const auto wire = [this](const char* path, void (Panel_ChatMessage::*handler)()) {
    if (Button* button = Child<Button>(path)) button->OnClick().AddListener([this, handler] { (this->*handler)(); });
  };
  wire(kUnreadBtnPath, &Panel_ChatMessage::OnUnreadClick);
  wire(kToBottomBtnPath, &Panel_ChatMessage::OnToBottomClick);
  wire(kMikeBtnPath, &Panel_ChatMessage::OnMikeClick);
  wire(kEmojiBtnPath, &Panel_ChatMessage::OnEmojiClick);
  wire(kSendBtnPath, &Panel_ChatMessage::OnSendClick);
  if (Button* ait = Child<Button>(kAitBtnPath)) ait->OnClick().AddListener([] {});  // no function yet

  if (Platform::Engine::InputField* input = InputField()) {
    // Typing the first character or deleting the last one changes both the send button and the
    // bar's layout, so each edit recomputes them.
    input->OnValueChanged().AddListener([this](const std::string&) { RefreshBottomView(); });
    input->OnSelect().AddListener([this] { OnInputSelected(); });
    input->OnEndEdit().AddListener([this](const std::string& text) { OnInputEndEdit(text); });
  }
  if (ImChatEmojiPanel* emoji = Child<ImChatEmojiPanel>(kEmojiPanelPath)) {
    emoji->chatPanel = Platform::Engine::HandleOf(this);
    emoji->GetSceneObject().SetActive(false);  // the picker opens by its button
  }

  // One message per row, with each row's height asked from CellHeight.
  mAdapter->ElementPreCell = 1;
  if (SceneObject* cell = Child<SceneObject>(kCellPath))
    mAdapter->CellPrefab = cell->GetComponent<Platform::Scroller::ScrollerCellView>();
  mAdapter->CellSize = [this](const MessageRef& message) { return CellHeight(message); };
  // Rows are recycled: one without a message is hidden, so one that gets a message must be
  // switched on again before it is filled.
  mAdapter->OnElementUpdate = [this](Item_ChatMsg* item, const MessageRef* message,
                                     Platform::Scroller::ScrollerCellView*) {
    if (item == nullptr) return;
    if (message == nullptr) {
      item->GetSceneObject().SetActive(false);
      return;
    }
    item->GetSceneObject().SetActive(true);
    Platform::Engine::ScrollRect* view =
        mMiddle ? mMiddle->GetComponent<Platform::Engine::ScrollRect>().Get() : nullptr;
    item->RefreshItem(*message, uiChatPanel, view);
  };
  mAdapter->SetElements(msgList);
  if (Platform::Scroller::Scroller* scroller = MessageScroller()) {
    // The scroller gets a plain pointer to an adapter this panel owns, so Dispose has to take it
    // back. A scroller was found, so mMiddle is set and can be used on the next line.
    scroller->Delegate = mAdapter.get();
    if (auto view = mMiddle->GetComponent<Platform::Engine::ScrollRect>())
      mScrollListener = view->OnValueChanged().AddListener([this](const Platform::Engine::Vector2&) { OnScroll(); });
  }
}

void Panel_ChatMessage::Dispose() {
  // Cut off first, so that a friendship answer arriving from here on finds no panel.
  if (mSelf) *mSelf = nullptr;
  if (mMiddle && mScrollListener != 0)
    if (auto view = mMiddle->GetComponent<Platform::Engine::ScrollRect>())
      view->OnValueChanged().RemoveListener(mScrollListener);
  // 0 stands for no listener, so a second Dispose does not try to remove it again.
  mScrollListener = 0;
  // Cleared only while it is still this panel's adapter; a delegate set by someone else stays.
  if (Platform::Scroller::Scroller* scroller = MessageScroller(); scroller && scroller->Delegate == mAdapter.get())
    scroller->Delegate = nullptr;
  UIBase::Dispose();
}

// --- parts

LangText* Panel_ChatMessage::TempInputText() const { return Child<LangText>(kTempInputTextPath); }

RectTransform* Panel_ChatMessage::RectTrans_TempInputText() const {
  Transform* found = ChatMessageFind(GetTransform(), kTempInputTextPath);
  return found != nullptr ? dynamic_cast<RectTransform*>(found) : nullptr;
}

Platform::Engine::InputField* Panel_ChatMessage::InputField() const {
  return Child<Platform::Engine::InputField>(kInputPath);
}

// Null until SetUpParts has found the list node, so callers check the result before using the
// list.
Platform::Scroller::Scroller* Panel_ChatMessage::MessageScroller() const {
  return mMiddle ? mMiddle->GetComponent<Platform::Scroller::Scroller>().Get() : nullptr;
}

// --- window operations

void Panel_ChatMessage::ReStart(UI_Chat* window, AitCallback aitAction, ShowAction channelPanelShowAction) {
  SetUpParts();
  uiChatPanel = window;
  AitAction = std::move(aitAction);
  ChannelPanelShowAction = std::move(channelPanelShowAction);
  if (Platform::Engine::InputField* input = InputField())
    input->onValidateInput = [this](const std::string& text, int32_t index, char16_t c) {
      return OnValidateInput(Str(text), index, c);
    };
  // Counts as being at the end, so the next rebuild of the list shows the newest messages and not
  // the old scroll place.
  keepValue = 0;
}

void Panel_ChatMessage::OnReceiveMessage(const DBEntityList<Message>& messages) {
  if (!messages || messages->Count() == 0) return;
  OpenChannel* open = ChatMessageOpenChannel();
  std::vector<MessageRef> received;
  for (const MessageRef& m : *messages)
    if (m) received.push_back(m);
  // Only the new batch is sorted, then its messages for the opened channel are added behind those
  // already shown. OnRefreshMessageList is what orders the whole list.
  ChatMessageSortByTime(received);
  for (const MessageRef& m : received)
    if (open != nullptr && !open->channelId.IsNull() && m->channelId == open->channelId) msgList->push_back(m);
  mAdapter->SetElements(msgList);
  if (Platform::Scroller::Scroller* scroller = MessageScroller()) scroller->ReloadData(1);
  ScrollToEnd();
}

// Rebuilds msgList in place from the store. Without an opened channel or a connected store the
// list ends up empty.
void Panel_ChatMessage::OnRefreshMessageList(int32_t /*scrollType*/) {
  msgList->clear();
  OpenChannel* open = ChatMessageOpenChannel();
  Ref<DBManager> db = DBManager::GetInstance();
  if (open != nullptr && !open->channelId.IsNullOrEmpty() && db && db->Connecting()) {
    if (DBEntityList<Message> stored = db->getSessionAllChatMessage(open->channelId)) {
      // Newest first from the store: turned round so equal times keep
      // the order they were stored in.
      for (int32_t i = stored->Count() - 1; i >= 0; --i)
        if ((*stored)[i]) msgList->push_back((*stored)[i]);
    }
  }
  ChatMessageSortByTime(*msgList);
  mAdapter->SetElements(msgList);
  // At 0 or below the reader is at the end, so the list reloads there. Above 0 they have scrolled
  // up, and Remeasure keeps their position.
  if (keepValue <= 0)
    RefreshView(0);
  else
    Remeasure();
}

void Panel_ChatMessage::OnUpdateMessage(int32_t index) {
  Platform::Scroller::Scroller* scroller = MessageScroller();
  if (scroller == nullptr) return;
  // The changed message may have a new height, so sizes are redone before the row is filled again.
  // A row with no live cell needs no refill.
  Remeasure();
  if (Platform::Scroller::ScrollerCellView* cell = scroller->GetCellViewAtDataIndex(index))
    mAdapter->UpdateCellView(*cell, index);
}

void Panel_ChatMessage::RefreshView(int32_t /*scrollType*/) {
  // The argument is a relative position, where 1 is the end of the list.
  if (Platform::Scroller::Scroller* scroller = MessageScroller()) scroller->ReloadData(1);
  RefreshBottomView();
}

void Panel_ChatMessage::RefreshMsgList() {
  mAdapter->SetElements(msgList);
  if (Platform::Scroller::Scroller* scroller = MessageScroller())
    scroller->ReloadData(keepValue <= 0 ? 1 : 1 - keepValue);
}

void Panel_ChatMessage::RefreshBottomView() {
  OpenChannel* open = ChatMessageOpenChannel();
  if (open == nullptr || !open->channel) return;
  const int32_t type = open->channel->channelType;
  if (type != kCountryChannel && type != kUnionChannel && type != kFriendChannel) return;
  Platform::Engine::InputField* input = InputField();
  const bool empty = input == nullptr || input->GetText().empty();
  ChatMessageSetActive(Child<SceneObject>(kPhotoBtnPath), false);
  ChatMessageSetActive(Child<SceneObject>(kSendBtnPath), !empty);
  // The wide bar is for an empty field outside friend channels. A union channel with no text gets
  // width 858, and 712 once something is typed; a friend channel has 712 either way.
  const ChatInputBarLayout& bar = type != kFriendChannel && empty ? kWideBar : kNarrowBar;
  if (Transform* field = ChatMessageFind(GetTransform(), kInputPath))
    if (auto* rect = dynamic_cast<RectTransform*>(field)) rect->SetSizeDelta(bar.inputSize);
  if (Transform* emoji = ChatMessageFind(GetTransform(), kEmojiBtnPath))
    if (auto* rect = dynamic_cast<RectTransform*>(emoji)) rect->SetAnchoredPosition(bar.emojiPosition);
}

void Panel_ChatMessage::RefreshInputFiled(bool isAit, const Str& content) {
  Platform::Engine::InputField* input = InputField();
  if (input == nullptr) return;
  if (isAit) {
    // A mention goes at the end of the text whatever the caret position: "hi" with the name "Ann"
    // becomes "hi@Ann ". This path does not activate the field.
    input->SetText(input->GetText() + "@" + content.str() + " ");
    return;
  }
  if (input->GetText().empty()) {
    input->SetText(content.str());
    input->MoveTextEnd();
  } else {
    // Read before SetText, which may move the caret. Positions count UTF-16 units: with the caret
    // at 1, inserting an emoji made of a surrogate pair puts it at 3.
    const int32_t caret = input->GetCaretPosition();
    input->SetText(ChatUtf16::Insert(input->GetText(), caret, content.view()));
    input->SetCaretPosition(caret + ChatUtf16::Length(content.view()));
  }
  input->ActivateInputField();
}

// Replaces the list and the whole input bar with a text; HideNullText is the exact reverse.
void Panel_ChatMessage::ShowNullText(const Str& text) {
  ChatMessageSetActive(mMiddle.Get(), false);
  ChatMessageSetActive(mInputBar.Get(), false);
  if (LangText* label = Child<LangText>(kNullTextPath)) label->SetText(text);
  ChatMessageSetActive(mNullTextObject.Get(), true);
}

void Panel_ChatMessage::HideNullText() {
  ChatMessageSetActive(mMiddle.Get(), true);
  ChatMessageSetActive(mInputBar.Get(), true);
  ChatMessageSetActive(mNullTextObject.Get(), false);
}

// --- length limit

int32_t Panel_ChatMessage::SingleCharTrans(char16_t c) {
  // The UTF-8 size of the unit, capped at 2: a lone surrogate encodes as
  // the three-byte replacement character.
  return c < 0x80 ? 1 : 2;
}

// ASCII weighs 1 and each other UTF-16 unit 2, so "hi中" weighs 4 and an emoji made of a surrogate
// pair also weighs 4.
int32_t Panel_ChatMessage::GetTransCharNum(const Str& text) {
  int32_t weight = 0;
  for (const char16_t c : CommonLang::Utf8ToUtf16(text.view())) weight += SingleCharTrans(c);
  return weight;
}

char16_t Panel_ChatMessage::OnValidateInput(const Str& text, int32_t /*charIndex*/, char16_t addedChar) {
  const Ref<ConstantConfig>& constant = ConfigMain::constant;
  if (!constant) return u'\0';  // no limit known: take nothing rather than anything
  // A high surrogate only comes with its low half: it needs room for the
  // pair, or the field would keep half a character.
  const int32_t added = addedChar >= 0xD800 && addedChar <= 0xDBFF ? 2 * SingleCharTrans(addedChar)
                                                                   : SingleCharTrans(addedChar);
  // Summed in 64 bits so that it cannot overflow. With a limit of 10 and a text weighing 7, a
  // letter is taken (8) and a Chinese character too (9), but a high surrogate is refused, as its
  // pair would make 11.
  const int64_t weight = static_cast<int64_t>(GetTransCharNum(text)) + added;
  return weight <= constant->MessageMaxCharacters ? addedChar : u'\0';
}

// --- list

int32_t Panel_ChatMessage::CellHeight(const MessageRef& message) {
  if (!HandlerGetChatMsgItemSizeDelta) return 0;
  const Ref<CVector2> size = HandlerGetChatMsgItemSizeDelta(message, this);
  if (!size) return 0;
  const float y = size->y;
  if (!(y > 0)) return 0;  // NaN and negative heights measure nothing
  // As a float the bound is really 2 to the 31st, one more than an int32 can hold, so heights from
  // there on are capped before the cast. Others lose their fraction: 120.8 gives 120.
  return y >= 2147483647.0f ? 2147483647 : static_cast<int32_t>(y);
}

void Panel_ChatMessage::Remeasure() {
  Platform::Scroller::Scroller* scroller = MessageScroller();
  if (scroller == nullptr) return;
  // An absolute position, saved because the reload below works with a relative one. If the content
  // grows above or below, the same fraction points to a different place.
  const float position = scroller->GetScrollPosition();
  // Reloaded near where it was, so only the cells around the position are
  // filled; then put back exactly, as far as the new sizes allow.
  scroller->ReloadData(scroller->GetNormalizedScrollPosition());
  scroller->SetScrollPosition(position);
}

void Panel_ChatMessage::ScrollToEnd() {
  Platform::Scroller::Scroller* scroller = MessageScroller();
  // ScrollSize is the largest scroll position, not the height of the content, so this is exactly
  // the end.
  if (scroller != nullptr) scroller->SetScrollPosition(scroller->ScrollSize());
}

void Panel_ChatMessage::OnScroll() {
  Platform::Scroller::Scroller* scroller = MessageScroller();
  if (scroller == nullptr) return;
  const float size = scroller->ScrollSize();
  if (!(size > 0)) return;  // everything fits: there is no relative position
  // 0 at the end and 1 at the start: position 900 of 1000 gives 0.1. The refresh methods read this
  // value later to choose where to reload.
  keepValue = 1 - scroller->GetScrollPosition() / size;
  // isBottom and isTop remember which edge band the list is in, so the work for an edge runs on
  // entering it and not on each scroll event inside it. Leaving the band arms it again.
  if (isBottom && keepValue >= kEdgeBand) isBottom = false;
  if (!isBottom && keepValue < kEdgeBand) {
    isBottom = true;
    ChatMessageSetActive(Child<SceneObject>(kToBottomBtnPath), false);
    return;
  }
  if (isTop && keepValue <= 1 - kEdgeBand) isTop = false;
  if (!isTop && keepValue > 1 - kEdgeBand) {
    isTop = true;
    // Asks for the previous page once per entry into the top band; the reader has to leave the
    // band and return for another request.
    if (OpenChannel* open = ChatMessageOpenChannel()) open->PrevoiusPage();
  }
}

// --- controls

void Panel_ChatMessage::OnUnreadClick() {
  if (OpenChannel* open = ChatMessageOpenChannel()) open->JumpToFirstUnreadMessage();
  ChatMessageSetActive(Child<SceneObject>(kUnreadBtnPath), false);
}

void Panel_ChatMessage::OnToBottomClick() {
  if (OpenChannel* open = ChatMessageOpenChannel()) open->LoadLastMessages();
  ScrollToEnd();
}

void Panel_ChatMessage::OnMikeClick() {
  if (ChannelPanelShowAction) ChannelPanelShowAction(false);
}

void Panel_ChatMessage::OnEmojiClick() {
  ImChatEmojiPanel* emoji = Child<ImChatEmojiPanel>(kEmojiPanelPath);
  SceneObject* object = Child<SceneObject>(kEmojiPanelPath);
  if (object == nullptr) return;
  if (object->ActiveSelf()) {
    object->SetActive(false);
    return;
  }
  // Switched on before ReStart, so the picker restarts as an active object.
  object->SetActive(true);
  if (emoji != nullptr) emoji->ReStart();
}

void Panel_ChatMessage::OnInputSelected() {
  ScrollToEnd();
  if (ChannelPanelShowAction) ChannelPanelShowAction(false);
}

void Panel_ChatMessage::OnInputEndEdit(const std::string& text) {
  if (text.empty()) return;
  // The censor tool's answer replaces the whole content of the field, not just the masked words.
  ConfigCensorWordTools::FormatCensorWord(Str(text), [this](const Str& masked) {
    if (Platform::Engine::InputField* input = InputField()) input->SetText(masked.str());
  });
}

void Panel_ChatMessage::OnSendClick() {
  if (SceneObject* emoji = Child<SceneObject>(kEmojiPanelPath); emoji != nullptr && emoji->ActiveSelf())
    emoji->SetActive(false);
  Platform::Engine::InputField* input = InputField();
  if (input == nullptr || input->GetText().empty()) return;
  // A copy, because the mention formatting below changes what is sent but not what the field
  // shows.
  Str text(input->GetText());
  AitGroup::IdList aitIds;
  if (aitGroup.hasAit()) {
    // Both the ids and the coloured text come from the mention group, so they must be taken before
    // the clear below.
    aitIds = aitGroup.toIdList();
    text = aitGroup.formatColor(text);
  }
  aitGroup.clear();
  // Makes the next list refresh go to the end, where a newly sent message belongs.
  keepValue = 0;
  OpenChannel* open = ChatMessageOpenChannel();
  if (open == nullptr || !open->channel) return;
  const Str channelId = open->channel->channelId;
  if (open->channel->channelType != kFriendChannel) {
    SendToChannel(channelId, text, aitIds);
    return;
  }
  const int64_t self = ChatMessageSelfId();
  // The other side of a friend channel is the first member who is not this user: members 7 and 12
  // with own id 7 give 12. It stays 0 if there is none, and then nothing is sent.
  int64_t other = 0;
  if (open->channel->members)
    for (const int64_t member : *open->channel->members)
      if (member != self) {
        other = member;
        break;
      }
  const Ref<IMUserEntity> user = other != 0 ? IMUserCtrl::GetUserEntity(other, true) : nullptr;
  if (!user) return;  // the fetch it queued lets a later send through
  // The answer may come after the panel is gone, so only a weak reference is captured. Channel,
  // text and mention ids are copied, so the message still goes to the channel it was written for
  // if another one has been opened meanwhile.
  std::weak_ptr<Panel_ChatMessage*> alive = mSelf;
  GameIMChat::CheckFriendByGameUserId(user->GameUserID, [alive, channelId, text, aitIds](bool isFriend) {
    const std::shared_ptr<Panel_ChatMessage*> self = alive.lock();
    if (!self || *self == nullptr) return;
    if (isFriend) {
      (*self)->SendToChannel(channelId, text, aitIds);
      return;
    }
    (*self)->AddNoFriendNotice(channelId);
    if (Platform::Engine::InputField* field = (*self)->InputField()) {
      field->SetText(std::string());
      field->ActivateInputField();
    }
  });
}

// Takes the channel and text as arguments, since after a friendship check the opened channel and
// the field may have changed. The field is then emptied and made active again for the next
// message.
void Panel_ChatMessage::SendToChannel(const Str& channelId, const Str& text, const AitGroup::IdList& aitIds) {
  if (GameIMChat* chat = GameIMChat::Instance()) chat->SendTextMessage(channelId, text, aitIds);
  if (Platform::Engine::InputField* input = InputField()) {
    input->SetText(std::string());
    input->ActivateInputField();
  }
}

void Panel_ChatMessage::AddNoFriendNotice(const Str& channelId) {
  // Stamped one below the current server time, so a sort by time puts it before a message stamped
  // now.
  const Ref<Message> notice = IMSDKCenter::Instance().AppendSystemMessage(
      channelId, ChatMessageSelfId(), 0, TimeHelper::ServerTime() - 1, kNoFriendWordType);
  if (!notice) return;
  auto list = CommonLang::New<CommonLang::List<Ref<Message>>>();
  list->Add(notice);
  // Announced with the event for new messages, so its listeners treat the notice like one that was
  // received.
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventReceivedNewMessage::Create(channelId, list));
}

// --- registration

void RegisterChatMessagePanelComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<Panel_ChatMessage>();
}
