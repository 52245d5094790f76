/*
 * Tests the chat brief strip by feeding it message batches, stepping frames and reading back its
 * bubble, badge and queues. The fixture builds the strip from its template and replaces the static
 * text hook with one whose output is predictable. Receive sends a batch through the event system,
 * Run steps and samples what the bubble shows, and the tests compare this with the expected order,
 * counts and timing. The strip picks a message on a Step after Receive, so a test can still act on
 * the full queue in between.
 */
#include "chat/ui/panel_chat_brief.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "base/binding/dyn.h"
#include "base/lang/array.h"
#include "base/pools/list_object_pool.h"
#include "chat/tests/ui/support/chat_ui_world.h"
#include "chat/ui/chat_ui_templates.h"
#include "game_utils/lifecycle_comp.h"
#include "im/core/im_event_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/selectable.h"
#include "ui/widgets/buttons_registration.h"
#include "ui/widgets/ui_drag_comp.h"

namespace {

using CommonLang::Ref;
using Platform::Engine::Vector2;

// The strip on the chat screens' world: two known channels (W world, U
// union), the strip built from its template under the bottom layer and a
// hook that writes "brief <id>", or nothing for ids in `silent`.
class BriefStripTest : public ChatUiWorld {
 protected:
  BriefStripTest() {
    Platform::Engine::Runtime& runtime = *Platform::Engine::Runtime::Current();
    Platform::Engine::ComponentRegistry& registry = runtime.Registry();
    // Each group is registered only if its component is not yet known by name. This has to come
    // before the template is built, which needs these components.
    if (registry.Find("LifecycleComp") == nullptr) GameUtils::RegisterGameUtilsComponents(registry);
    if (registry.Find("UIDragComp") == nullptr) RegisterUiButtonsComponents(registry);
    if (registry.Find("Panel_ChatBrief") == nullptr) RegisterChatBriefComponents(registry);
    // Listed before any message arrives, because the strip drops messages of channels it does not
    // know.
    ListChannels({Channel("W", 1), Channel("U", 2)});
    Panel_ChatBrief::HandlerViewMessageBrief = [this](const Ref<Message>& message, int32_t type, Panel_ChatBrief* p) {
      // Recorded before the `silent` test, so a message that yields no text still leaves its
      // channel type here.
      hookTypes.push_back(type);
      if (silent.count(message->messageId.str()) == 0) p->GetStringBuilder()->append("brief " + message->messageId.str());
    };
    Platform::Engine::SceneObject* layer = runtime.FindObject("BottomLayer").Get();
    stripObject = Platform::Engine::BuildObject(
        runtime,
        Platform::Engine::ParseObjectTemplate(
            ComposeChatTemplate(ChatUiWorldDetail::TemplatesFolder(), "Panel_ChatBrief")),
        &layer->GetTransform());
    strip = stripObject->GetComponent<Panel_ChatBrief>().Get();
    Step();  // starts the strip: its events are registered
  }
  ~BriefStripTest() override {
    // The hook is static and its lambda captures this fixture, so it must not outlive it.
    Panel_ChatBrief::HandlerViewMessageBrief = nullptr;
    // The handle is already empty when a test has destroyed the strip itself.
    if (stripObject) stripObject->GetRuntime().DestroyImmediate(stripObject.Get());
  }

