/*
 * Runs the chat window, turning tab clicks, chat client events and swipes into calls on the
 * message, channel list and friend panels. Opening a tab shows its panels and, for World, Union
 * and Private, asks ChatChannels to select a channel; the selection's callback then runs
 * SelectChannelAction, which fills the top bar. EnsureCreated has to find the children first, so
 * creation, Start and ShowView all call it. currentChannelId is the channel selected again after a
 * login, while the top bar and shield button go by the channel ChatChannels has open.
 */
#include "chat/ui/ui_chat.h"

#include <array>
#include <utility>

#include "account/data_main.h"
#include "base/binding/dyn.h"
#include "chat/client/chat_channels.h"
#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
#include "chat/client/open_channel.h"
#include "chat/ui/chat_child_path.h"
#include "chat/ui/emoji_markup.h"
#include "chat/ui/ui_chat_panels_internal.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "frame/game_event_manager.h"
#include "game_utils/format_tools.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "im/core/im_channel_ctrl.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/ui_main_panel.h"
#include "ui/widgets/ui_event_trigger.h"

namespace {

using CommonLang::Dyn;
using CommonLang::Str;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// Compared with an entity's channelType. SelectChannelAction leaves the channel name as it was for
// a type outside these three.
constexpr int32_t kChannelCountry = 1;
constexpr int32_t kChannelUnion = 2;
constexpr int32_t kChannelFriend = 3;

// The order has to match the values of Tab, because indexes into this array and into mTabs are
// cast straight to Tab. Index 3, for example, is the Private path and must be Tab::Private.
constexpr std::array<const char*, 5> kTabPaths = {"Container/Bottom/World", "Container/Bottom/Union",
                                                   "Container/Bottom/KVK", "Container/Bottom/Private",
                                                   "Container/Bottom/Friend"};

// Turns a null lookup result into an empty string, so callers can hand the text to a label or call
// view() on it without a check of their own.
Str ChatLanguage(int32_t id) {
  Str text = ConfigToolsHooks::GetLanguageValue(id);
  return text.IsNull() ? Str::Empty() : text;
}

// Null both when there is no chat client and when it has no channel list, so each caller tests one
// pointer. The list stays owned by the client and is fetched anew for each use.
ChatChannels* ChatChannelList() {
  GameIMChat* chat = GameIMChat::Instance();
  return chat != nullptr ? chat->IMChatChannels.get() : nullptr;
}

GameEventManager::EventArgs ChatWindowArgs(Dyn value) {
  auto args = CommonLang::New<CommonLang::Array<Dyn>>(1);
  (*args)[0] = std::move(value);
  return args;
}

// An empty handle is skipped, which lets the tabs switch children on and off even when a path was
// not found.
void SetShown(const Handle<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void UI_Chat::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UI_Chat, UIBase>("UI_Chat", "Game.Chat.UI_Chat");
}

// The setting is in milliseconds and the slide takes seconds: 250 gives 0.25. The cast comes
// before the division, as whole numbers would turn 250 into 0. Without a configuration the time is
// 0.
float UI_Chat::panelMoveTime() const {
  const int32_t ms = ConfigMain::constant != nullptr ? ConfigMain::constant->ChatMainSlideTime : 0;
  return static_cast<float>(ms) / 1000.0f;
}

// Looked up from the panel's object on each call, as are the two below, so the window keeps no
// panel pointer.
Panel_ChatMessage* UI_Chat::ChatMessagePanel() const {
  return UIChatPanels::FindMessagePanel(mMessageObject.Get());
}

Panel_ChatChannel* UI_Chat::ChatChannelPanel() const {
  return UIChatPanels::FindChannelPanel(mChannelObject.Get());
}

Panel_ChatFriend* UI_Chat::ChatFriendPanel() const { return UIChatPanels::FindFriendPanel(mFriendObject.Get()); }

// --- creation -------------------------------------------------------------

void UI_Chat::OnCreate() {
  // A template builds an object's components before its children, so the
  // lookups wait until the children exist.
  EnsureCreated();
}

// Does the set-up once. A call that comes before "Container" exists returns without setting
// mCreated, so a later one can still do the work. Once the flag is set, repeated calls can't add
// the listeners and events twice.
void UI_Chat::EnsureCreated() {
  if (mCreated) return;
  if (!GetTransform().Find("Container")) return;
  mCreated = true;
  FindChildren();
  // The distance a finger must exceed before a drag counts as a swipe. It is read once here, and
  // without a configuration it is 0, so that the first sideways movement already counts.
  DragDistance = ConfigMain::constant != nullptr ? ConfigMain::constant->ChatMainSlideDistance : 0;
  WireControls();
  RegisterEvents();
}

// A path that is not found leaves its member empty, and GetComponent is called only on objects
// that were found.
void UI_Chat::FindChildren() {
  auto object = [this](const char* path) -> GameObject { return ChatFindObject(GetTransform(), path); };
  // The channel list opens by moving this body's anchored position, which needs a RectTransform;
  // with another kind of transform the cast gives null.
  if (GameObject body = object("Container/Panel"))
    mBody = Platform::Engine::HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(&body->GetTransform()));
  mTop = object("Container/Panel/Top");
  if (GameObject b = object("Container/Panel/Top/ChannelListBtn"))
    mChannelListBtn = b->GetComponent<Platform::Engine::Button>();
  mUnread = object("Container/Panel/Top/ChannelListBtn/Unread");
  if (GameObject t = object("Container/Panel/Top/ChannelListBtn/Unread/Text")) mUnreadText = t->GetComponent<LangText>();
  if (GameObject t = object("Container/Panel/Top/ChannelNameText")) mChannelNameText = t->GetComponent<LangText>();
  if (GameObject b = object("Container/Panel/Top/ShieldBtn")) mShieldBtn = b->GetComponent<Platform::Engine::Button>();
  mIsShield = object("Container/Panel/Top/ShieldBtn/IsShield");
  mChannelObject = object("Container/Panel/Channel");
  mMessageObject = object("Container/Panel/Message");
  mFriendObject = object("Container/Panel/Friend");
  if (GameObject middle = object("Container/Panel/Message/Middle")) {
    // The scroll and the drag trigger belong to the same object. The trigger's handlers tell
    // swipes from scrolling and pass the drag on to the scroll themselves.
    mMessageScroll = middle->GetComponent<Platform::Engine::ScrollRect>();
    mMessageTrigger = UIEventTrigger::Get(middle.Get());
  }
  if (GameObject b = object("Container/Bottom/CloseBtn")) mCloseBtn = b->GetComponent<Platform::Engine::Button>();
  for (size_t i = 0; i < kTabPaths.size(); ++i)
    if (GameObject t = object(kTabPaths[i])) mTabs[i] = t->GetComponent<Platform::Engine::Toggle>();
}

