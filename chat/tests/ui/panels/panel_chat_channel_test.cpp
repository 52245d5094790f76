/*
 * Checks how the channel panel filters, orders, selects, deletes, pins and scrolls its channels.
 * Each test fills the client's channel list, calls ReStart so the panel loads it, then calls the
 * item actions directly or presses the bottom buttons. Results are read from the panel's own lists
 * and flags, and from two places in the client that have to stay in step with it: the current
 * channel and the channel id recorded on the user.
 */
#include <string>
#include <vector>

#include "chat/tests/ui/panels/chat_panels_world.h"

namespace {

// The panel is built but not started, so a test can put its channels in place before ReStart reads
// them.
class PanelChatChannelTest : public ChatPanelsWorld {
 protected:
  void SetUp() override {
    ChatPanelsWorld::SetUp();
    panel = BuildPanel<Panel_ChatChannel>("Panel_ChatChannel");
    ASSERT_NE(panel, nullptr);
  }
  // The defaults give a channel the panel lists: type 3 and unpinned. A larger sortTime counts as
  // newer.
  static CommonLang::Ref<IMChannelEntity> Friendly(const char* id, int64_t sortTime, bool top = false,
                                                   int32_t type = 3) {
    auto channel = Channel(id, type, {kSelf, 500});
    channel->sortTime = sortTime;
    channel->ConfigTop(top);
    return channel;
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> ids;
    for (const auto& c : *panel->channelList) ids.push_back(c->channelId.str());
    return ids;
  }
  // The id kept on the user, which is separate from CurrentChannelID; tests compare both.
  std::string Recorded() const { return chat->IMUser()->PrivateChannelID().str(); }

  Panel_ChatChannel* panel = nullptr;
};

TEST_F(PanelChatChannelTest, ListsOnlyFriendChannelsPinnedFirstEachNewestFirst) {
  // The four channels of other types have sort times from 900 to 990 or more, and one is pinned,
  // so they would show near the top if the type filter let them through. Of the rest, the pinned
  // 30 and 20 come before the unpinned 800, 400 and 10.
  ListChannels({Friendly("sys", 900, false, 0), Friendly("country", 950, true, 1), Friendly("union", 990, false, 2),
                Friendly("group", 999, false, 4), Friendly("old", 10), Friendly("pinOld", 20, true),
                Friendly("newest", 800), Friendly("pinNew", 30, true), Friendly("mid", 400)});
  // Right type and the newest of all, so clearStatus is what keeps it out.
  auto cleared = Friendly("cleared", 1000);
  cleared->clearStatus = 1;
  chat->IMChatChannels->channelList->Add(cleared);
  int selected = 0;
  panel->ReStart(nullptr, [&] { ++selected; });
  EXPECT_EQ(Listed(), (std::vector<std::string>{"pinNew", "pinOld", "newest", "mid", "old"}));
  // The list shows every listed channel, one cell each.
  Platform::Scroller::Scroller* scroller = At(*panel, "Middle")->GetSceneObject().GetComponent<Platform::Scroller::Scroller>().Get();
  EXPECT_EQ(scroller->NumberOfCells(), 5);

  // One click has to run the callback given to ReStart once, record the channel and make it
  // current.
  panel->ItemClickAction("mid");
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(Recorded(), "mid");
  EXPECT_EQ(chat->IMChatChannels->CurrentChannelID().str(), "mid");
  EXPECT_EQ(panel->btnType, 1);
}

TEST_F(PanelChatChannelTest, DeletingTheRecordedChannelOpensAndRecordsTheFirstRemaining) {
  ListChannels({Friendly("a", 300), Friendly("b", 200), Friendly("c", 100)});
  panel->ReStart(nullptr, nullptr);
  // Makes "a" the recorded channel, the case in which a deletion has to pick a successor: "b",
  // next by sort time.
  chat->ChangeUserPrivateChannelID("a");

  panel->ItemDeleteAction("a");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(Recorded(), "b");
  EXPECT_EQ(chat->IMChatChannels->CurrentChannelID().str(), "b");

  // Another channel's deletion leaves the record and the open channel.
  panel->ItemDeleteAction("c");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Recorded(), "b");
  EXPECT_EQ(panel->btnType, 2);
}

