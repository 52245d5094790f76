/*
 * Runs the chat strip that shows incoming messages one at a time in a small bubble, with an unread
 * badge beside it. Message events fill a queue and an unread count per channel; Update takes the
 * earliest queued message when nothing is showing, and ShowMsg has the script hook write its line
 * before the bubble grows and the text scrolls in, stays and scrolls out. isShowing is the gate
 * between the two halves: it is set once a line is ready to show and cleared when the animation
 * ends, so lines don't overlap. Selecting a channel or deleting its messages empties that
 * channel's queue and count. Callbacks that outlive a call hold a Handle to the panel and check it
 * before use.
 */
#include "chat/ui/panel_chat_brief.h"

#include <algorithm>
#include <utility>

#include "base/binding/dyn.h"
#include "base/lang/list.h"
#include "base/pools/list_object_pool.h"
#include "chat/client/chat_channels.h"
#include "chat/client/game_im_chat.h"
#include "chat/ui/ui_chat.h"
#include "config/lang_text.h"
#include "im/core/im_channel_entity.h"
#include "im/core/message.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/start_panel_support.h"
#include "ui/widgets/ui_drag_comp.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;
using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::Transform;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

constexpr int32_t kBriefLinear = 1;

// Null while there is no chat instance, and also when the instance holds no channels object, so
// callers check the result before use.
ChatChannels* BriefChannels() {
  GameIMChat* chat = GameIMChat::Instance();
  return chat != nullptr ? chat->IMChatChannels.get() : nullptr;
}

// Argument 0 as a channel id; null when it is not text.
Str BriefChannelArg(const GameEventManager::EventArgs& args) {
  if (args == nullptr || args->Length() < 1) return Str();
  const CommonLang::Dyn& value = (*args)[0];
  return value.IsText() ? value.Text() : Str();
}

// An anchored position is measured from the anchors and pivot, so all four values change together
// when the bubble switches sides.
void BriefPlace(RectTransform* rect, Vector2 pivot, Vector2 min, Vector2 max, Vector2 position) {
  if (rect == nullptr) return;
  rect->SetPivot(pivot);
  rect->SetAnchorMin(min);
  rect->SetAnchorMax(max);
  rect->SetAnchoredPosition(position);
}

}  // namespace

void Panel_ChatBrief::OnCreate() { LifecycleComp::OnCreate(); }

// The template's children exist once the tree is built, which is when the
// strip is enabled.
void Panel_ChatBrief::OnEnable() {
  // The strip can be enabled more than once; without this guard each enable would add another
  // click listener and one click would open the window repeatedly.
  if (mHooked) return;
  mHooked = true;
  Transform& root = GetSceneObject().GetTransform();
  using StartPanelSupport::FindAt;
  _chatBtn = FindAt<Platform::Engine::Button>(root, "Drag/ChatBtn");
  dragComp = FindAt<Game::UI::Tools::Comp::UIDragComp>(root, "Drag/ChatBtn");
  _msgRectTrans = FindAt<RectTransform>(root, "Drag/Message");
  _msgText = FindAt<LangText>(root, "Drag/Message/Text");
  _msgTextRectTrsns = FindAt<RectTransform>(root, "Drag/Message/Text");
  _ellipsisTrans = FindAt<Transform>(root, "Drag/Message/Text/Ellipsis");
  _unreadTrans = FindAt<Transform>(root, "Drag/Unread");
  _unreadText = FindAt<LangText>(root, "Drag/Unread/Text");
  // Templates carry no references: the dragged rectangle is the strip's
  // "Drag" unless one was given.
  if (dragComp && !dragComp->dragRectTransform) dragComp->dragRectTransform = FindAt<RectTransform>(root, "Drag");
  const Handle<Panel_ChatBrief> self = Platform::Engine::HandleOf(this);
  if (_chatBtn)
    _chatBtn->OnClick().AddListener([self] {
      if (Panel_ChatBrief* p = self.Get()) p->OnClickChatBtn();
    });
}