void UI_Chat::WireControls() {
  if (mMessageTrigger) {
    mMessageTrigger->onBeginDrag = [this](const PointerEventData& e, SceneObject*) { OnMessageBeginDrag(e); };
    mMessageTrigger->onDrag = [this](const PointerEventData& e, SceneObject*) { OnMessageDrag(e); };
    mMessageTrigger->onEndDrag = [this](const PointerEventData& e, SceneObject*) { OnMessageEndDrag(e); };
  }
  if (mChannelListBtn)
    mChannelListBtn->OnClick().AddListener([this] { RefreshChannelPanelShow(!ChannelPanelShowStatus); });
  if (mShieldBtn) mShieldBtn->OnClick().AddListener([this] { OnShieldClick(); });
  if (mCloseBtn) mCloseBtn->OnClick().AddListener([this] { OnCloseClick(); });
  // One group that starts on World.
  for (size_t i = 0; i < kTabPaths.size(); ++i) {
    if (!mTabs[i]) continue;
    // World starts switched on, silently and before the listener is added, so creating the window
    // opens no tab. ShowView does that once the panels have been restarted.
    mTabs[i]->SetIsOnWithoutNotify(i == 0);
    const Tab tab = static_cast<Tab>(i);
    mTabs[i]->OnValueChanged().AddListener([this, tab](bool isOn) { OnTabChanged(tab, isOn); });
  }
}

