/*
 * Drives the friend panel's three tabs, which toggleType numbers 1 for friends, 2 for applications
 * and 3 for adding a friend. A test scripts the server's answers, switches a tab or presses a
 * button, and waits with Roundtrip until the given number of requests of that type has gone
 * through. It then compares the shown ids, the placeholder text and the visible bottom buttons,
 * and often the requests that were sent. Requests accumulate over a test, so the counts and
 * indexes grow with each step.
 */
#include <string>
#include <vector>

#include "chat/tests/ui/panels/chat_panels_world.h"
#include "im/core/im_user_ctrl.h"

namespace {

using Ids = std::vector<int64_t>;

class PanelChatFriendTest : public ChatPanelsWorld {
 protected:
  void SetUp() override {
    ChatPanelsWorld::SetUp();
    panel = BuildPanel<Panel_ChatFriend>("Panel_ChatFriend");
    ASSERT_NE(panel, nullptr);
    // Started here with no callback, so tests begin with a running panel.
    panel->Restart(nullptr);
  }
  // "(hidden)" keeps a hidden label apart from one that shows empty text. Shown text reads as
  // "#<id>" through the language hook.
  std::string NullText() {
    Platform::Engine::Transform* at = At(*panel, "NullText");
    if (!at->GetSceneObject().ActiveSelf()) return "(hidden)";
    return at->GetSceneObject().GetComponent<LangText>()->GetText();
  }
  Platform::Engine::InputField& Input() {
    // The path has to match the template's spelling, "InputFiled".
    return *At(*panel, "Bottom/InputFiled")->GetSceneObject().GetComponent<Platform::Engine::InputField>();
  }
  // Sets the toggle itself, so the panel changes tabs through its own toggle handling.
  void SwitchOn(const char* toggle) {
    At(*panel, toggle)->GetSceneObject().GetComponent<Platform::Engine::Toggle>()->SetIsOn(true);
  }
  // Shows the friends list fetched from the server.
  void ShowFriends(std::vector<int64_t> ids) {
    // The list and the answer have to be ready before RefreshView sends the fetch. Counting
    // earlier requests first lets the helper run twice in one test.
    SetFriends(ids);
    AnswerUsers();
    const size_t before = world.Requests<impb::IMGetUserReq>().size();
    panel->RefreshView();
    ASSERT_TRUE(world.Roundtrip<impb::IMGetUserReq>(before + 1));
  }