void Panel_ChatBrief::Start() {
  const Handle<Panel_ChatBrief> self = Platform::Engine::HandleOf(this);
  // Wraps a member function as an event listener that looks the panel up through its handle on
  // each call, so an event arriving after the panel is gone does nothing.
  auto bind = [self](void (Panel_ChatBrief::*handler)(const GameEventManager::EventArgs&)) {
    return [self, handler](const std::string&, const GameEventManager::EventArgs& args) {
      if (Panel_ChatBrief* p = self.Get()) (p->*handler)(args);
    };
  };
  GameEventManager::RegistEvent("ChangeSelectChannel", kListenerTag, bind(&Panel_ChatBrief::OnChangeSelectChannel));
  GameEventManager::RegistEvent("IMReceivedNewMessage", kListenerTag, bind(&Panel_ChatBrief::OnIMReceivedNewMessage));
  GameEventManager::RegistEvent("IMDelectChannelMessage", kListenerTag,
                                bind(&Panel_ChatBrief::OnIMDelectChannelMessage));
}

void Panel_ChatBrief::OnDestroy() {
  // One call drops all three listeners from Start, because they were registered under the same
  // tag.
  GameEventManager::UnRegistByTag(kListenerTag);
  OnRemoved();
}

void Panel_ChatBrief::Dispose() { GameEventManager::UnRegistByTag(kListenerTag); }

// The text stops at kBadgeCap while the count behind it keeps growing. The badge is hidden by
// scaling it to zero, so its object stays active and its text is still updated.
void Panel_ChatBrief::totalUnreadNum(int32_t value) {
  if (_unreadText) _unreadText->SetText(Str(std::to_string(std::min(value, kBadgeCap))));
  const float scale = value >= 1 ? 1.0f : 0.0f;
  if (_unreadTrans) _unreadTrans->SetLocalScale(Vector3{scale, scale, scale});
}

void Panel_ChatBrief::RefreshTotal() {
  // The sum is rebuilt from the channel counts each time, so zeroing one channel needs no matching
  // subtraction here.
  tempUnreadNum = 0;
  for (const auto& [id, count] : channelUnreadNumDic) tempUnreadNum += count;
  totalUnreadNum(tempUnreadNum);
}

void Panel_ChatBrief::OnIMReceivedNewMessage(const GameEventManager::EventArgs& args) {
  if (args == nullptr || args->Length() < 1) return;
  const auto messages = std::dynamic_pointer_cast<CommonLang::List<MessageRef>>((*args)[0].ObjectRef());
  if (messages == nullptr) return;
  ChatChannels* channels = BriefChannels();
  const Str current = channels != nullptr ? channels->CurrentChannelID() : Str();
  bool counted = false;
  for (const MessageRef& message : *messages) {
    // System messages are neither queued nor counted.
    if (message == nullptr || message->messageType == Message::TYPE_SYSTEM) continue;
    const std::string id = message->channelId.str();
    auto queue = channelMsgDic.find(id);
    if (queue == channelMsgDic.end()) channelMsgDic.emplace(id, std::vector<MessageRef>{message});
    // An existing time is kept, not overwritten. For a channel's first message at time 100, the
    // queue is created holding it and the stored time becomes 100; the test below, 100 > 100,
    // fails, so it isn't queued twice. A later one at 105 passes and is appended, and the stored
    // time stays 100 until the channel is selected or its messages are deleted.
    auto last = channelLastMsgTimeDic.try_emplace(id, message->messageTime).first;
    channelUnreadNumDic.try_emplace(id, 0);
    if (message->messageTime > last->second) channelMsgDic[id].push_back(message);
    // A message counts as read on arrival only if the chat window is open on its own channel. With
    // the window closed, or with no current channel, it is unread.
    if (!showChatUI || current.IsNull() || current.str() != id) {
      ++channelUnreadNumDic[id];
      counted = true;
    }
  }
  if (counted) RefreshTotal();
}

void Panel_ChatBrief::OnChangeSelectChannel(const GameEventManager::EventArgs& args) {
  const Str channel = BriefChannelArg(args);
  if (channel.IsNull()) return;
  const std::string id = channel.str();
  auto queue = channelMsgDic.find(id);
  // The time of the last queued message must be read before the queue is cleared below. From then
  // on only later messages of this channel are queued; with nothing waiting the stored time is 0,
  // which lets through any message with a positive time.
  if (auto last = channelLastMsgTimeDic.find(id); last != channelLastMsgTimeDic.end())
    last->second = queue != channelMsgDic.end() && !queue->second.empty() ? queue->second.back()->messageTime : 0;
  if (queue != channelMsgDic.end()) queue->second.clear();
  if (auto unread = channelUnreadNumDic.find(id); unread != channelUnreadNumDic.end()) {
    unread->second = 0;
    RefreshTotal();
  }
}