void UI_Chat::RegisterEvents() {
  // Selects the last channel again after a login; before a first channel was opened the id is
  // empty and nothing happens. No callback is passed, so this does not run SelectChannelAction.
  GameEventManager::RegistEvent("IMLoginSuccess", kEventTag, [this](const std::string&, const GameEventManager::EventArgs&) {
    ChatChannels* channels = ChatChannelList();
    if (channels != nullptr && !currentChannelId.IsNullOrEmpty()) channels->SelectChannel(currentChannelId, nullptr, true);
  });
  GameEventManager::RegistEvent("IMAddSession", kEventTag, [](const std::string&, const GameEventManager::EventArgs&) {});
  // The channel list panel is told only under Private, the one tab where RefreshChannelPanelShow
  // slides it open.
  GameEventManager::RegistEvent("IMRefreshSessionList", kEventTag,
                                [this](const std::string&, const GameEventManager::EventArgs&) {
                                  if (CurrentTab() == Tab::Private)
                                    UIChatPanels::ChannelOnRefreshChannelList(ChatChannelPanel());
                                });
  GameEventManager::RegistEvent("IMRefreshMessageList", kEventTag,
                                [this](const std::string&, const GameEventManager::EventArgs& args) {
                                  int32_t scrollType = 0;
                                  // The scroll type is optional: an event without arguments, or
                                  // with a first one that is not a primitive value, is handled as
                                  // type 0.
                                  if (args != nullptr && args->Length() > 0 && (*args)[0].IsPrimitive())
                                    scrollType = static_cast<int32_t>((*args)[0].Signed());
                                  if (CurrentTab() == Tab::Private)
                                    UIChatPanels::ChannelOnRefreshMessageList(ChatChannelPanel(), scrollType);
                                  UIChatPanels::MessageOnRefreshMessageList(ChatMessagePanel(), scrollType);
                                });
  GameEventManager::RegistEvent(
      "IMReceivedNewMessage", kEventTag, [this](const std::string&, const GameEventManager::EventArgs& args) {
        UIChatPanels::MessageList messages;
        // The cast leaves `messages` null when the first argument is another kind of object.
        if (args != nullptr && args->Length() > 0)
          messages = std::dynamic_pointer_cast<CommonLang::List<CommonLang::Ref<Message>>>((*args)[0].ObjectRef());
        if (CurrentTab() == Tab::Private) UIChatPanels::ChannelOnReceiveMessage(ChatChannelPanel(), messages);
        UIChatPanels::MessageOnReceiveMessage(ChatMessagePanel(), messages);
      });
  GameEventManager::RegistEvent("IMAddNewFriend", kEventTag, [](const std::string&, const GameEventManager::EventArgs&) {});
  GameEventManager::RegistEvent("IMAddFriendApplication", kEventTag,
                                [](const std::string&, const GameEventManager::EventArgs&) {});
}

void UI_Chat::Start() {
  // Covers the case where OnCreate ran before the template had built the children.
  EnsureCreated();
  GameEventManager::CallEvent("HideCurrentMap", true, nullptr);
  // Hidden under this window's key; Dispose passes the same key when it shows the main panel
  // again.
  UI_MainPanel::Hide(kFormKey);
}

void UI_Chat::Dispose() {
  // The slide's end callback uses this window, so it is stopped before the window goes. The event
  // handlers hold `this` too and are removed together by their tag.
  UIAnimationTools::StopAni(mSlide);
  UI_MainPanel::Show(false, kFormKey, nullptr);
  GameEventManager::CallEvent("ShowCurrentMap", true, nullptr);
  GameEventManager::UnRegistByTag(kEventTag);
  UIBase::Dispose();
}

// --- showing --------------------------------------------------------------

