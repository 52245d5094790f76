#pragma once

// UI_Chat: the full-screen chat window (form "UI_Chat"). It hosts the
// message panel, the channel list and the friend panel, a top bar with the
// opened channel's name, a shield switch and the channel-list button, and
// five tabs (World, Union, KVK, Private, Friend) that choose the shown
// panel and the opened channel. It relays the chat client's game events to
// its panels, slides the channel list in and out (Private tab only), and
// hides the main screen and the current map while it is open.
//
// The tabs behave as one group without switch-off: turning one on turns
// the others off, and a click that would leave none on is undone.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "base/lang/str.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/tween.h"

class LangText;
class Panel_ChatChannel;
class Panel_ChatFriend;
class Panel_ChatMessage;
class UIEventTrigger;

namespace Platform::Engine {
class Button;
class ComponentRegistry;
class RectTransform;
class ScrollRect;
class SceneObject;
class Toggle;
}  // namespace Platform::Engine

class UI_Chat : public UIBase {
 public:
  using Str = CommonLang::Str;
  using Vector2 = Platform::Engine::Vector2;
  using PointerEventData = Platform::Engine::PointerEvent;

  enum class Tab : int32_t { None = -1, World = 0, Union = 1, KVK = 2, Private = 3, Friend = 4 };

  static constexpr const char* kFormKey = "UI_Chat";
  static constexpr const char* kEventTag = "UI_Chat";
  // The body's anchored x while the channel list is hidden.
  static constexpr float kHiddenX = -755;

  // Language ids of the texts the window shows.
  static constexpr int32_t kTextNoUnion = 910310031;
  static constexpr int32_t kTextKvk = 910310041;
  static constexpr int32_t kTextNoFriendChannel = 910310061;
  static constexpr int32_t kTextCountry = 910310171;
  static constexpr int32_t kTextUnion = 910710701;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // --- state ---
  Str currentChannelId;
  int32_t DragDistance = 0;
  Vector2 BeginDragPos{0, 0};
  bool LeftRightDragStatus = false;
  bool ToBottomDragStatus = false;
  std::function<void()> closeCallback;
  bool moveStatus = false;
  bool ChannelPanelShowStatus = false;

  // Seconds a slide of the channel list takes.
  float panelMoveTime() const;
  // The hosted panels; null when the template lacks them.
  Panel_ChatMessage* ChatMessagePanel() const;
  Panel_ChatChannel* ChatChannelPanel() const;
  Panel_ChatFriend* ChatFriendPanel() const;

  // --- operations ---
  // Starts the window: restarts the three panels and opens the World tab.
  void ShowView(std::function<void()> closeCallback);
  // Refreshes the top bar for the opened channel.
  void SelectChannelAction();
  // Shows or hides the channel list (slides only on the Private tab).
  void RefreshChannelPanelShow(bool isShow);
  // The view for an empty channel list.
  void ShowNullChannelList();
  // The message panel's mention callback; does nothing.
  void AitActionCallBack(const Str& userName);

  // The tab that is on; None while no tab toggle is on.
  Tab CurrentTab() const;

  // The swipe steps, fed by the message list's drag events and by the
  // message items that forward the same gesture.
  void OnMessageBeginDrag(const PointerEventData& eventData);
  void OnMessageDrag(const PointerEventData& eventData);
  void OnMessageEndDrag(const PointerEventData& eventData);

 protected:
  // Looks up the children, reads the swipe threshold, wires the controls
  // and registers the game events. Replaces the base step.
  void OnCreate() override;
  void Start() override;
  void Dispose() override;

 private:
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  // The creation step, once the children exist.
  void EnsureCreated();
  void FindChildren();
  void WireControls();
  void RegisterEvents();

  void OnTabChanged(Tab tab, bool isOn);
  // Every tab first snaps (or slides) the channel list away.
  void OpenTab(Tab tab);
  void SetListButtonShown(bool shown);
  void OpenWorldTab();
  void OpenUnionTab();
  void OpenKvkTab();
  void OpenPrivateTab();
  void OpenFriendTab();
  void ShowPanels(bool message, bool channel, bool friendPanel);
  void OnShieldClick();
  void OnCloseClick();
  void SetShieldMark(bool shown);
  void SetChannelName(const Str& name);
  void SnapHidden();

  Platform::Engine::Handle<Platform::Engine::Toggle> TabToggle(Tab tab) const;

  Platform::Engine::Handle<Platform::Engine::RectTransform> mBody;
  GameObject mTop;
  Platform::Engine::Handle<Platform::Engine::Button> mChannelListBtn;
  GameObject mUnread;
  Platform::Engine::Handle<LangText> mUnreadText;
  Platform::Engine::Handle<LangText> mChannelNameText;
  Platform::Engine::Handle<Platform::Engine::Button> mShieldBtn;
  GameObject mIsShield;
  GameObject mChannelObject;
  GameObject mMessageObject;
  GameObject mFriendObject;
  Platform::Engine::Handle<Platform::Engine::ScrollRect> mMessageScroll;
  Platform::Engine::Handle<UIEventTrigger> mMessageTrigger;
  Platform::Engine::Handle<Platform::Engine::Button> mCloseBtn;
  Platform::Engine::Handle<Platform::Engine::Toggle> mTabs[5];
  Platform::Engine::TweenHandle mSlide;
  bool mCreated = false;
};