void Panel_ChatBrief::OnIMDelectChannelMessage(const GameEventManager::EventArgs& args) {
  const Str channel = BriefChannelArg(args);
  if (channel.IsNull()) return;
  const std::string id = channel.str();
  // A time of 0 lets any message with a positive time into the queue again after the deletion.
  if (auto last = channelLastMsgTimeDic.find(id); last != channelLastMsgTimeDic.end()) last->second = 0;
  if (auto queue = channelMsgDic.find(id); queue != channelMsgDic.end()) queue->second.clear();
  if (auto unread = channelUnreadNumDic.find(id); unread != channelUnreadNumDic.end()) {
    unread->second = 0;
    RefreshTotal();
  }
}

bool Panel_ChatBrief::HasQueued() const {
  for (const auto& [id, queue] : channelMsgDic)
    if (!queue.empty()) return true;
  return false;
}

void Panel_ChatBrief::Update() {
  if (IsDestroy() || isShowing) return;
  // A strip scaled to zero is hidden; its messages stay queued and start to show once the scale is
  // restored.
  if (GetSceneObject().GetTransform().GetLocalScale().x == 0) return;
  if (!HasQueued()) return;
  ChooseNext();
}

// Merges the queues of all channels to find the earliest message, then removes just that one from
// its own queue. The rest keep their place for later calls.
void Panel_ChatBrief::ChooseNext() {
  auto all = CommonLang::ListObjectPool<MessageRef>::AllocAutoRelease();
  for (const auto& [id, queue] : channelMsgDic) all->AddRange(queue);
  if (all->Count() == 0) return;
  all->Sort([](const MessageRef& a, const MessageRef& b) {
    if (a->messageTime != b->messageTime) return a->messageTime < b->messageTime ? -1 : 1;
    // Equal times are ordered by message id, compared as text, so the choice doesn't depend on the
    // order in which the channels are walked.
    return a->messageId.view().compare(b->messageId.view());
  });
  // This reference keeps the message alive after it is erased from its queue.
  const MessageRef first = (*all)[0];
  std::vector<MessageRef>& queue = channelMsgDic[first->channelId.str()];
  const auto found = std::find_if(queue.begin(), queue.end(),
                                  [&](const MessageRef& m) { return m->messageId.view() == first->messageId.view(); });
  if (found != queue.end()) queue.erase(found);
  ShowMsg(first);
}

void Panel_ChatBrief::ShowMsg(const MessageRef& message) {
  ChatChannels* channels = BriefChannels();
  const Ref<IMChannelEntity> channel = channels != nullptr ? channels->GetIMChannelEntity(message->channelId) : nullptr;
  // The message has already left its queue, so returning here drops it. isShowing is still false,
  // which lets Update try the next one on a later frame.
  if (channel == nullptr) {
    CloseIdleBubble();
    return;
  }
  // The hook is handed this panel, and what the builder holds afterwards is the line to show.
  // Clearing it first keeps the previous line from appearing again; a builder left empty means the
  // message is skipped.
  stringBuilder->clear();
  if (HandlerViewMessageBrief) HandlerViewMessageBrief(message, channel->channelType, this);
  if (stringBuilder->empty()) {
    CloseIdleBubble();
    return;
  }
  // Without a drag component the strip is laid out as if on the left of the screen.
  const bool left = dragComp ? dragComp->CheckIsScreenLeft() : true;
  if (left) {
    BriefPlace(_msgRectTrans.Get(), msgLeftPivot, msgLeftAnchorMin, msgLeftAnchorMax, msgLeftAnchoredPosition);
    BriefPlace(_msgTextRectTrsns.Get(), msgLeftPivot, msgLeftAnchorMin, msgLeftAnchorMax, textLeftAnchoredPosition);
  } else {
    BriefPlace(_msgRectTrans.Get(), msgRightPivot, msgRightAnchorMin, msgRightAnchorMax, msgRightAnchoredPosition);
    BriefPlace(_msgTextRectTrsns.Get(), msgRightPivot, msgRightAnchorMin, msgRightAnchorMax,
               textRightAnchoredPosition);
  }
  if (_msgText) {
    _msgText->SetText(Str(*stringBuilder));
    if (_ellipsisTrans)
      _ellipsisTrans->GetSceneObject().SetActive(_msgText->GetPreferredWidth() >= kEllipsisWidth);
  }
  isShowing = true;
  // A bubble still open from the previous message goes straight to the text animation; otherwise
  // it first grows to kOpenWidth and the text follows when that tween ends.
  if (!_msgRectTrans || _msgRectTrans->GetSizeDelta().x >= kOpenWidth) {
    OnDOAnimation(message);
    return;
  }
  const Handle<Panel_ChatBrief> self = Platform::Engine::HandleOf(this);
  UIAnimationTools::OnDOSizeDelta(_msgRectTrans.Get(), Vector2{kOpenWidth, kLineHeight}, kGrowTime, [self, message] {
    if (Panel_ChatBrief* p = self.Get()) p->OnDOAnimation(message);
  }, kBriefLinear);
}