void UI_Chat::ShowView(std::function<void()> callback) {
  EnsureCreated();
  closeCallback = std::move(callback);
  // The panels get the window before a tab is opened, because opening one already calls into them.
  UIChatPanels::FriendRestart(ChatFriendPanel(), *this);
  UIChatPanels::ChannelReStart(ChatChannelPanel(), *this);
  UIChatPanels::MessageReStart(ChatMessagePanel(), *this);
  const auto& world = mTabs[static_cast<size_t>(Tab::World)];
  // Switching World on runs OnTabChanged, so the return avoids opening the tab twice. When World
  // is on already, as after creation, no change would be reported and OpenTab is called directly.
  if (world && !world->GetIsOn()) {
    world->SetIsOn(true);  // its handler opens the tab
    return;
  }
  OpenTab(Tab::World);
}

// The first toggle that is on, in tab order, or None when all are off. The answer is right only
// while at most one is on, which OnTabChanged sees to.
UI_Chat::Tab UI_Chat::CurrentTab() const {
  for (size_t i = 0; i < kTabPaths.size(); ++i)
    if (mTabs[i] && mTabs[i]->GetIsOn()) return static_cast<Tab>(i);
  return Tab::None;
}

Handle<Platform::Engine::Toggle> UI_Chat::TabToggle(Tab tab) const {
  // None has no slot in mTabs and must not be used as an index.
  if (tab == Tab::None) return {};
  return mTabs[static_cast<size_t>(tab)];
}

void UI_Chat::OnTabChanged(Tab tab, bool isOn) {
  if (!isOn) {
    // No switching off: a click on the tab that is on leaves it on.
    if (CurrentTab() == Tab::None) {
      // Done without notification, so clicking the open tab does not open it again and select its
      // channel a second time.
      if (auto toggle = TabToggle(tab)) toggle->SetIsOnWithoutNotify(true);
    }
    return;
  }
  // The others go off before OpenTab, which may ask CurrentTab. Going from World (0) to Private
  // (3) with both still on, CurrentTab would find World first.
  for (size_t i = 0; i < kTabPaths.size(); ++i)
    if (mTabs[i] && static_cast<Tab>(i) != tab) mTabs[i]->SetIsOnWithoutNotify(false);
  OpenTab(tab);
}

void UI_Chat::OpenTab(Tab tab) {
  // CurrentTab already gives the new tab here, so on the way to World the list closes at once
  // instead of sliding.
  if (ChannelPanelShowStatus) RefreshChannelPanelShow(false);
  switch (tab) {
    case Tab::World: OpenWorldTab(); break;
    case Tab::Union: OpenUnionTab(); break;
    case Tab::KVK: OpenKvkTab(); break;
    case Tab::Private: OpenPrivateTab(); break;
    case Tab::Friend: OpenFriendTab(); break;
    case Tab::None: break;
  }
}

void UI_Chat::ShowPanels(bool message, bool channel, bool friendPanel) {
  SetShown(mMessageObject, message);
  SetShown(mChannelObject, channel);
  SetShown(mFriendObject, friendPanel);
}

void UI_Chat::SetListButtonShown(bool shown) {
  if (mChannelListBtn) mChannelListBtn->GetSceneObject().SetActive(shown);
}

void UI_Chat::OpenWorldTab() {
  ShowPanels(true, false, false);
  UIChatPanels::MessageHideNullText(ChatMessagePanel());
  SetShown(mTop, true);
  SetListButtonShown(false);
  GameIMChat* chat = GameIMChat::Instance();
  ChatChannels* channels = ChatChannelList();
  // Until the client has a country session id there is nothing to select, and the message panel
  // stays as it is.
  if (chat == nullptr || channels == nullptr || chat->COUNTRY_SESSION_ID.IsNullOrEmpty()) return;
  // Set before the selection, unlike in the Union and Private tabs, which set it in the callback.
  // A login in between therefore selects the country channel.
  currentChannelId = chat->COUNTRY_SESSION_ID;
  channels->SelectChannel(chat->COUNTRY_SESSION_ID, [this] { SelectChannelAction(); }, true);
}

