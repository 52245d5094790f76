// The channel and friend rows: where their content slides to and when,
// batch ticks, selection colours, what they show of the other player, and
// the add-friend button's states.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chat/client/chat_channels.h"
#include "chat/client/open_channel.h"
#include "chat/tests/ui/items/chat_items_world.h"
#include "chat/ui/item_chat_channel.h"
#include "chat/ui/item_chat_channel_icon.h"
#include "chat/ui/item_chat_friend.h"
#include "config/lang_text.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "im/core/im_channel_entity.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/selectable.h"
#include "protocol/impb/chat.pb.h"

namespace {

// Checks the channel row, the friend row and the small channel icon row by refreshing them with
// hand-made channels and users and reading back positions, texts, colours and reported actions. In
// the two list rows, a refresh chooses a resting place for the content from the batch flag, and
// the content either jumps there or slides over half a second, so tests step time before they read
// the final position. Presses and ticks leave a row only through the action callbacks, which the
// tests record as strings and compare in order. Profiles for channel rows come from the chat core,
// while friend rows get their user object directly.
bool RowShown(const Platform::Engine::Component* c) { return c != nullptr && c->GetSceneObject().ActiveInHierarchy(); }

class ItemChatChannelTest : public ChatItemsWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LogIn());
    row = BuildRow<Item_ChatChannel>("Item_ChatChannel");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->_containerRect);
    // A private channel between the user and player 99. The row shows the member who is not the
    // user.
    channel = Channel("p1", 3, {kSelf, kOther});
    // The four actions write to one list, so a test can compare both the order and the absence of
    // extra reports.
    row->ClickAction = [this](const CommonLang::Str& id) { calls.push_back("click " + id.str()); };
    row->ToggleAction = [this](bool on, const CommonLang::Str& id) {
      calls.push_back(std::string("toggle ") + (on ? "on " : "off ") + id.str());
    };
    row->TopAction = [this](bool top, const CommonLang::Str& id) {
      calls.push_back(std::string("top ") + (top ? "true " : "false ") + id.str());
    };
    row->DeleteAction = [this](const CommonLang::Str& id) { calls.push_back("delete " + id.str()); };
  }

  float X() const { return XOf(row->_containerRect.Get()); }
  // Sends the whole move as a single drag event with no frame in between. The content has not slid
  // yet when this returns, so callers step time before they read X().
  void Swipe(float dx, float dy = 0) {
    Send(row->_selectImg.Get(), Kind::BeginDrag, 100, 100);
    Send(row->_selectImg.Get(), Kind::Drag, 100 + dx, 100 + dy);
    Send(row->_selectImg.Get(), Kind::EndDrag, 100 + dx, 100 + dy);
  }

  Item_ChatChannel* row = nullptr;
  CommonLang::Ref<IMChannelEntity> channel;
  std::vector<std::string> calls;
};

