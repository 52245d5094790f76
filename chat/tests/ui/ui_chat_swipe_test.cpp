/*
 * Plays drag gestures into an open chat window and checks how it chooses between sliding the
 * channel list and scrolling the messages. Begin, DragBy and End hand pointer events straight to
 * the window's three drag handlers, while the last test sends them through the message list's
 * object. Flags on the window tell what was decided, and BodyX and the panel's visibility tell how
 * far the slide has come, so time has to be stepped between the two. A swipe moves the list after
 * OpenPrivate, but not on the World tab.
 */
#include <gtest/gtest.h>

#include <string>

#include "chat/tests/ui/support/chat_ui_world.h"
#include "chat/ui/ui_chat.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scroll_rect.h"

// Swipes on the message list, played as the list and its rows hand them
// to the window, with one friend channel listed.
class UIChatSwipeTest : public ChatUiWorld {
 protected:
  static constexpr float kStartX = 500;
  static constexpr float kStartY = 800;

  void SetUp() override {
    ASSERT_TRUE(LogIn());
    chat->COUNTRY_SESSION_ID = "country_1";
    ListChannels({Channel("country_1", 1), Channel("friend_a", 3, {kSelf, 200})});
    ASSERT_NE(OpenChat(), nullptr);
  }

  void Begin() { Gesture(Platform::Engine::PointerEventKind::BeginDrag, 0, 0); }
  void DragBy(float dx, float dy) { Gesture(Platform::Engine::PointerEventKind::Drag, dx, dy); }
  // The release is reported back at the start point, so a swipe that works here was decided by a
  // drag step and not by where the pointer was let go.
  void End() { Gesture(Platform::Engine::PointerEventKind::EndDrag, 0, 0); }
  // A whole swipe by (dx, dy) from the start point, in one step.
  void Swipe(float dx, float dy) {
    Begin();
    DragBy(dx, dy);
    End();
  }
  // Offsets count from the start point, not from the previous step: DragBy(0, D) followed by
  // DragBy(0, D + 1) moves the pointer one unit further, not another D + 1.
  void Gesture(Platform::Engine::PointerEventKind kind, float dx, float dy) {
    Platform::Engine::PointerEvent e(kind, {kStartX + dx, kStartY + dy}, -1);
    e.dragging = kind != Platform::Engine::PointerEventKind::EndDrag;
    switch (kind) {
      case Platform::Engine::PointerEventKind::BeginDrag: chatWindow->OnMessageBeginDrag(e); break;
      case Platform::Engine::PointerEventKind::Drag: chatWindow->OnMessageDrag(e); break;
      default: chatWindow->OnMessageEndDrag(e); break;
    }
  }
  // A failed ASSERT leaves just this helper, and the calling test runs on.
  void OpenPrivate() {
    Click("Container/Bottom/Private");
    ASSERT_EQ(chatWindow->CurrentTab(), UI_Chat::Tab::Private);
  }
  float ContentY() const {
    auto scroll = Find("Container/Panel/Message/Middle")->GetComponent<Platform::Engine::ScrollRect>();
    return scroll->GetContent()->GetAnchoredPosition().y;
  }
  // The threshold is exclusive: an offset of D decides nothing yet, D + 1 does.
  const float D = static_cast<float>(kDragDistance);
};

TEST_F(UIChatSwipeTest, RightSwipeMustPassTheThreshold) {
  OpenPrivate();
  Swipe(D, 0);
  EXPECT_FALSE(chatWindow->ChannelPanelShowStatus);
  EXPECT_FALSE(chatWindow->moveStatus);
  EXPECT_EQ(BodyX(), UI_Chat::kHiddenX);

  Swipe(D + 1, 0);
  // The status flips as soon as the swipe is decided, while the body has still to travel.
  EXPECT_TRUE(chatWindow->ChannelPanelShowStatus);
  EXPECT_TRUE(chatWindow->moveStatus);
  EXPECT_TRUE(Shown("Container/Panel/Channel"));
  // Dividing milliseconds by 2000 gives half the slide in seconds, so the body must be strictly
  // between its two ends.
  StepSeconds(kSlideMs / 2000.0f);
  EXPECT_GT(BodyX(), UI_Chat::kHiddenX);
  EXPECT_LT(BodyX(), 0);
  // Two frames beyond the second half let the closing step run, which puts the body exactly at 0
  // and clears moveStatus.
  StepSeconds(kSlideMs / 2000.0f + 2 * kFrame);
  EXPECT_EQ(BodyX(), 0);
  EXPECT_FALSE(chatWindow->moveStatus);
}

