#pragma once

// Panel_ChatBrief: the chat strip of the main screen. A draggable chat
// button carries the unread badge; a bubble beside it shows incoming chat
// messages one at a time, each growing in, scrolling up, staying and
// scrolling out on the frame clock. The brief text of a message is written
// by the script layer's hook into the panel's text builder. Tapping the
// button opens the chat window.
//
// Queues and counts are per channel and live only in the component.
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "frame/game_event_manager.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/string_builder_pool.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class LangText;
class Message;
namespace Game::UI::Tools::Comp {
class UIDragComp;
}
namespace Platform::Engine {
class Button;
class ComponentRegistry;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Lua {
class LuaTypeRegistry;
}

class Panel_ChatBrief : public LifecycleComp {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using MessageRef = CommonLang::Ref<Message>;
  // (message, channel type, the panel); writes into StringBuilder().
  using ChatMsgBriefViewHandler = std::function<void(const MessageRef&, int32_t, Panel_ChatBrief*)>;

  static constexpr const char* kListenerTag = "Panel_ChatBrief";
  static constexpr int32_t kBadgeCap = 99;
  static constexpr float kOpenWidth = 490;
  static constexpr float kLineHeight = 51;
  static constexpr float kEllipsisWidth = 365;
  static constexpr float kGrowTime = 0.2f;
  static constexpr float kScrollInTime = 0.25f;
  static constexpr float kStayTime = 2.5f;
  static constexpr float kScrollOutTime = 0.5f;
  static constexpr float kNextWait = 0.5f;
  static constexpr float kShrinkTime = 0.25f;

  static inline ChatMsgBriefViewHandler HandlerViewMessageBrief;

  Platform::Engine::Handle<Platform::Engine::Button> _chatBtn;
  Platform::Engine::Handle<Game::UI::Tools::Comp::UIDragComp> dragComp;
  Platform::Engine::Handle<Platform::Engine::RectTransform> _msgRectTrans;
  Platform::Engine::Handle<LangText> _msgText;
  Platform::Engine::Handle<Platform::Engine::RectTransform> _msgTextRectTrsns;
  Platform::Engine::Handle<Platform::Engine::Transform> _ellipsisTrans;
  Platform::Engine::Handle<Platform::Engine::Transform> _unreadTrans;
  Platform::Engine::Handle<LangText> _unreadText;
  bool showChatUI = false;
  std::map<std::string, std::vector<MessageRef>> channelMsgDic;
  std::map<std::string, int64_t> channelLastMsgTimeDic;
  std::map<std::string, int32_t> channelUnreadNumDic;
  int32_t tempUnreadNum = 0;
  bool isShowing = false;
  Vector2 msgLeftPivot{0, 0.5f};
  Vector2 msgLeftAnchorMin{0, 0.5f};
  Vector2 msgLeftAnchorMax{0, 0.5f};
  Vector2 msgLeftAnchoredPosition{79.5f, 0};
  Vector2 textLeftAnchoredPosition{17, 52};
  Vector2 msgRightPivot{1, 0.5f};
  Vector2 msgRightAnchorMin{1, 0.5f};
  Vector2 msgRightAnchorMax{1, 0.5f};
  Vector2 msgRightAnchoredPosition{-79.5f, 0};
  Vector2 textRightAnchoredPosition{-17, 52};
  ::StringBuilder stringBuilder = std::make_shared<std::string>();

  // The text builder the hook writes into.
  const ::StringBuilder& GetStringBuilder() const noexcept { return stringBuilder; }
  // Shows min(value, 99) on the badge; hidden (scale zero) below 1.
  void totalUnreadNum(int32_t value);

  void OnIMReceivedNewMessage(const GameEventManager::EventArgs& args);
  void OnChangeSelectChannel(const GameEventManager::EventArgs& args);
  void OnIMDelectChannelMessage(const GameEventManager::EventArgs& args);
  void ShowMsg(const MessageRef& message);
  void OnDOAnimation(const MessageRef& message);
  void OnClickChatBtn();
  void Dispose() override;

 protected:
  void OnCreate() override;
  void Awake() override { OnCreate(); }
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RefreshTotal();
  bool HasQueued() const;
  void ChooseNext();
  void CloseIdleBubble();

  bool mHooked = false;
};

void RegisterChatBriefComponents(Platform::Engine::ComponentRegistry& registry);
void RegisterChatBriefLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