  static Ref<Message> Brief(const char* channel, const std::string& id, int64_t time,
                            int32_t type = Message::TYPE_TEXT) {
    impb::IMMessage m;
    m.set_messageid(id);
    m.set_channelid(channel);
    m.set_from(99);
    m.set_messagetime(time);
    m.set_content(R"({"content":"x"})");
    m.set_messagetype(impb::ChatMessageType(type));
    return Message::Create(m);
  }
  // One new-messages batch of `channel`, through the chat client's road.
  void Receive(const char* channel, std::vector<Ref<Message>> messages) {
    // Counting and queueing are done when this returns, so the badge can be checked at once. The
    // Step here comes before the Dispatch, so it can pick only from what earlier batches queued.
    IMEventManager::GetInstance().CallEvent(IMEventInfo::EventReceivedNewMessage::Create(channel, Messages(messages)));
    Deliver();
    Step();
    Dispatch();
  }
  static GameEventManager::EventArgs BriefArgs(CommonLang::Dyn value) {
    auto args = CommonLang::New<CommonLang::Array<CommonLang::Dyn>>(1);
    (*args)[0] = std::move(value);
    return args;
  }
  void Raise(const char* key, const char* channel) {
    // The channel id is the event's one argument. Dispatching right away lets the caller check the
    // effect without stepping a frame.
    GameEventManager::CallEvent(key, false, BriefArgs(CommonLang::Dyn(CommonLang::Str(channel))));
    Dispatch();
  }
  // Steps frame by frame, recording each text that enters the bubble and
  // whether the bubble closed between two of them.
  void Run(float seconds) {
    // Rounded up, so a part of a frame counts as a whole one and the run is never shorter than
    // asked.
    const int frames = static_cast<int>(std::ceil(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      Step();
      Sample();
    }
  }
  void Sample() {
    if (!stripObject) return;
    const std::string text = strip->_msgText->GetText();
    // A text that stays for many frames is recorded once. `lastText` also takes the empty text
    // between two messages, so the same words coming back later would count as a new entry.
    if (!text.empty() && text != lastText) {
      // Counts a close only when another text follows it; the normal close after the last message
      // leaves the number alone.
      if (!shown.empty() && closedSinceLast) ++closedBetween;
      shown.push_back(text);
      closedSinceLast = false;
    }
    lastText = text;
    if (Width() == 0 && text.empty()) closedSinceLast = true;
  }

  // Puts the strip at `x` from the screen's middle, as a canvas camera
  // over the whole screen sees it.
  void DragTo(float x) {
    Platform::Engine::Camera* camera = manager->UICamera().Get();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(960);
    // A negative `x` puts the strip on the left half and a positive one on the right, which
    // decides the side the bubble opens to.
    dynamic_cast<Platform::Engine::RectTransform&>(*ChatFindChild(stripObject->GetTransform(), "Drag"))
        .SetAnchoredPosition(Vector2{x, 0});
  }
  float Width() const { return strip->_msgRectTrans->GetSizeDelta().x; }
  // 0 while the line is in place, below 0 while it leaves, and -kLineHeight once it is out.
  float TextY() const { return strip->_msgTextRectTrsns->GetLocalPosition().y; }
  std::string Badge() const { return strip->_unreadText->GetText(); }
  // The badge is hidden by its scale, not by its text, so Badge() can still read "0" while nothing
  // is visible.
  bool BadgeShown() const { return strip->_unreadTrans->GetLocalScale().x == 1; }

  Platform::Engine::Handle<Platform::Engine::SceneObject> stripObject;
  Panel_ChatBrief* strip = nullptr;
  std::set<std::string> silent;
  std::vector<int32_t> hookTypes;
  std::vector<std::string> shown;
  std::string lastText;
  bool closedSinceLast = false;
  int closedBetween = 0;
};

// Plays each case on the same strip: reset, send, check the badge before any text has run through,
// then run long enough for the expected texts and compare them.
TEST_F(BriefStripTest, QueuesCountsAndWhatTheBubbleShows) {
  struct Case {
    const char* name;
    std::function<void()> play;
    std::vector<std::string> shown;
    std::string badge;  // "" when the badge is hidden
  };
  const std::vector<Case> cases = {
      {"three of one channel, oldest first, a system line skipped",
       [this] {
         // Four messages arrive but the badge says 3: the system line is neither shown nor
         // counted.
         Receive("W", {Brief("W", "a", 1000), Brief("W", "s", 1001, Message::TYPE_SYSTEM), Brief("W", "b", 1002),
                         Brief("W", "c", 1003)});
       },
       {"brief a", "brief b", "brief c"},
       "3"},
      {"two channels interleave by time, ties by id",
       [this] {
         // Raised without stepping, so no frame runs between the two batches. The times then give
         // 1000, 2000 and a tie at 3000, which "u3" wins over "w3" by id.
         IMEventManager::GetInstance().CallEvent(IMEventInfo::EventReceivedNewMessage::Create(
             "W", Messages({Brief("W", "w1", 1000), Brief("W", "w3", 3000)})));
         Receive("U", {Brief("U", "u2", 2000), Brief("U", "u3", 3000)});
       },
       {"brief w1", "brief u2", "brief u3", "brief w3"},
       "4"},
      {"a message not newer than its channel's last time is counted, not shown",
       [this] {
         Receive("W", {Brief("W", "a", 2000)});
         // The channel's last time is 2000, so 1500 and an equal 2000 both stay out of the queue,
         // yet the badge goes from 1 to 3.
         Receive("W", {Brief("W", "old", 1500), Brief("W", "same", 2000)});
       },
       {"brief a"},
       "3"},
      {"opening a channel clears its queue and badge; only newer ones queue after",
       [this] {
         Receive("W", {Brief("W", "a", 1000), Brief("W", "b", 1001), Brief("W", "c", 1002)});
         Raise("ChangeSelectChannel", "W");
         EXPECT_EQ(strip->channelLastMsgTimeDic["W"], 1002);
         EXPECT_FALSE(BadgeShown());
         // Opening left the last time at 1002: "d" at 1002 is not newer and only counts, "e" at
         // 1003 is also queued. The badge restarts from zero, hence 2.
         Receive("W", {Brief("W", "d", 1002), Brief("W", "e", 1003)});
       },
       {"brief e"},
       "2"},
      {"deleting a channel's messages clears them; an older one queues again",
       [this] {
         Receive("W", {Brief("W", "a", 5000), Brief("W", "b", 5001)});
         Raise("IMDelectChannelMessage", "W");
         // Time 10 is far below 5001, so "c" can queue only because the delete also dropped the
         // channel's last time. The unread count restarts too, giving 1.
         Receive("W", {Brief("W", "c", 10)});
       },
       {"brief c"},
       "1"},
      {"an empty hook text is skipped and the next still comes",
       [this] {
         silent = {"a", "c"};
         Receive("W", {Brief("W", "a", 1000), Brief("W", "b", 1001), Brief("W", "c", 1002)});
       },
       {"brief b"},
       "3"},
      {"a message of an unknown channel is dropped, counted",
       [this] { strip->OnIMReceivedNewMessage(BriefArgs(Messages({Brief("X", "x", 1000)}))); },
       {},
       "1"},
      {"150 unread show 99", [this] {
         std::vector<Ref<Message>> many;
         // Ids run from m100 to m249, all of one length, so they sort the same way as their times.
         for (int i = 0; i < 150; ++i) many.push_back(Brief("U", "m" + std::to_string(100 + i), 1000 + i));
         Receive("U", many);
         silent = {};
       },
       {},
       "99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strip->channelMsgDic.clear();
    // The cases reuse times around 1000; a last time kept from the case before would hold their
    // messages out of the queue.
    strip->channelLastMsgTimeDic.clear();
    strip->channelUnreadNumDic.clear();
    strip->totalUnreadNum(0);
    shown.clear();
    lastText.clear();
    closedBetween = 0;
    silent.clear();
    c.play();
    EXPECT_EQ(Badge() != "0" && BadgeShown() ? Badge() : "", c.badge);
    // Playing 150 texts would take minutes of frames, so this case opens the channel, which
    // empties its queue, and checks the badge instead.
    if (c.badge == "99") {
      Raise("ChangeSelectChannel", "U");
      EXPECT_FALSE(BadgeShown()) << "zero unread hides the badge";
      EXPECT_EQ(strip->tempUnreadNum, 0);
      Run(1);
      continue;
    }
    // One text needs at most 0.2 + 0.25 + 2.5 + 0.5 + 0.5 = 3.95 s, so 4.5 s each is enough, and
    // the extra share covers the final close. Three texts run for 18 s.
    Run(4.5f * static_cast<float>(c.shown.size() + 1));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(closedBetween, 0) << "the bubble stays open between messages of one run";
    EXPECT_FALSE(strip->isShowing);
    EXPECT_EQ(Width(), 0) << "closed after the last";
  }
}

// The badge number as set: capped at 99 above 98, hidden below 1.
TEST_F(BriefStripTest, TheBadgeCapsAndHides) {
  const struct {
    int32_t value;
    const char* text;
    bool shown;
  } cases[] = {{-3, "-3", false}, {0, "0", false}, {1, "1", true}, {98, "98", true}, {99, "99", true},
               {150, "99", true}};
  // The number is written even when the badge is hidden: -3 reads "-3" at a scale other than 1.
  for (const auto& c : cases) {
    strip->totalUnreadNum(c.value);
    EXPECT_EQ(Badge(), c.text) << c.value;
    EXPECT_EQ(BadgeShown(), c.shown) << c.value;
  }
}

// The time line of one message, then of two: grow 0.2 s, scroll in 0.25 s,
// stay 2.5 s, scroll out 0.5 s, then shrink 0.25 s after the last or wait
// 0.5 s before the next.
TEST_F(BriefStripTest, TheBubbleFollowsItsTimeLineOnTheFrameClock) {
  DragTo(-400);
  // Two messages are needed to see both endings: the wait before a next one and the shrink after
  // the last.
  Receive("W", {Brief("W", "a", 1000), Brief("W", "b", 1001)});
  Step();  // the pick
  EXPECT_EQ(hookTypes, std::vector<int32_t>{1}) << "the hook gets the channel's type";
  ASSERT_TRUE(strip->isShowing);
  EXPECT_EQ(strip->_msgText->GetText(), "brief a");
  EXPECT_EQ(strip->_msgRectTrans->GetPivot(), (Vector2{0, 0.5f})) << "the strip sits on the left half";
  EXPECT_EQ(strip->_msgRectTrans->GetAnchoredPosition(), (Vector2{79.5f, 0}));
  EXPECT_EQ(strip->_msgTextRectTrsns->GetAnchoredPosition().x, 17);
  EXPECT_FALSE(strip->_ellipsisTrans->GetSceneObject().ActiveSelf()) << "a short text needs no ellipsis";

  // Milestones in frames after the pick; each must come within one frame
  // of its planned second.
  int frame = 0;
  // -1 means not reached yet. The 200-frame limit ends the loop if a milestone never comes, and
  // the -1 left behind then fails the checks below.
  int grown = -1, inPlace = -1, leaving = -1, out = -1, next = -1;
  while (frame < 200 && next < 0) {
    Step();
    ++frame;
    if (grown < 0 && Width() == Panel_ChatBrief::kOpenWidth) grown = frame;
    if (inPlace < 0 && TextY() == 0) inPlace = frame;
    // The first frame below 0 has already moved, so the stay ended one frame earlier.
    if (inPlace >= 0 && leaving < 0 && TextY() < 0) leaving = frame - 1;
    if (out < 0 && TextY() == -Panel_ChatBrief::kLineHeight) out = frame;
    if (out >= 0 && next < 0 && strip->_msgText->GetText() == "brief b") next = frame;
    if (out >= 0 && next < 0) {
      EXPECT_EQ(Width(), Panel_ChatBrief::kOpenWidth) << "kept open for the next";
    }
  }
  auto seconds = [](int frames) { return static_cast<float>(frames) * kFrame; };
  // Each phase is measured from the end of the one before, so a late phase does not shift the
  // checks after it.
  EXPECT_NEAR(seconds(grown), 0.2f, kFrame);
  EXPECT_NEAR(seconds(inPlace - grown), 0.25f, kFrame);
  EXPECT_NEAR(seconds(leaving - inPlace), 2.5f, kFrame);
  EXPECT_NEAR(seconds(out - leaving), 0.5f, kFrame);
  EXPECT_NEAR(seconds(next - out), 0.5f, 2 * kFrame);

  // The last one: already open, it scrolls straight in; after it the
  // bubble shrinks in 0.25 s and the strip is free at once.
  frame = 0;
  int closedAt = -1;
  bool freed = false;
  out = -1;
  while (frame < 200 && closedAt < 0) {
    Step();
    ++frame;
    if (out < 0 && TextY() == -Panel_ChatBrief::kLineHeight) {
      out = frame;
      EXPECT_EQ(strip->_msgText->GetText(), "");
      // Read in the frame the text is out, while the bubble still has to shrink: the strip is free
      // before the width reaches 0.
      freed = !strip->isShowing;
    }
    if (out >= 0 && closedAt < 0 && Width() == 0) closedAt = frame;
  }
  EXPECT_NEAR(seconds(out), 0.25f + 2.5f + 0.5f, 2 * kFrame);
  EXPECT_TRUE(freed);
  EXPECT_NEAR(seconds(closedAt - out), 0.25f, kFrame);
}

TEST_F(BriefStripTest, ALongTextShowsTheEllipsisAndARightStripMirrors) {
  auto* drag = strip->dragComp.Get();
  ASSERT_NE(drag, nullptr);
  DragTo(400);
  // Replaces the fixture's hook with a text far too wide for the line. It captures nothing, and
  // the destructor clears it like the other.
  Panel_ChatBrief::HandlerViewMessageBrief = [](const Ref<Message>&, int32_t, Panel_ChatBrief* p) {
    p->GetStringBuilder()->append(std::string(200, 'w'));
  };
  Receive("W", {Brief("W", "a", 1000)});
  Step();
  ASSERT_TRUE(strip->isShowing);
  EXPECT_TRUE(strip->_ellipsisTrans->GetSceneObject().ActiveSelf());
  // Mirrors the left-side values of the time line test: pivot 1 instead of 0, and the offsets 79.5
  // and 17 with their signs turned.
  EXPECT_EQ(strip->_msgRectTrans->GetPivot(), (Vector2{1, 0.5f}));
  EXPECT_EQ(strip->_msgRectTrans->GetAnchoredPosition(), (Vector2{-79.5f, 0}));
  EXPECT_EQ(strip->_msgTextRectTrsns->GetAnchoredPosition().x, -17);
}

// While the window is open from the strip, messages of its current
// channel queue without counting; its close clears the mark.
TEST_F(BriefStripTest, TappingOpensTheWindowWhoseChannelIsNotCounted) {
  ASSERT_TRUE(LogIn());
  ListChannels({Channel("W", 1), Channel("U", 2)});
  Platform::Engine::SceneObject& button = ChatFindChild(stripObject->GetTransform(), "Drag/ChatBtn")->GetSceneObject();
  Platform::Engine::PointerEvent click(Platform::Engine::PointerEventKind::Click, {0, 0}, -1);
  Platform::Engine::SendPointerEvent(button, click);
  Settle();
  const auto form = manager->GetForm(UI_Chat::kFormKey);
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->GetSceneObject().GetComponent<UI_Chat>());
  EXPECT_TRUE(form->GetSceneObject().GetComponent<UI_Chat>()->closeCallback) << "ShowView got the strip's close";
  EXPECT_TRUE(strip->showChatUI);
  // Makes W the window's current channel, which is what keeps the two W messages below off the
  // badge while U's still counts.
  chat->IMChatChannels->openedChannel->channelId = "W";

  Receive("W", {Brief("W", "a", 1000), Brief("W", "b", 1001)});
  EXPECT_FALSE(BadgeShown());
  EXPECT_EQ(strip->channelUnreadNumDic["W"], 0);
  // Last times are kept per channel, so 500 is new for U although W is past 1000. The Step inside
  // this call picks "a" before "u" is queued; after that, "u" at 500 goes ahead of "b" at 1001.
  Receive("U", {Brief("U", "u", 500)});
  EXPECT_EQ(Badge(), "1");
  Run(12);
  EXPECT_EQ(shown, (std::vector<std::string>{"brief a", "brief u", "brief b"})) << "queued all the same";

  Platform::Engine::SendPointerEvent(ChatFindChild(*form, "Container/Bottom/CloseBtn")->GetSceneObject(), click);
  Settle();
  EXPECT_FALSE(strip->showChatUI);
  EXPECT_FALSE(manager->GetForm(UI_Chat::kFormKey));
  // With the window closed W counts again: U's 1 is still there, and "c" makes it 2.
  Receive("W", {Brief("W", "c", 2000)});
  EXPECT_EQ(Badge(), "2");
}

TEST_F(BriefStripTest, ATapWhileDraggingOpensNothing) {
  // Sets the drag flag and calls the click handler directly, so the flag alone has to stop the
  // window from opening.
  strip->dragComp->isDragging = true;
  strip->OnClickChatBtn();
  Settle();
  EXPECT_FALSE(strip->showChatUI);
  EXPECT_FALSE(manager->GetForm(UI_Chat::kFormKey));
}

// A hidden strip (scale zero) takes nothing from its queues; the pooled
// scratch list goes back each time one is taken.
TEST_F(BriefStripTest, AHiddenStripWaitsAndThePickReturnsItsList) {
  // Scale zero hides the strip but leaves its object active, so it still receives and queues while
  // the frames run.
  stripObject->GetTransform().SetLocalScale({0, 0, 0});
  Receive("W", {Brief("W", "a", 1000)});
  Run(1);
  EXPECT_FALSE(strip->isShowing);
  EXPECT_EQ(strip->channelMsgDic["W"].size(), 1u);
  const auto& pool = CommonLang::ListObjectPool<Ref<Message>>::Pool();
  stripObject->GetTransform().SetLocalScale({1, 1, 1});
  // The pool is shared, so the check compares with the number lent just before the pick instead of
  // with 0.
  const int64_t lentBefore = pool.countActive();
  Step();
  EXPECT_TRUE(strip->isShowing);
  EXPECT_GE(pool.countAll(), 1);
  EXPECT_EQ(pool.countActive(), lentBefore);
}

TEST_F(BriefStripTest, DestroyingTheStripRemovesItsHandlers) {
  stripObject->GetRuntime().DestroyImmediate(stripObject.Get());
  // Emptied so that the destructor does not destroy the object again. `strip` points to a
  // destroyed component from here on and must not be used.
  stripObject = {};
  Receive("W", {Brief("W", "a", 1000)});  // nobody listens: nothing breaks
  EXPECT_EQ(GameEventManager::Instance()->Get(Panel_ChatBrief::kListenerTag), nullptr);
}

}  // namespace