// The content rests at 0 when closed, 130 in batch mode and 255 when swiped open. With itemType 2
// it jumps to its place unless it stands at 255, and otherwise it slides evenly for 0.5 s.
// Halfway, at 0.25 s, 255 to 130 gives 192.5, 255 to 0 gives 127.5 and 0 to 130 gives 65.
TEST_F(ItemChatChannelTest, ARefreshSnapsTheContentAtOnceUnlessItStandsSwipedOpen) {
  struct Case {
    const char* name;
    float startX;
    int32_t itemType;
    bool batch;
    float atOnce, halfway, atEnd;
  };
  const Case cases[] = {
      {"normal list, closed", 0, 1, false, 0, 0, 0},
      {"batch list, closed: jumps", 0, 2, true, 130, 130, 130},
      {"batch list, swiped open: slides", 255, 2, true, 255, 192.5f, 130},
      {"normal list, swiped open: slides", 255, 1, false, 255, 127.5f, 0},
      {"batch mode without the batch list type", 0, 1, true, 0, 65, 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the content where the case starts, since the row still stands where the previous case
    // left it.
    row->_containerRect->SetAnchoredPosition({c.startX, 0});
    row->RefreshItem(channel, nullptr, c.batch, false, c.itemType, false);
    EXPECT_EQ(X(), c.atOnce);
    StepSeconds(0.25f);
    EXPECT_NEAR(X(), c.halfway, 0.01f);
    // Brings the total to 0.55 s, just past the end of the slide, so the exact resting place can
    // be compared.
    StepSeconds(0.3f);
    EXPECT_EQ(X(), c.atEnd);
    EXPECT_EQ(RowShown(row->_toggle.Get()), c.batch);
    // The top and delete buttons and the time give way to the tick box in batch mode and come back
    // outside it.
    EXPECT_EQ(RowShown(row->_topBtn.Get()), !c.batch);
    EXPECT_EQ(RowShown(row->_deleteBtn.Get()), !c.batch);
    EXPECT_EQ(RowShown(row->_timeText.Get()), !c.batch);
  }
}

TEST_F(ItemChatChannelTest, SwipesOpenAndCloseTheRowPastTheThresholdButNotInBatchMode) {
  row->RefreshItem(channel, nullptr, false, false, 1, false);
  // Lets a slide started by the refresh finish, so that later positions come from the swipes
  // alone.
  StepSeconds(0.6f);
  Swipe(kLeftDistance);  // exactly the threshold: nothing
  StepSeconds(0.6f);
  EXPECT_EQ(X(), 0);
  EXPECT_FALSE(row->LeftRightDragStatus);
  Swipe(kLeftDistance + 1);
  // Read after EndDrag: unlike the message row, this row keeps its swipe flag when the drag is
  // over.
  EXPECT_TRUE(row->LeftRightDragStatus);
  StepSeconds(0.6f);
  EXPECT_EQ(X(), 255);
  Swipe(-kLeftDistance - 1);
  StepSeconds(0.6f);
  EXPECT_EQ(X(), 0);

  row->RefreshItem(channel, nullptr, true, false, 2, false);
  StepSeconds(0.6f);
  Swipe(3 * kLeftDistance);
  // The swipe of 120 is recognised and sets the flag even in batch mode, but it must not move the
  // content away from 130.
  EXPECT_TRUE(row->LeftRightDragStatus);
  StepSeconds(0.6f);
  EXPECT_EQ(X(), 130);

  // Up and down first: the rest of the drag scrolls and never opens.
  row->RefreshItem(channel, nullptr, false, false, 1, false);
  Platform::Engine::ScrollRect* list = MakeScrollView();
  // Binds the row again with a list, since the vertical drag below needs one to scroll.
  row->RefreshItem(channel, list, false, false, 1, false);
  Send(row->_selectImg.Get(), Kind::BeginDrag, 100, 100);
  Send(row->_selectImg.Get(), Kind::Drag, 100, 100 + kLeftDistance + 1);
  Send(row->_selectImg.Get(), Kind::Drag, 300, 100 + kLeftDistance + 11);
  // No EndDrag has been sent, so the flags are read while the drag is still running.
  EXPECT_TRUE(row->ToBottomDragStatus);
  EXPECT_FALSE(row->LeftRightDragStatus);
  // The list moves by the full distance from the start of the drag, 40 + 11 = 51. The 200 to the
  // right in the same event is ignored, because the drag has already become a scroll.
  EXPECT_EQ(list->GetContent()->GetAnchoredPosition().y, kLeftDistance + 11);
  StepSeconds(0.6f);
  // The row came from batch mode, where it stood at 130. Reaching 0 shows that it went back to its
  // closed place and that the sideways part opened nothing.
  EXPECT_EQ(X(), 0);
}

TEST_F(ItemChatChannelTest, ButtonsAndTicksReportThroughThePanelsActions) {
  // With the channel on top, the button asks for the opposite, hence "top false p1" below.
  channel->ConfigTop(true);
  row->RefreshItem(channel, nullptr, false, false, 1, false);
  // A slide still running would overwrite the position set by hand in the next line.
  StepSeconds(0.6f);
  row->_containerRect->SetAnchoredPosition({255, 0});
  row->_topBtn->Press();
  // No time is stepped between the press and this check, so the content must jump and not slide.
  EXPECT_EQ(X(), 0);  // at once
  row->_containerRect->SetAnchoredPosition({255, 0});
  row->_deleteBtn->Press();
  EXPECT_EQ(X(), 0);
  row->_selectBtn->Press();
  row->_toggle->SetIsOn(false);  // outside batch mode: not reported
  row->RefreshItem(channel, nullptr, true, false, 2, true);
  // The last argument ticks the box. Setting it must stay silent, or the panel would be told of
  // its own change. The exact list below holds one toggle entry, the one from the next line.
  EXPECT_TRUE(row->_toggle->GetIsOn());  // set by the panel, not echoed back
  row->_toggle->SetIsOn(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"top false p1", "delete p1", "click p1", "toggle off p1"}));
}