  Panel_ChatFriend* panel = nullptr;
};

TEST_F(PanelChatFriendTest, NoFriendsOffersTheAddFriendTabWithAnEmptyInput) {
  panel->RefreshView();
  EXPECT_EQ(NullText(), "#910310051");
  EXPECT_EQ(ShownBottom(*panel), (std::vector<std::string>{"AddFriendBtn"}));
  EXPECT_TRUE(panel->ShownUserIds().empty());

  // Text left over from before the tab opens, which opening it has to remove.
  Input().SetText("12");
  Press(*panel, "Bottom/AddFriendBtn");
  EXPECT_EQ(panel->toggleType, 3);
  EXPECT_EQ(Input().GetText(), "");
  EXPECT_EQ(NullText(), "(hidden)");
  EXPECT_EQ(ShownBottom(*panel), (std::vector<std::string>{"InputFiled", "SearchBtn"}));
  // The clear button follows the input: hidden while it is empty, shown once it holds text.
  EXPECT_FALSE(Shown(*panel, "Bottom/InputFiled/ClearBtn"));
  Input().SetText("4");
  EXPECT_TRUE(Shown(*panel, "Bottom/InputFiled/ClearBtn"));
  Press(*panel, "Bottom/InputFiled/ClearBtn");
  EXPECT_EQ(Input().GetText(), "");
  EXPECT_FALSE(Shown(*panel, "Bottom/InputFiled/ClearBtn"));
}

TEST_F(PanelChatFriendTest, SearchSendsOnlyOtherPlayersIds) {
  SwitchOn("Top/AddFriend");
  // Rejected texts stay in the input: empty, a trailing letter, a leading space, and twenty
  // digits, which is more than a 64-bit integer can hold.
  for (const char* text : {"", "12x", " 5", "99999999999999999999"}) {
    Input().SetText(text);
    Press(*panel, "Bottom/SearchBtn");
    EXPECT_EQ(Input().GetText(), text);
  }
  // The player's own id is a valid number, so the input is cleared as for a real search, yet no
  // request may go out.
  Input().SetText(std::to_string(kPlayer));
  Press(*panel, "Bottom/SearchBtn");
  EXPECT_EQ(Input().GetText(), "");
  // Gives a wrongly sent request time to arrive; without these frames the empty check would prove
  // little.
  world.Step(3);
  EXPECT_TRUE(world.Requests<impb::IMSearchFriendReq>().empty());
}

TEST_F(PanelChatFriendTest, SearchShowsTheFoundUserOrTheNothingText) {
  world.Answer<impb::IMSearchFriendReq>([](const impb::IMSearchFriendReq& req) {
    auto rep = std::make_shared<impb::IMSearchFriendRep>();
    // Only 2042 is found, as IM user 42. Other ids get a reply with no user set, which the panel
    // has to treat as nothing found.
    if (req.userid() == 2042) {
      rep->mutable_imuser()->set_imuserid(42);
      rep->mutable_imuser()->set_userid(2042);
    }
    return ChatTestWorld::Replies{rep};
  });
  AnswerUsers(false);
  SwitchOn("Top/AddFriend");

  Input().SetText("2042");
  Press(*panel, "Bottom/SearchBtn");
  // A hit takes two trips: the search yields the IM id 42, then the user fetch brings the profile
  // that is shown.
  ASSERT_TRUE(world.Roundtrip<impb::IMSearchFriendReq>(1));
  ASSERT_TRUE(world.Roundtrip<impb::IMGetUserReq>(1));
  EXPECT_EQ(world.Requests<impb::IMSearchFriendReq>()[0].userid(), 2042);
  EXPECT_EQ(Input().GetText(), "");
  EXPECT_EQ(NullText(), "(hidden)");
  EXPECT_EQ(panel->ShownUserIds(), Ids{42});

  Input().SetText("3000");
  Press(*panel, "Bottom/SearchBtn");
  // A miss has no profile to fetch, so the search reply alone brings up the text and drops the
  // earlier result.
  ASSERT_TRUE(world.Roundtrip<impb::IMSearchFriendReq>(2));
  EXPECT_EQ(NullText(), "#910810121");
  EXPECT_TRUE(panel->ShownUserIds().empty());
}

TEST_F(PanelChatFriendTest, BatchDeletingEveryFriendEndsBatchMode) {
  // Given in the reverse of the shown order, so the checks can tell display order from friend-list
  // order.
  ShowFriends({31, 30});
  EXPECT_EQ(panel->ShownUserIds(), (Ids{30, 31}));
  EXPECT_EQ(ShownBottom(*panel), (std::vector<std::string>{"ManagerBtn"}));

  Press(*panel, "Bottom/ManagerBtn");
  EXPECT_TRUE(panel->isBatchStatus);
  EXPECT_EQ(ShownBottom(*panel), (std::vector<std::string>{"AllSelectBtn", "DeleteBtn", "CancelBtn", "BackBtn"}));
  Press(*panel, "Bottom/AllSelectBtn");
  EXPECT_EQ(panel->selectImUserIDList, (Ids{31, 30}));  // friend-list order

  // A refused deletion changes nothing.
  impb::IMFriendDeleteRep refused;
  refused.set_err(impb::Verify_Token_Expired);
  world.AnswerWith<impb::IMFriendDeleteReq>(refused);
  Press(*panel, "Bottom/DeleteBtn");
  ASSERT_TRUE(world.Roundtrip<impb::IMFriendDeleteReq>(1));
  // The refusal reaches the test through the error code handler, while the list and batch mode
  // stay as they were.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(panel->ShownUserIds(), (Ids{30, 31}));
  EXPECT_TRUE(panel->isBatchStatus);

  world.AnswerWith<impb::IMFriendDeleteReq>(impb::IMFriendDeleteRep());
  // Pressed again without selecting anew: the ticks have to survive the refusal for this request
  // to carry both ids.
  Press(*panel, "Bottom/DeleteBtn");
  ASSERT_TRUE(world.Roundtrip<impb::IMFriendDeleteReq>(2));
  // Index 1, because the refused request is still held at index 0.
  const auto sent = world.Requests<impb::IMFriendDeleteReq>()[1].friendimid();
  EXPECT_EQ(Ids(sent.begin(), sent.end()), (Ids{31, 30}));
  EXPECT_TRUE(panel->friendEntities.empty());
  EXPECT_TRUE(panel->ShownUserIds().empty());
  // A list emptied by deletion shows a different text from the tab opened without friends, and
  // keeps ManagerBtn instead of offering AddFriendBtn.
  EXPECT_EQ(NullText(), "#910810121");
  EXPECT_FALSE(panel->isBatchStatus);
  EXPECT_EQ(ShownBottom(*panel), (std::vector<std::string>{"ManagerBtn"}));
}

TEST_F(PanelChatFriendTest, RefusingOneOfThreeShowsTheOtherTwo) {
  // Applications and answers are in place before the switch, because opening the tab reads the
  // store and fetches the applicants' profiles.
  for (int64_t applicant : {51, 52, 53}) StoreApplication(applicant);
  AnswerUsers(false);
  world.AnswerWith<impb::IMFriendApplyOperateReq>(impb::IMFriendApplyOperateRep());
  SwitchOn("Top/Application");
  ASSERT_TRUE(world.Roundtrip<impb::IMGetUserReq>(1));
  EXPECT_EQ(panel->ShownUserIds(), (Ids{51, 52, 53}));
  EXPECT_EQ(ShownBottom(*panel), (std::vector<std::string>{"AllRefuseBtn", "AllAgreeBtn"}));

  panel->RefuseActionCallBack(52);
  ASSERT_TRUE(world.Roundtrip<impb::IMFriendApplyOperateReq>(1));
  // After the refusal is accepted the panel fetches profiles again for those left, hence a second
  // user request.
  ASSERT_TRUE(world.Roundtrip<impb::IMGetUserReq>(2));
  const auto sent = world.Requests<impb::IMFriendApplyOperateReq>()[0];
  EXPECT_EQ(Ids(sent.applyimid().begin(), sent.applyimid().end()), Ids{52});
  EXPECT_EQ(sent.applytype(), impb::ApplyType_Refuse);
  EXPECT_EQ(panel->ShownUserIds(), (Ids{51, 53}));
  EXPECT_EQ(NullText(), "(hidden)");

  // All at once: one request for both, then the nothing text.
  Press(*panel, "Bottom/AllAgreeBtn");
  ASSERT_TRUE(world.Roundtrip<impb::IMFriendApplyOperateReq>(2));
  const auto all = world.Requests<impb::IMFriendApplyOperateReq>()[1];
  // Only 51 and 53 remain, so the single request carries two ids and not the refused 52.
  EXPECT_EQ(all.applyimid_size(), 2);
  EXPECT_EQ(all.applytype(), impb::ApplyType_Apply);
  EXPECT_EQ(NullText(), "#910810121");
  EXPECT_TRUE(panel->ShownUserIds().empty());
}

TEST_F(PanelChatFriendTest, AnsweringAllWhileThePlaceholderShowsSendsNothing) {
  SwitchOn("Top/Application");
  EXPECT_EQ(NullText(), "#910810121");
  // With no applications stored, both buttons have nothing to answer and must not send an empty
  // request.
  Press(*panel, "Bottom/AllAgreeBtn");
  Press(*panel, "Bottom/AllRefuseBtn");
  world.Step(3);
  EXPECT_TRUE(world.Requests<impb::IMFriendApplyOperateReq>().empty());

  // Agreeing to an application the panel no longer holds reads the store again.
  StoreApplication(61);
  AnswerUsers(false);
  panel->AgreeActionCallBack(61);
  ASSERT_TRUE(world.Roundtrip<impb::IMGetUserReq>(1));
  EXPECT_EQ(panel->ShownUserIds(), Ids{61});
  EXPECT_EQ(NullText(), "(hidden)");
  // The press only refreshed the list; the application itself is still unanswered.
  EXPECT_TRUE(world.Requests<impb::IMFriendApplyOperateReq>().empty());
}

TEST_F(PanelChatFriendTest, SendingToANonFriendOpensALocalChannelOfBothIds) {
  // Saved as a non-friend, the case in which the panel creates the channel itself.
  IMUserCtrl::SaveOrUpdateUser(User(9, "Bo", false));
  panel->SendMsgActionCallBack(9);
  const std::string id = chat->IMChatChannels->CurrentChannelID().str();
  // The id joins both users as "9,12345", 9 first; ordering them as text would put 12345 first and
  // give another id for the same pair.
  EXPECT_EQ(id, GameIMChat::FormatChannelId(GameIMChat::FRIEND_KEY(), "9,12345").str());
  EXPECT_TRUE(id.ends_with("_9,12345"));
  const auto channel = chat->IMChatChannels->GetIMChannelEntity(id);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->channelType, 3);
  EXPECT_EQ(Ids(channel->members->begin(), channel->members->end()), (Ids{9, kSelf}));
  EXPECT_EQ(chat->IMUser()->PrivateChannelID().str(), id);