void UI_Chat::OpenUnionTab() {
  ShowPanels(true, false, false);
  const auto& info = DataMain::userInfo;
  // A union id below 1 means no union: the notice replaces the top bar and no channel is selected.
  if (info == nullptr || info->unionid() < 1) {
    SetShown(mTop, false);
    UIChatPanels::MessageShowNullText(ChatMessagePanel(), ChatLanguage(kTextNoUnion));
    return;
  }
  GameIMChat* chat = GameIMChat::Instance();
  ChatChannels* channels = ChatChannelList();
  if (chat == nullptr || channels == nullptr) return;
  // Copied so that the callback records the id that was asked for, even if the client's own id has
  // changed by then.
  const Str unionId = chat->UNION_SESSION_ID;
  channels->SelectChannel(
      unionId,
      [this, unionId] {
        SelectChannelAction();
        UIChatPanels::MessageHideNullText(ChatMessagePanel());
        SetShown(mTop, true);
        SetListButtonShown(false);
        currentChannelId = unionId;
      },
      true);
}

// Selects no channel, so currentChannelId keeps the one from an earlier tab and a login selects
// that again.
void UI_Chat::OpenKvkTab() {
  ShowPanels(true, false, false);
  SetShown(mTop, false);
  UIChatPanels::MessageShowNullText(ChatMessagePanel(), ChatLanguage(kTextKvk));
}

void UI_Chat::OpenPrivateTab() {
  ShowPanels(true, false, false);
  SetListButtonShown(true);
  // An empty friend list shows the notice but does not end the method: a remembered private
  // channel may still be opened, and its callback hides the notice again.
  if (!UIChatPanels::FriendCheckFriendList(ChatFriendPanel())) {
    SetShown(mTop, false);
    UIChatPanels::MessageShowNullText(ChatMessagePanel(), ChatLanguage(kTextNoFriendChannel));
  }
  GameIMChat* chat = GameIMChat::Instance();
  ChatChannels* channels = ChatChannelList();
  if (chat == nullptr || channels == nullptr) return;
  Str channelId;
  if (auto self = chat->IMUser()) channelId = self->PrivateChannelID();
  // The remembered channel is used unless it is empty or known to be of another type. A remembered
  // id whose entity has type 2 gives way to the first friend's channel, while an id the channel
  // list does not know is kept.
  if (channelId.IsNullOrEmpty()) {
    channelId = UIChatPanels::FriendFirstChannelID(ChatFriendPanel());
  } else if (auto known = channels->GetIMChannelEntity(channelId)) {
    if (known->channelType != kChannelFriend) channelId = UIChatPanels::FriendFirstChannelID(ChatFriendPanel());
  }
  if (channelId.IsNullOrEmpty()) return;  // nothing to open
  channels->SelectChannel(
      channelId,
      [this, channelId] {
        // The choice is remembered only when the selection calls back, not when it is requested.
        if (GameIMChat* c = GameIMChat::Instance()) c->ChangeUserPrivateChannelID(channelId);
        SelectChannelAction();
        UIChatPanels::FriendRefreshView(ChatFriendPanel());
        UIChatPanels::MessageHideNullText(ChatMessagePanel());
        SetShown(mTop, true);
        currentChannelId = channelId;
      },
      true);
}

void UI_Chat::OpenFriendTab() {
  ShowPanels(false, false, true);
  SetShown(mTop, false);
  UIChatPanels::FriendRefreshView(ChatFriendPanel());
}

// --- the top bar ------------------------------------------------------------