TEST_F(ItemChatChannelTest, TheRowShowsTheOtherMemberAndTheLastMessage) {
  // Stored before the refresh, because the row reads the other member from the chat core and
  // leaves its texts alone when that user is not loaded.
  StoredUser(kOther, R"({"UserName":"<Zed","UserHeadIcon":"h1","UserHeadFrame":"f1"})");
  channel->lastMessage->set("m9", 1700000000000, "see you");
  // The row compares its channel id with the opened channel's and takes the selected colours when
  // they match.
  chat->IMChatChannels->openedChannel->channelId = "p1";
  row->RefreshItem(channel, nullptr, false, false, 1, false);
  EXPECT_EQ(row->_nameText->GetText(), "<\u200BZed");
  EXPECT_EQ(row->_headIconImg->GetSprite(), "UIAtlas/Head/h1");
  EXPECT_EQ(row->_headFrameImg->GetSprite(), "UIAtlas/Head/f1");
  // The frame is resized to its sprite's own size, and only once in a refresh.
  EXPECT_EQ(row->_headFrameImg->NativeSizeCount(), 1);
  EXPECT_EQ(row->_topText->GetText(), "#910310071");
  EXPECT_EQ(row->_msgText->GetText(), "see you");
  EXPECT_EQ(row->_timeText->GetText(), TimeHelper::GetChatSystemMsgTime(1700000000000));
  EXPECT_EQ(row->_nameText->GetColor(), Fun::GetColor("#4A5569"));  // the opened session

  channel->ConfigTop(true);
  channel->lastMessage->set("m9", 0, "");
  chat->IMChatChannels->openedChannel->channelId = "other";
  row->RefreshItem(channel, nullptr, false, false, 1, false);
  // The button text names what a press would do, so it changes from "#910310071" to this one when
  // the channel goes on top.
  EXPECT_EQ(row->_topText->GetText(), "#910310081");
  // A last message with time 0 gives an empty text and not a formatted date.
  EXPECT_EQ(row->_timeText->GetText(), "");
  EXPECT_EQ(row->_nameText->GetColor(), Fun::GetColor("#CECFD6"));

  // A member not loaded yet: the texts stay as they were.
  row->RefreshItem(Channel("p2", 3, {kSelf, 4242}), nullptr, false, false, 1, false);
  EXPECT_EQ(row->_nameText->GetText(), "<\u200BZed");
  // Channel "p2" was never put on top, so a full refresh would have gone back to "#910310071". The
  // old text shows that the row left it alone.
  EXPECT_EQ(row->_topText->GetText(), "#910310081");
}