  // The store's channel-added event finds it listed already.
  Handle();
  int count = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& c : *chat->IMChatChannels->channelList) count += c->channelId.str() == id;
  EXPECT_EQ(count, 1);

  // A friend without a listed channel, and an unknown user, open nothing.
  IMUserCtrl::SaveOrUpdateUser(User(99999, "Cy", true));
  panel->SendMsgActionCallBack(99999);
  panel->SendMsgActionCallBack(424242);
  EXPECT_EQ(chat->IMChatChannels->CurrentChannelID().str(), id);
}

TEST_F(PanelChatFriendTest, ReopensOnTheFriendsTab) {
  ShowFriends({30});
  SwitchOn("Top/Application");
  EXPECT_EQ(panel->toggleType, 2);
  // Hiding the panel is what resets the toggles, so they are checked while it is still inactive.
  panel->GetSceneObject().SetActive(false);
  EXPECT_TRUE(At(*panel, "Top/Friend")->GetSceneObject().GetComponent<Platform::Engine::Toggle>()->GetIsOn());
  EXPECT_FALSE(At(*panel, "Top/Application")->GetSceneObject().GetComponent<Platform::Engine::Toggle>()->GetIsOn());
  panel->GetSceneObject().SetActive(true);
  // The reopened panel has to fetch again; the helper waits for one request more than were sent
  // before.
  ShowFriends({30});
  EXPECT_EQ(panel->toggleType, 1);
  EXPECT_EQ(panel->ShownUserIds(), Ids{30});
  // The label colours have to follow the reset as well: the first colour marks the chosen tab, the
  // second an unchosen one.
  EXPECT_EQ(At(*panel, "Top/Friend/Text")->GetSceneObject().GetComponent<LangText>()->GetColor(),
            Fun::GetColor("#CACFD2"));
  EXPECT_EQ(At(*panel, "Top/Application/Text")->GetSceneObject().GetComponent<LangText>()->GetColor(),
            Fun::GetColor("#949AA5"));
}

}  // namespace
