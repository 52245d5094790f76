/*
 * Drives the chat window through its tabs, close button, shield switch and events, and checks what
 * it selects and shows. The fixture stores four channels and two users and lists the channels with
 * the chat client; a test then opens the window, clicks by object path and compares the client's
 * current channel with the window's own fields, texts and visibility. Window events collect in
 * windowEvents, which a test clears before a step it wants to judge alone. Data that a tab reads,
 * such as the union id or a pinned flag, has to be set before the click that uses it.
 */
#include "chat/ui/ui_chat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat/tests/ui/support/chat_ui_world.h"
#include "chat/ui/panel_chat_message.h"
#include "im/core/im_channel_ctrl.h"
#include "im/core/im_user_ctrl.h"
#include "platform/engine/render/selectable.h"

// A logged-in player in union 5 with the country, union and two friend
// channels (the pinned one older), and the friend "Bea" behind both.
class UIChatTest : public ChatUiWorld {
 protected:
  static constexpr int64_t kBea = 200;
  static constexpr int64_t kCid = 201;

  void SetUp() override {
    ASSERT_TRUE(LogIn());
    chat->COUNTRY_SESSION_ID = "country_1";
    chat->UNION_SESSION_ID = "union_5";
    auto pinned = Channel("friend_pinned", 3, {kSelf, kBea});
    // Pinned but older (100 against 900), so a choice by time alone and a choice that puts pinned
    // channels first give different answers.
    pinned->sortTime = 100;
    pinned->topInfo = 1;
    auto newer = Channel("friend_newer", 3, {kSelf, kCid});
    newer->sortTime = 900;
    channels = {Channel("country_1", 1), Channel("union_5", 2), pinned, newer};
    // The channels go into the store as well as into the client's list, because the shield test
    // reads them back from the store.
    for (auto& c : channels) IMChannelCtrl::SaveOrUpdateSession(c, false, false);
    ListChannels(channels);
    chat->IMChatChannels->firstNoTopIndex = 0;
    // Without these records a private channel would have no user to take its title from, such as
    // "Bea" for friend_pinned.
    IMUserCtrl::AddUsers(Users({User(kBea, "Bea"), User(kCid, "Cid")}));
  }

  static DBEntityList<IMUserEntity> Users(std::vector<CommonLang::Ref<IMUserEntity>> users) {
    auto list = CommonLang::New<CommonLang::List<CommonLang::Ref<IMUserEntity>>>();
    for (auto& u : users) list->Add(u);
    return list;
  }
  // The player's union as a new base info record.
  static void SetUnion(int64_t unionId, const char* nick = "") {
    // Changes a copy and swaps the pointer, so whoever still holds the earlier record sees no
    // change in it.
    auto info = std::make_shared<gamepb::PersonalBaseInfo>(*DataMain::userInfo);
    info->set_unionid(unionId);
    info->set_unionnick(nick);
    DataMain::userInfo = info;
  }
  void ClickTab(const char* name) { Click(std::string("Container/Bottom/") + name); }
  // The client's idea of the open channel; the window keeps its own in currentChannelId, and the
  // two can differ.
  std::string Opened() const { return chat->IMChatChannels->CurrentChannelID().str(); }
  // Picks out the ids of the selection events in order. "ChangeSelectChannel" has 19 characters,
  // so substr(20) also skips the separator, and such an event must be at least 20 characters long.
  std::vector<std::string> Selections() const {
    std::vector<std::string> out;
    for (const std::string& e : windowEvents)
      if (e.rfind("ChangeSelectChannel", 0) == 0) out.push_back(e.substr(20));
    return out;
  }
  std::string Name() const { return TextOf("Container/Panel/Top/ChannelNameText"); }
  bool TopShown() const { return Shown("Container/Panel/Top"); }
  // Its own switch: the button sits in the top bar, which may be hidden.
  bool ListButtonShown() const { return Find("Container/Panel/Top/ChannelListBtn")->ActiveSelf(); }
  // Gives "" while the text is hidden, so table rows can write "no placeholder" as an empty
  // string.
  std::string Placeholder() const {
    return Shown("Container/Panel/Message/NullText") ? TextOf("Container/Panel/Message/NullText") : "";
  }