// The name and message colours differ in the last digit even when selected, #4A5569 against
// #4A556B, so they cannot share one value.
TEST_F(ItemChatChannelTest, SelectionColours) {
  struct Case {
    bool selected;
    const char* name;
    const char* msg;
    const char* time;
    float alpha;
  };
  for (const Case& c : {Case{true, "#4A5569", "#4A556B", "#4A556B", 1}, Case{false, "#CECFD6", "#CECFD2", "#97989A", 0}}) {
    SCOPED_TRACE(c.selected);
    row->ChangeSelectStatus(c.selected);
    EXPECT_EQ(row->_nameText->GetColor(), Fun::GetColor(c.name));
    EXPECT_EQ(row->_msgText->GetColor(), Fun::GetColor(c.msg));
    EXPECT_EQ(row->_timeText->GetColor(), Fun::GetColor(c.time));
    // The tint stays 203, 206, 210 in both states and only the alpha switches. The image itself
    // remains, and it is the object that Swipe sends its drags to.
    const Platform::Engine::Color select = row->_selectImg->GetColor();
    EXPECT_FLOAT_EQ(select.r * 255, 203);
    EXPECT_FLOAT_EQ(select.g * 255, 206);
    EXPECT_FLOAT_EQ(select.b * 255, 210);
    EXPECT_EQ(select.a, c.alpha);
  }
}

class ItemChatFriendTest : public ChatItemsWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LogIn());
    row = BuildRow<Item_ChatFriend>("Item_ChatFriend");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->_addFriendBtn);
  }

  // Builds the user without storing it in the chat core, since the friend row is given the object
  // itself. The ids are fixed at 99 for chat and 1099 for the game, whatever the profile holds.
  static CommonLang::Ref<IMUserEntity> Profiled(const std::string& profile, bool isFriend, bool pending) {
    auto user = CommonLang::New<IMUserEntity>();
    user->IMUserID = kOther;
    user->GameUserID = kOther + 1000;
    user->GameUserInfo = profile;
    user->friendState = isFriend;
    user->applicationState = pending;
    return user;
  }
  // Looks the image up on the button's own object, which carries both the gray material and the
  // flag for taking input.
  Platform::Engine::Image* ButtonImage() const {
    return row->_addFriendBtn->GetSceneObject().GetComponent<Platform::Engine::Image>().Get();
  }
  // Gray needs both material switches on. Either one at 0 counts as not gray.
  static bool Gray(const Platform::Engine::Image* image) {
    return image->GetMaterial()->GetInt("_Enable") == 1 && image->GetMaterial()->GetInt("_UseGray") == 1;
  }

  Item_ChatFriend* row = nullptr;
};

// An offline time of 0 means the player is online and gets the green colour. The third argument of
// RefreshItem chooses the buttons: 1 shows send, 2 shows refuse and agree, 3 shows add friend.
TEST_F(ItemChatFriendTest, TheRowShowsTheProfileWithTheOnlineColourForNoOfflineTime) {
  // ServerTime is in milliseconds and the profile's OfflineTime in seconds, so it is divided here
  // and multiplied by 1000 again for the expected text. The result lies 10800 seconds in the past.
  const int64_t past = (TimeHelper::ServerTime() / 1000) - 3 * 3600;
  struct Case {
    int64_t offline;
    const char* colour;
  };
  for (const Case& c : {Case{0, "#30AF17"}, Case{past, "#929796"}}) {
    SCOPED_TRACE(c.offline);
    row->RefreshItem(Profiled(R"({"UserName":"<Mo","UserHeadIcon":"h3","UserHeadFrame":"f3","UserPower":12345,)"
                              R"("ServerID":9,"OfflineTime":)" + std::to_string(c.offline) + "}",
                              true, false),
                     nullptr, 1, false, false, 1, false, nullptr);
    EXPECT_EQ(row->_offlineTimeText->GetColor(), Fun::GetColor(c.colour));
    EXPECT_EQ(row->_offlineTimeText->GetText(), TimeHelper::GetOfflineTimeFormat(c.offline * 1000));
  }
  EXPECT_EQ(row->_nameText->GetText(), "<\u200BMo");
  // The language text "#910310241" followed directly by the server id 9.
  EXPECT_EQ(row->_serverNameText->GetText(), "#9103102419");
  EXPECT_EQ(row->_headIconImg->GetSprite(), "UIAtlas/Head/h3");
  EXPECT_EQ(row->_headFrameImg->GetSprite(), "UIAtlas/Head/f3");
  EXPECT_TRUE(RowShown(row->_sendMsgBtn.Get()));
  EXPECT_FALSE(RowShown(row->_agreeBtn.Get()));
  EXPECT_FALSE(RowShown(row->_addFriendBtn.Get()));

  // No profile: the parts keep what they showed.
  row->RefreshItem(Profiled("", false, false), nullptr, 2, false, false, 1, false, nullptr);
  EXPECT_EQ(row->_nameText->GetText(), "<\u200BMo");
  // The buttons follow the third argument, now 2, even though the profile is empty and the texts
  // were kept.
  EXPECT_TRUE(RowShown(row->_refuseBtn.Get()));
  EXPECT_TRUE(RowShown(row->_agreeBtn.Get()));
  EXPECT_FALSE(RowShown(row->_sendMsgBtn.Get()));
}