void UI_Chat::SelectChannelAction() {
  // Position 0 is the bottom of the list, so a newly selected channel starts at its latest
  // messages.
  UIChatPanels::MessageSetKeepValue(ChatMessagePanel(), 0);
  ChatChannels* channels = ChatChannelList();
  if (channels == nullptr) return;
  // The id comes from the channel that is open now, not from the request. If it has no entity, the
  // shield mark and name stay unchanged.
  const Str channelId = channels->openedChannel->channelId;
  auto entity = channels->GetIMChannelEntity(channelId);
  if (entity == nullptr) return;
  SetShieldMark(entity->shieldInfo == 1);
  GameEventManager::CallEvent("ChangeSelectChannel", true, ChatWindowArgs(Dyn(channelId)));
  switch (entity->channelType) {
    case kChannelFriend: {
      // A friend channel can be selected while another tab is on. Switching Private on leads
      // through OnTabChanged to OpenPrivateTab, which selects a channel in turn; by then the
      // toggle is on, so this test stops the round from repeating.
      if (auto toggle = TabToggle(Tab::Private); toggle && !toggle->GetIsOn()) toggle->SetIsOn(true);
      GameIMChat* chat = GameIMChat::Instance();
      const int64_t self = chat != nullptr && chat->IMUser() != nullptr ? chat->IMUser()->IMUserID : 0;
      Str name = Str::Empty();
      if (entity->members != nullptr && chat != nullptr && chat->IMChatUsers != nullptr)
        for (int32_t i = 0; i < entity->members->Count(); ++i) {
          const int64_t member = (*entity->members)[i];
          // The channel is named after the first member who is not the player. With members 7 and
          // 9 and the player being 7, 7 is skipped, 9 is looked up and the loop ends, even when no
          // user is found and the name stays empty.
          if (member == self) continue;
          if (auto user = chat->IMChatUsers->GetIMUser(member, true)) name = user->UserName();
          break;
        }
      SetChannelName(name.IsNull() ? Str::Empty() : Str(EmojiMarkup::EscapeName(name.view())));
      break;
    }
    case kChannelUnion: {
      const auto& info = DataMain::userInfo;
      const Str format = ChatLanguage(kTextUnion);
      // The format refers to these by position, nickname first and then name. Without user info
      // both are empty.
      const std::array<Dyn, 2> values = {Dyn(info != nullptr ? info->unionnick() : std::string()),
                                         Dyn(info != nullptr ? info->unionname() : std::string())};
      try {
        SetChannelName(Str(FormatTools::FormatStringMore(format.view(), values)));
      } catch (const CommonLang::Exception& e) {
        // A bad translation shows as written rather than taking the bar down.
        Fun::LogErr("UI_Chat: union name format: ", e.what());
        SetChannelName(format);
      }
      break;
    }
    case kChannelCountry: SetChannelName(ChatLanguage(kTextCountry)); break;
    default: break;
  }
}

void UI_Chat::SetChannelName(const Str& name) {
  if (mChannelNameText) mChannelNameText->SetText(name);
}

void UI_Chat::SetShieldMark(bool shown) { SetShown(mIsShield, shown); }

void UI_Chat::OnShieldClick() {
  ChatChannels* channels = ChatChannelList();
  if (channels == nullptr) return;
  const Str channelId = channels->openedChannel->channelId;
  // The stored entity decides the direction, not the mark on screen. The mark changes only in the
  // callbacks, so it keeps its old state until the request has been answered.
  auto stored = IMChannelCtrl::FromDBGetChannelEntity(channelId);
  if (stored == nullptr) return;
  if (stored->shieldInfo == 1)
    channels->CancelShield(channelId, [this] { SetShieldMark(false); });
  else
    channels->SetShield(channelId, [this] { SetShieldMark(true); });
}

void UI_Chat::OnCloseClick() {
  GameEventManager::CallEvent("ShowCurrentMap", true, nullptr);
  if (closeCallback) {
    auto callback = closeCallback;  // the form may go while it runs
    callback();
  }
  if (UIManager* manager = UIManager::Existing()) manager->CloseForm(kFormKey, false);
}

void UI_Chat::AitActionCallBack(const Str& /*userName*/) {}

// --- the channel list -------------------------------------------------------

void UI_Chat::SnapHidden() {
  ChannelPanelShowStatus = false;
  // Duration 0 moves the body without a slide. The callback holds the list's handle and not
  // `this`, because this animation is not kept in mSlide and Dispose does not stop it.
  UIAnimationTools::OnDOAnchorPos(mBody.Get(), Vector2{kHiddenX, 0}, 0,
                                  [channel = mChannelObject] { SetShown(channel, false); },
                                  UIAnimationTools::GetEase_Liner());
}