TEST_F(PanelChatChannelTest, BatchDeletingTheLastChannelRecordsNoneAndLeavesBatchMode) {
  ListChannels({Friendly("only", 100)});
  panel->ReStart(nullptr, nullptr);
  chat->ChangeUserPrivateChannelID("only");
  EXPECT_EQ(ShownBottom(*panel), (std::vector<std::string>{"BatchBtn", "SettingBtn"}));

  Press(*panel, "Bottom/BatchBtn");
  EXPECT_TRUE(panel->isBatchStatus);
  // Batch mode replaces BatchBtn with three buttons, while SettingBtn stays.
  EXPECT_EQ(ShownBottom(*panel), (std::vector<std::string>{"SettingBtn", "AllSelectBtn", "DeleteBtn", "CancelBtn"}));
  Press(*panel, "Bottom/AllSelectBtn");
  EXPECT_EQ(panel->selectChannelList, (std::vector<CommonLang::Str>{"only"}));
  Press(*panel, "Bottom/DeleteBtn");

  // No channel is left to take over, so the record becomes empty, and both the ticks and the batch
  // flags are reset.
  EXPECT_TRUE(panel->channelList->empty());
  EXPECT_TRUE(panel->selectChannelList.empty());
  EXPECT_FALSE(panel->isBatchStatus);
  EXPECT_FALSE(panel->isAllSelectStatus);
  EXPECT_EQ(Recorded(), "");
  EXPECT_EQ(ShownBottom(*panel), (std::vector<std::string>{"BatchBtn", "SettingBtn"}));
}

TEST_F(PanelChatChannelTest, TickingKeepsOneEntryPerChannel) {
  ListChannels({Friendly("a", 2), Friendly("b", 1)});
  panel->ReStart(nullptr, nullptr);
  panel->ItemToggleAction(false, "a");  // not ticked: nothing to take away
  panel->ItemToggleAction(true, "a");
  // A repeated tick must not add a second entry; otherwise one untick would leave "a" selected.
  panel->ItemToggleAction(true, "a");
  panel->ItemToggleAction(true, "b");
  EXPECT_EQ(panel->selectChannelList, (std::vector<CommonLang::Str>{"a", "b"}));
  panel->ItemToggleAction(false, "a");
  EXPECT_EQ(panel->selectChannelList, (std::vector<CommonLang::Str>{"b"}));

  // BatchBtn was not pressed in this test, so Cancel has to drop the ticks without that step.
  Press(*panel, "Bottom/CancelBtn");
  EXPECT_TRUE(panel->selectChannelList.empty());
  EXPECT_EQ(panel->btnType, 2);
}

TEST_F(PanelChatChannelTest, PinningReordersOnTheNextRefresh) {
  ListChannels({Friendly("new", 2), Friendly("old", 1)});
  panel->ReStart(nullptr, nullptr);
  // "old" has the smaller sort time, so only the pin can bring it to the front, and unpinning
  // sends it back.
  panel->ItemTopAction(true, "old");
  panel->OnRefreshChannelList();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"old", "new"}));
  panel->ItemTopAction(false, "old");
  panel->OnRefreshChannelList();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"new", "old"}));
}

TEST_F(PanelChatChannelTest, ReloadKeepsTheScrollFraction) {
  std::vector<CommonLang::Ref<IMChannelEntity>> many;
  // Sort times fall from 100 for c0 to 81 for c19, so "more", with 1, joins at the end.
  for (int i = 0; i < 20; ++i) many.push_back(Friendly(("c" + std::to_string(i)).c_str(), 100 - i));
  ListChannels(many);
  panel->ReStart(nullptr, nullptr);
  Platform::Scroller::Scroller* scroller = At(*panel, "Middle")->GetSceneObject().GetComponent<Platform::Scroller::Scroller>().Get();
  // The list must overflow its view, or the half-way position would mean nothing and the division
  // below would be by zero.
  ASSERT_GT(scroller->ScrollSize(), 0);
  scroller->SetScrollPosition(scroller->ScrollSize() / 2);
  chat->IMChatChannels->channelList->Add(Friendly("more", 1));
  panel->OnRefreshChannelList();
  // The added cell lengthens the scroll range, so an unchanged absolute position would now come
  // out below one half. The fraction is what has to survive the reload.
  EXPECT_NEAR(scroller->GetScrollPosition() / scroller->ScrollSize(), 0.5f, 1e-4);

  // With nothing to scroll the list starts at the top.
  ListChannels({Friendly("a", 1)});
  panel->OnRefreshChannelList();
  EXPECT_EQ(scroller->GetScrollPosition(), 0);
}

}  // namespace