TEST_F(ItemChatFriendTest, BatchModeSlidesToTheTickAndBackHidingItAfterwards) {
  row->RefreshItem(Profiled("{}", true, false), nullptr, 1, true, false, 1, true, nullptr);
  // With itemType 1 the content starts at 0 and slides to 172, while the tick box is shown from
  // the first moment.
  EXPECT_EQ(XOf(row->_containerRect.Get()), 0);
  EXPECT_TRUE(RowShown(row->_toggle.Get()));
  EXPECT_TRUE(row->_toggle->GetIsOn());
  StepSeconds(0.6f);
  EXPECT_EQ(XOf(row->_containerRect.Get()), 172);
  std::vector<std::string> ticks;
  // Set after the first refresh, so the list collects just the changes made from here on.
  row->ToggleAction = [&ticks](bool on, int64_t id) { ticks.push_back(std::to_string(on) + " " + std::to_string(id)); };
  row->_toggle->SetIsOn(false);

  row->RefreshItem(Profiled("{}", true, false), nullptr, 1, false, false, 2, false, nullptr);
  EXPECT_EQ(XOf(row->_containerRect.Get()), 172);  // itemType 2 snaps there first
  StepSeconds(0.3f);
  // At 0.3 s the content is still sliding, so the tick box has to stay visible. It is hidden only
  // when the slide has ended.
  EXPECT_TRUE(RowShown(row->_toggle.Get()));
  StepSeconds(0.3f);
  EXPECT_EQ(XOf(row->_containerRect.Get()), 0);
  EXPECT_FALSE(RowShown(row->_toggle.Get()));
  row->_toggle->SetIsOn(true);  // outside batch mode: not reported
  // One entry for the tick cleared in batch mode: "0" for off and the chat user id 99. The refresh
  // that left batch mode added none.
  EXPECT_EQ(ticks, (std::vector<std::string>{"0 99"}));
}