  std::vector<CommonLang::Ref<IMChannelEntity>> channels;
};

TEST_F(UIChatTest, OpeningWithWorldOnSelectsTheCountryOnce) {
  ASSERT_NE(OpenChat(), nullptr);
  EXPECT_EQ(chatWindow->CurrentTab(), UI_Chat::Tab::World);
  // Comparing the whole list also proves the count: a second selection of the same channel during
  // opening would fail here.
  EXPECT_EQ(Selections(), std::vector<std::string>{"country_1"});
  EXPECT_EQ(Opened(), "country_1");
  EXPECT_EQ(chatWindow->currentChannelId, "country_1");
  EXPECT_EQ(Name(), "#910310171");
  EXPECT_TRUE(TopShown());
  EXPECT_FALSE(ListButtonShown());
  EXPECT_TRUE(Shown("Container/Panel/Message"));
  EXPECT_FALSE(Shown("Container/Panel/Friend"));
  EXPECT_FALSE(Shown("Container/Panel/Channel"));
  EXPECT_EQ(std::count(windowEvents.begin(), windowEvents.end(), "HideCurrentMap"), 1);
}

TEST_F(UIChatTest, ShowingAgainFromAnotherTabSwitchesWorldOn) {
  ASSERT_NE(OpenChat(), nullptr);
  ClickTab("KVK");
  // Drops the events of the first opening, so the country selection found below must come from
  // ShowView.
  windowEvents.clear();
  chatWindow->ShowView(nullptr);
  Settle();
  EXPECT_EQ(chatWindow->CurrentTab(), UI_Chat::Tab::World);
  EXPECT_FALSE(Find("Container/Bottom/KVK")->GetComponent<Platform::Engine::Toggle>()->GetIsOn());
  // The country channel is selected again although the KVK tab had never moved the window off it.
  EXPECT_EQ(Selections(), std::vector<std::string>{"country_1"});
  EXPECT_TRUE(TopShown());
}