void UI_Chat::RefreshChannelPanelShow(bool isShow) {
  const Tab tab = CurrentTab();
  if (tab == Tab::World || tab == Tab::Union || tab == Tab::Friend) {
    SnapHidden();
    return;
  }
  // While a slide runs, further requests are dropped, so ChannelPanelShowStatus always names the
  // end the body is moving to.
  if (tab != Tab::Private || moveStatus) return;
  moveStatus = true;
  ChannelPanelShowStatus = isShow;
  if (isShow) {
    // The list is active before it is refilled and the body uncovers it. In the other direction it
    // is switched off only when the slide has ended, or it would vanish while still in view.
    SetShown(mChannelObject, true);
    UIChatPanels::ChannelRefreshView(ChatChannelPanel());
    mSlide = UIAnimationTools::OnDOAnchorPos(mBody.Get(), Vector2{0, 0}, panelMoveTime(),
                                             [this] { moveStatus = false; }, UIAnimationTools::GetEase_Liner());
  } else {
    mSlide = UIAnimationTools::OnDOAnchorPos(mBody.Get(), Vector2{kHiddenX, 0}, panelMoveTime(),
                                             [this] {
                                               SetShown(mChannelObject, false);
                                               moveStatus = false;
                                             },
                                             UIAnimationTools::GetEase_Liner());
  }
  // Without this, moveStatus would stay set, since only an end callback clears it, and the list
  // could not be opened again.
  if (!mSlide) moveStatus = false;  // no body to slide: nothing runs
}

void UI_Chat::ShowNullChannelList() {
  SnapHidden();
  SetShown(mTop, false);
  // The button lies below the top bar, so while the bar is hidden this only prepares it for when
  // the bar is shown again.
  SetListButtonShown(true);
  ShowPanels(true, false, false);
  UIChatPanels::MessageShowNullText(ChatMessagePanel(), ChatLanguage(kTextNoFriendChannel));
}

// --- swipes -----------------------------------------------------------------

void UI_Chat::OnMessageBeginDrag(const PointerEventData& eventData) {
  // Each drag settles on one direction at most; clearing both flags lets the new one choose
  // afresh.
  LeftRightDragStatus = false;
  ToBottomDragStatus = false;
  BeginDragPos = Vector2{eventData.position.x, eventData.position.y};
  // The direction is not known yet, so the scroll is told of every start, and OnMessageEndDrag
  // likewise passes on every end.
  UIChatPanels::ScrollBeginDrag(mMessageScroll.Get(), eventData);
}

void UI_Chat::OnMessageDrag(const PointerEventData& eventData) {
  // Tested before the direction is decided below, so the event that settles on scrolling is not
  // forwarded itself; the scroll follows from the next one.
  if (ToBottomDragStatus) UIChatPanels::ScrollDrag(mMessageScroll.Get(), eventData);
  const float dx = eventData.position.x - BeginDragPos.x;
  const float dy = eventData.position.y - BeginDragPos.y;
  const float distance = static_cast<float>(DragDistance);
  const bool decided = LeftRightDragStatus || ToBottomDragStatus;
  // Sideways movement is tested first and wins. With a distance of 50, a drag of 60 across and 80
  // up is a swipe, while 30 across and 80 up scrolls; exactly 50 decides nothing.
  if (dx > distance) {
    if (decided) return;
    // Set even when the list is already open, so the rest of this drag can neither scroll nor
    // close it.
    LeftRightDragStatus = true;
    if (!ChannelPanelShowStatus) RefreshChannelPanelShow(true);
  } else if (dx < -distance) {
    if (decided) return;
    LeftRightDragStatus = true;
    if (ChannelPanelShowStatus) RefreshChannelPanelShow(false);
  } else if ((dy > distance || dy < -distance) && !decided) {
    ToBottomDragStatus = true;
  }
}

void UI_Chat::OnMessageEndDrag(const PointerEventData& eventData) {
  UIChatPanels::ScrollEndDrag(mMessageScroll.Get(), eventData);
}