// The stranger comes last on the same row, so the test also proves that a refresh takes the gray
// off again and lets the button take input.
TEST_F(ItemChatFriendTest, TheAddFriendButtonIsGrayAndDeafForFriendsAndPendingApplications) {
  struct Case {
    const char* name;
    bool isFriend, pending;
    bool takesInput, gray;
  };
  const Case cases[] = {
      {"friend", true, false, false, true},
      {"application pending", false, true, false, true},
      {"stranger", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    row->RefreshItem(Profiled("{}", c.isFriend, c.pending), nullptr, 3, false, false, 1, false, nullptr);
    EXPECT_TRUE(RowShown(row->_addFriendBtn.Get()));
    EXPECT_EQ(ButtonImage()->GetRaycastTarget(), c.takesInput);
    EXPECT_EQ(Gray(ButtonImage()), c.gray);
    // The icon on the button has to turn gray together with the button's own image.
    EXPECT_EQ(Gray(row->_addFriendIconImg.Get()), c.gray);
  }
}

TEST_F(ItemChatFriendTest, AddingAFriendAsksOnceAndMarksTheApplicationPending) {
  world.AnswerWith<impb::IMFriendApplyReq>(impb::IMFriendApplyRep());
  CommonLang::Ref<IMUserEntity> friendUser = Profiled("{}", true, false);
  row->RefreshItem(friendUser, nullptr, 3, false, false, 1, false, nullptr);
  // Press calls the button directly and needs no raycast, so the click handler itself has to
  // refuse a friend.
  row->_addFriendBtn->Press();  // a friend already: nothing is sent

  CommonLang::Ref<IMUserEntity> stranger = Profiled("{}", false, false);
  row->RefreshItem(stranger, nullptr, 3, false, false, 1, false, nullptr);
  row->_addFriendBtn->Press();
  ASSERT_TRUE(world.Roundtrip<impb::IMFriendApplyReq>(1));
  // Both users have the id 99, so the id in the request could not show which press sent it. The
  // count of one does.
  EXPECT_EQ(world.Requests<impb::IMFriendApplyReq>().size(), 1u);
  EXPECT_EQ(world.Requests<impb::IMFriendApplyReq>()[0].imuserid(), kOther);
  // The row marks the very object it was given, so the pending state is visible to whoever else
  // holds that user, and the button turns gray without another refresh.
  EXPECT_TRUE(stranger->applicationState);
  EXPECT_FALSE(ButtonImage()->GetRaycastTarget());
  EXPECT_TRUE(Gray(ButtonImage()));
  row->_addFriendBtn->Press();  // pending now: nothing more is sent
  // Gives a wrongly sent second request time to reach the server before the count is read again.
  world.Settle();
  EXPECT_EQ(world.Requests<impb::IMFriendApplyReq>().size(), 1u);
}

// The button actions carry the chat user id 99, while the player info takes the game user id 1099.
TEST_F(ItemChatFriendTest, ButtonsReportTheUserAndTheHeadOpensThePlayerInfo) {
  std::vector<std::string> calls;
  row->SendMsgAction = [&calls](int64_t id) { calls.push_back("send " + std::to_string(id)); };
  row->RefuseAction = [&calls](int64_t id) { calls.push_back("refuse " + std::to_string(id)); };
  row->AgreeAction = [&calls](int64_t id) { calls.push_back("agree " + std::to_string(id)); };
  std::vector<int64_t> shown;
  ConfigTools::ShowPlayerInfoUI = [&shown](int64_t id, std::function<void()> close, std::function<void()> show) {
    shown.push_back(id);
    // Both callbacks run at once inside the hook, so the row must cope with them before its own
    // call has returned.
    show();  // without a chat window both do nothing
    close();
    return 0;
  };
  row->RefreshItem(Profiled("{}", true, false), nullptr, 1, false, false, 1, false, nullptr);
  row->_sendMsgBtn->Press();
  row->RefreshItem(Profiled("{}", false, false), nullptr, 2, false, false, 1, false, nullptr);
  row->_refuseBtn->Press();
  row->_agreeBtn->Press();
  Send(row->_headIconImg.Get(), Kind::Down);  // the icon itself has no trigger
  // Pressing down is enough to open the player info. The press on the icon above adds nothing, so
  // one id is expected.
  Send(row->_headIconEventTrigger.Get(), Kind::Down);
  EXPECT_EQ(calls, (std::vector<std::string>{"send 99", "refuse 99", "agree 99"}));
  EXPECT_EQ(shown, (std::vector<int64_t>{kOther + 1000}));
}

TEST_F(ItemChatChannelTest, TheChannelIconRowFindsItsPartsAndShowsNothing) {
  Platform::Engine::Runtime& runtime = *Platform::Engine::Runtime::Current();
  auto root = runtime.CreateUIObject("Icon");
  // The icon row looks its parts up by name among its children, so these names must match. The
  // children have no parts of their own, which is why FriendHeadIconImg stays empty.
  for (const char* name : {"KVK", "World", "Union", "Group", "Friend"}) runtime.CreateUIObject(name, &root->GetTransform());
  auto icon = root->AddComponent<Item_ChatChannelIcon>();
  // The component finds its parts in its first frame, so this must come before the checks.
  Step();
  EXPECT_TRUE(icon->KVK);
  EXPECT_TRUE(icon->Friend);
  EXPECT_FALSE(icon->FriendHeadIconImg);
  icon->RefreshItem(3, channel);
  // A refresh with a valid channel does not keep it: the field is still null afterwards.
  EXPECT_EQ(icon->channelEntity, nullptr);
}

}  // namespace