TEST_F(UIChatTest, TabTable) {
  struct Case {
    const char* tab;
    int64_t unionId;
    bool friendChannels;
    std::string opened;  // "" for no new selection
    std::string name;
    bool top;
    bool listButton;
    std::string placeholder;
    bool friendPanel;
  };
  // The list button is judged apart from its bar: in the Private row without friend channels the
  // bar is hidden, yet the button's own switch is on. Rows that open no channel keep the title
  // from the World tab.
  const Case cases[] = {
      {"Union", 5, true, "union_5", "#910710701", true, false, "", false},
      {"Union", 0, true, "", "#910310171", false, false, "#910310031", false},
      {"KVK", 5, true, "", "#910310171", false, false, "#910310041", false},
      {"Private", 5, false, "", "#910310171", false, true, "#910310061", false},
      {"Private", 5, true, "friend_pinned", "Bea", true, true, "", false},
      {"Friend", 5, true, "", "#910310171", false, false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " union " + std::to_string(c.unionId));
    SetUnion(c.unionId);
    // Without friend channels the client is given just the country and union channels, the first
    // two of the fixture.
    ListChannels(c.friendChannels ? channels : std::vector<CommonLang::Ref<IMChannelEntity>>{channels[0], channels[1]});
    ASSERT_NE(OpenChat(), nullptr);
    // Opening has already selected country_1; clearing here leaves Selections with what the tab
    // click adds.
    windowEvents.clear();
    ClickTab(c.tab);
    EXPECT_EQ(chatWindow->CurrentTab() == UI_Chat::Tab::Friend, std::string(c.tab) == "Friend");
    EXPECT_EQ(Selections(), c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
    // A tab that selects nothing leaves the window on the channel it opened with, so an empty
    // `opened` stands for country_1 here.
    EXPECT_EQ(chatWindow->currentChannelId.str(), c.opened.empty() ? "country_1" : c.opened);
    EXPECT_EQ(Name(), c.name);
    EXPECT_EQ(TopShown(), c.top);
    EXPECT_EQ(ListButtonShown(), c.listButton);
    EXPECT_EQ(Placeholder(), c.placeholder);
    EXPECT_EQ(Shown("Container/Panel/Friend"), c.friendPanel);
    // The friend panel and the message panel replace each other, so exactly one of them is
    // visible.
    EXPECT_EQ(Shown("Container/Panel/Message"), !c.friendPanel);
    // Each row closes its window, so the next OpenChat starts from the World tab and not from the
    // tab just tested.
    Click("Container/Bottom/CloseBtn");
    Settle();
  }
}

TEST_F(UIChatTest, UnionNameTakesShortNameThenName) {
  SetUnion(5, "OWL");
  // The union title gets a real pattern so that the order of its two arguments shows; any other id
  // becomes "#" and its number, 910310171 giving "#910310171".
  ConfigTools::GetLanguageValue = [](int32_t id) {
    return CommonLang::Str(id == UI_Chat::kTextUnion ? "[{0}] {1}" : "#" + std::to_string(id));
  };
  ASSERT_NE(OpenChat(), nullptr);
  ClickTab("Union");
  EXPECT_EQ(Name(), "[OWL] Owls");
}

TEST_F(UIChatTest, PrivateRecordOfAUnionChannelOpensTheNewestPinnedFriendChannel) {
  // A union channel is no valid private record, so the Private tab has to choose a channel for
  // itself.
  chat->ChangeUserPrivateChannelID("union_5");
  ASSERT_NE(OpenChat(), nullptr);
  ClickTab("Private");
  EXPECT_EQ(Opened(), "friend_pinned");
  // The choice is also written back to the user's record, replacing union_5.
  EXPECT_EQ(chat->IMUser()->PrivateChannelID(), "friend_pinned");

  // With no pinned one, the newest friend channel.
  chat->ChangeUserPrivateChannelID("union_5");
  // The record was first set back to union_5, since the click before had stored friend_pinned, and
  // a friend channel on record is kept. With the pin gone, sortTime decides: 900 beats 100.
  channels[2]->topInfo = 0;
  ListChannels(channels);
  // Private is still on at this point, so another tab has to come between for the next click to be
  // a change of tab.
  ClickTab("World");
  ClickTab("Private");
  EXPECT_EQ(Opened(), "friend_newer");
  EXPECT_EQ(Name(), "Cid");
}

TEST_F(UIChatTest, PrivateRecordOfAFriendChannelIsKept) {
  // This names the channel that is not pinned, so finding it open shows that the record goes
  // before the pinned choice.
  chat->ChangeUserPrivateChannelID("friend_newer");
  ASSERT_NE(OpenChat(), nullptr);
  ClickTab("Private");
  EXPECT_EQ(Opened(), "friend_newer");
  EXPECT_EQ(chatWindow->currentChannelId, "friend_newer");
}

TEST_F(UIChatTest, ClickingTheTabThatIsOnKeepsItOn) {
  ASSERT_NE(OpenChat(), nullptr);
  ClickTab("World");
  EXPECT_EQ(chatWindow->CurrentTab(), UI_Chat::Tab::World);
  ClickTab("KVK");
  int on = 0;
  for (const char* tab : {"World", "Union", "KVK", "Private", "Friend"})
    on += Find(std::string("Container/Bottom/") + tab)->GetComponent<Platform::Engine::Toggle>()->GetIsOn();
  // Summing the toggles checks the group as a whole: a second one left on would make 2, and none
  // would make 0.
  EXPECT_EQ(on, 1);
}

TEST_F(UIChatTest, SelectingAFriendChannelElsewhereSwitchesToPrivate) {
  ASSERT_NE(OpenChat(), nullptr);
  // The selection starts at the client, and the window learns of it through the callback. It then
  // takes the tab from the channel's kind, here Private.
  chat->IMChatChannels->SelectChannel("friend_newer", [this] { chatWindow->SelectChannelAction(); }, true);
  Settle();
  EXPECT_EQ(chatWindow->CurrentTab(), UI_Chat::Tab::Private);
  EXPECT_EQ(Name(), "Cid");
}

TEST_F(UIChatTest, ShieldSwitchFollowsTheStoredChannel) {
  channels[0]->shieldInfo = 1;
  // Stored before the window opens, because the switch shows the stored value.
  IMChannelCtrl::SaveOrUpdateSession(channels[0], false, false);
  ASSERT_NE(OpenChat(), nullptr);
  EXPECT_TRUE(Shown("Container/Panel/Top/ShieldBtn/IsShield"));
  Click("Container/Panel/Top/ShieldBtn");
  EXPECT_FALSE(Shown("Container/Panel/Top/ShieldBtn/IsShield"));
  // Each click flips the flag in the store too, 1 to 0 and then back to 1, not just the icon.
  EXPECT_EQ(IMChannelCtrl::FromDBGetChannelEntity("country_1")->shieldInfo, 0);
  Click("Container/Panel/Top/ShieldBtn");
  EXPECT_TRUE(Shown("Container/Panel/Top/ShieldBtn/IsShield"));
  EXPECT_EQ(IMChannelCtrl::FromDBGetChannelEntity("country_1")->shieldInfo, 1);
}

TEST_F(UIChatTest, ReloginSelectsTheLastChannelAgain) {
  ASSERT_NE(OpenChat(), nullptr);
  ClickTab("Union");
  // The null callback keeps the window out of this selection, so the client moves to country_1
  // while the last tab choice was union_5. That difference shows whose channel the login brings
  // back.
  chat->IMChatChannels->SelectChannel("country_1", nullptr, true);
  Settle();
  ASSERT_EQ(Opened(), "country_1");
  GameEventManager::CallEvent("IMLoginSuccess", true, nullptr);
  // After a login the client needs its channel list again before union_5 can be selected.
  ListChannels(channels);
  Settle();
  EXPECT_EQ(Opened(), "union_5");
}

TEST_F(UIChatTest, CloseShowsTheMapCallsBackAndClosesTheForm) {
  ASSERT_NE(OpenChat(), nullptr);
  // Counts the window's entries among the layers that hide the main panel: one while it is open,
  // none after closing. A count also catches an entry added twice.
  auto hiding = [] {
    const auto& names = UI_MainPanel::catchLayers;
    return std::count(names.begin(), names.end(), UI_Chat::kFormKey);
  };
  EXPECT_EQ(hiding(), 1);
  windowEvents.clear();
  Click("Container/Bottom/CloseBtn");
  Settle();
  // The close callback must have run exactly once, even though both the button and the window's
  // own exit take part in closing.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ChatForm());
  // The button's notice and the window's own on its way out: one when the
  // form goes before the queue is served (the second covers the first),
  // two when a pass of the queue falls between them; nothing else.
  ASSERT_FALSE(windowEvents.empty());
  EXPECT_LE(windowEvents.size(), 2u);
  for (const std::string& event : windowEvents) EXPECT_EQ(event, "ShowCurrentMap");
  EXPECT_EQ(hiding(), 0);
  // The tag is gone with the window.
  GameEventManager::CallEvent("IMReceivedNewMessage", false, nullptr);
  Settle();
}

TEST_F(UIChatTest, NewMessagesReachTheMessagePanel) {
  ASSERT_NE(OpenChat(), nullptr);
  Panel_ChatMessage* panel = chatWindow->ChatMessagePanel();
  ASSERT_NE(panel, nullptr);
  // The panel may have no list yet, which counts as zero messages.
  const size_t before = panel->msgList != nullptr ? panel->msgList->size() : 0;
  // Wraps the value as the single argument of the event, the shape in which handlers receive it.
  auto raise = [](CommonLang::Dyn value) {
    auto args = CommonLang::New<CommonLang::Array<CommonLang::Dyn>>(1);
    (*args)[0] = std::move(value);
    GameEventManager::CallEvent("IMReceivedNewMessage", false, args);
  };
  raise(CommonLang::Dyn("not a list"));  // reaches the panels as null
  Settle();
  raise(CommonLang::Dyn(Messages({TextMessage("country_1", "m1", "hi")})));
  Settle();
  ASSERT_NE(panel->msgList, nullptr);
  // One more than before also proves that the value which was no list added nothing.
  ASSERT_EQ(panel->msgList->size(), before + 1);
  // New messages are appended, so the old size is the index of the new one.
  EXPECT_EQ((*panel->msgList)[before]->messageId, "m1");
}