TEST_F(UIChatSwipeTest, ASwipeDuringTheSlideIsIgnored) {
  OpenPrivate();
  Swipe(D + 1, 0);
  Step(2);
  ASSERT_TRUE(chatWindow->moveStatus);
  // Both ways of closing the list, swipe and button, are tried while moveStatus is set, and
  // neither may turn the slide round.
  Swipe(-(D + 1), 0);
  Click("Container/Panel/Top/ChannelListBtn");
  EXPECT_TRUE(chatWindow->ChannelPanelShowStatus);
  StepSeconds(kSlideMs / 1000.0f + 2 * kFrame);
  EXPECT_EQ(BodyX(), 0);

  // Once it has ended, a left swipe slides the list out and hides it.
  Swipe(-(D + 1), 0);
  EXPECT_FALSE(chatWindow->ChannelPanelShowStatus);
  StepSeconds(kSlideMs / 1000.0f + 2 * kFrame);
  EXPECT_EQ(BodyX(), UI_Chat::kHiddenX);
  EXPECT_FALSE(Shown("Container/Panel/Channel"));
}

TEST_F(UIChatSwipeTest, OneDirectionPerGesture) {
  OpenPrivate();
  Begin();
  DragBy(D + 1, 0);
  // The slide is allowed to finish first, so moveStatus cannot be what stops the turn back; the
  // direction already taken by this gesture must.
  StepSeconds(kSlideMs / 1000.0f + 2 * kFrame);
  DragBy(-(D + 1), 0);  // the same gesture turning back
  End();
  EXPECT_TRUE(chatWindow->ChannelPanelShowStatus);
  EXPECT_EQ(BodyX(), 0);
}

TEST_F(UIChatSwipeTest, WorldSwipeLeavesTheBody) {
  Swipe(D + 1, 0);
  Step(2);
  EXPECT_FALSE(chatWindow->ChannelPanelShowStatus);
  EXPECT_EQ(BodyX(), UI_Chat::kHiddenX);
  EXPECT_FALSE(Shown("Container/Panel/Channel"));
}

TEST_F(UIChatSwipeTest, LeavingPrivateSnapsTheListAway) {
  OpenPrivate();
  Swipe(D + 1, 0);
  StepSeconds(kSlideMs / 1000.0f + 2 * kFrame);
  ASSERT_EQ(BodyX(), 0);
  Click("Container/Bottom/World");
  // No StepSeconds comes after the click: the list is put away at once, without the slide a left
  // swipe would give.
  EXPECT_FALSE(chatWindow->ChannelPanelShowStatus);
  EXPECT_EQ(BodyX(), UI_Chat::kHiddenX);
  EXPECT_FALSE(Shown("Container/Panel/Channel"));
}

TEST_F(UIChatSwipeTest, VerticalDragScrollsOnlyPastTheThreshold) {
  auto content = Find("Container/Panel/Message/Middle/Content");
  ASSERT_NE(content, nullptr);
  // A content height of 6000 gives the list room to scroll; without it the position could not
  // follow the drag.
  dynamic_cast<Platform::Engine::RectTransform&>(content->GetTransform()).SetSizeDelta({0, 6000});
  Step();
  const float start = ContentY();
  Begin();
  DragBy(0, D);
  EXPECT_FALSE(chatWindow->ToBottomDragStatus);
  DragBy(0, D + 1);  // decided now; this step itself does not scroll
  EXPECT_TRUE(chatWindow->ToBottomDragStatus);
  EXPECT_EQ(ContentY(), start);
  DragBy(0, D + 41);
  EXPECT_EQ(ContentY(), start + D + 41);  // the scroll view follows the whole drag
  DragBy(D + 100, D + 41);  // a vertical gesture never opens the list
  End();
  EXPECT_FALSE(chatWindow->LeftRightDragStatus);
  EXPECT_FALSE(chatWindow->ChannelPanelShowStatus);
}

TEST_F(UIChatSwipeTest, TheMessageListsOwnDragsReachTheWindow) {
  OpenPrivate();
  SendDrag("Container/Panel/Message/Middle", Platform::Engine::PointerEventKind::BeginDrag, kStartX, kStartY);
  SendDrag("Container/Panel/Message/Middle", Platform::Engine::PointerEventKind::Drag, kStartX + D + 1, kStartY);
  SendDrag("Container/Panel/Message/Middle", Platform::Engine::PointerEventKind::EndDrag, kStartX + D + 1, kStartY);
  // The direction flag outlives EndDrag, which is why it can still be read after the gesture.
  EXPECT_TRUE(chatWindow->LeftRightDragStatus);
  EXPECT_TRUE(chatWindow->ChannelPanelShowStatus);
}