// The bubble stays open after a message while more wait; when those are
// all dropped it would stay open and empty, so it closes here.
void Panel_ChatBrief::CloseIdleBubble() {
  if (HasQueued() || !_msgRectTrans || _msgRectTrans->GetSizeDelta().x <= 0) return;
  UIAnimationTools::OnDOSizeDelta(_msgRectTrans.Get(), Vector2{0, kLineHeight}, kShrinkTime, nullptr, kBriefLinear);
}

// Moves the text from the start position ShowMsg gave it to y 0, holds it for kStayTime, then
// moves it down to -kLineHeight and runs finish. Each step is started by the end of the one
// before.
void Panel_ChatBrief::OnDOAnimation(const MessageRef& message) {
  const Handle<Panel_ChatBrief> self = Platform::Engine::HandleOf(this);
  Transform* text = _msgTextRectTrsns.Get();
  auto finish = [self, message] {
    Panel_ChatBrief* p = self.Get();
    if (p == nullptr) return;
    if (p->_msgText) p->_msgText->SetText(Str(""));
    // If the same channel has more waiting, the bubble stays open and isShowing is cleared only
    // after kNextWait, which puts a pause between lines. Otherwise the bubble shrinks and the gate
    // opens at once.
    const auto queue = p->channelMsgDic.find(message->channelId.str());
    if (queue != p->channelMsgDic.end() && !queue->second.empty()) {
      UIAnimationTools::OnTweenToDelayed(kNextWait, [self] {
        if (Panel_ChatBrief* q = self.Get()) q->isShowing = false;
      });
      return;
    }
    UIAnimationTools::OnDOSizeDelta(p->_msgRectTrans.Get(), Vector2{0, kLineHeight}, kShrinkTime, nullptr, kBriefLinear);
    p->isShowing = false;
  };
  // With no text part there is nothing to move, but finish must still run, or isShowing would stay
  // set and block later messages.
  if (text == nullptr) {
    finish();
    return;
  }
  const Handle<Transform> textHandle = _msgTextRectTrsns;
  UIAnimationTools::OnDOLocalMoveY(text, 0, kScrollInTime, [self, textHandle, finish] {
    if (!self) return;
    UIAnimationTools::OnTweenToDelayed(kStayTime, [self, textHandle, finish] {
      if (!self || !textHandle) return;
      UIAnimationTools::OnDOLocalMoveY(textHandle.Get(), -kLineHeight, kScrollOutTime, finish, kBriefLinear);
    });
  }, kBriefLinear);
}

void Panel_ChatBrief::OnClickChatBtn() {
  // A click that comes while the strip is being dragged doesn't open the window.
  if (dragComp && dragComp->IsDragging()) return;
  UIManager* manager = UIManager::Instance();
  if (manager == nullptr) return;
  // From here until the callback given to ShowView runs, messages for the current channel are not
  // counted as unread.
  showChatUI = true;
  const Handle<Panel_ChatBrief> self = Platform::Engine::HandleOf(this);
  manager->ShowForm(UI_Chat::kFormKey, false, [self](UIManager::GameObject form) {
    if (!form) return;
    const auto window = form->GetComponent<UI_Chat>();
    if (!window) return;
    window->ShowView([self] {
      if (Panel_ChatBrief* p = self.Get()) p->showChatUI = false;
    });
  });
}

void RegisterChatBriefComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<Panel_ChatBrief, LifecycleComp>("Panel_ChatBrief", "Panel_ChatBrief");
}
