// GameIMChat's profile, channel, message and search operations against a
// real loopback game server and a real store.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat/tests/client/chat_client_world.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "im/core/custom_body.h"
#include "im/core/text_body.h"
#include "ui/panels/chat_custom_data.h"

namespace {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Group = GameIMChat::SearchResultGroup;

// Adds readers for what an operation leaves behind: the profile in the store and the messages that
// reached the loopback server.
class GameIMChatOpsTest : public ChatClientWorld {
 protected:
  // The own profile as the store holds it.
  static Ref<IMGameUserInfo> StoredProfile(int64_t imUserId = kSelf) {
    // Reads the user afresh and parses the JSON text it carries, so a change made just in memory
    // does not show here. A user that is not stored gives null.
    Ref<IMUserEntity> user = DBManager::GetInstance()->GetUserEntity(imUserId);
    return user != nullptr ? IMGameUserInfo::Create(user->GameUserInfo) : nullptr;
  }
  static Ref<List<int64_t>> Ids(std::vector<int64_t> ids) {
    auto list = New<List<int64_t>>();
    for (int64_t id : ids) list->Add(id);
    return list;
  }
  // Logs in and forgets the login's own game event.
  bool LogIn() {
    // Hides the base version. Tests that compare the raised events as a whole would otherwise find
    // the login's event in front.
    const bool in = ChatClientWorld::LogIn();
    raised.clear();
    return in;
  }
  // The messages sent so far, once at least `count` have arrived.
  std::vector<impb::IMMessage> Sent(size_t count) {
    // The result of the wait is not looked at, so after a timeout the list is shorter than count;
    // callers check the size themselves. It holds the messages since the start of the test, not
    // just the new ones.
    world.WaitRequests<impb::IMSendMessageReq>(count);
    std::vector<impb::IMMessage> out;
    for (const auto& r : world.Requests<impb::IMSendMessageReq>()) out.push_back(r.message());
    return out;
  }
};

// The text is compared as a whole, so the order of the fields counts as well. Without honours the
// HonourList key is left out.
TEST_F(GameIMChatOpsTest, TheLoginProfileCopiesTheBaseInfo) {
  gamepb::PersonalBaseInfo info;
  info.set_userid(5);
  info.set_nickname("Ada");
  info.set_headicon("h1");
  info.set_headiconframe("f1");
  info.set_chatbubble("b1");
  info.set_unionid(8);
  info.set_unionnick("OW");
  info.set_unionname("Owls");
  info.set_battlepower(2000000000);
  info.set_serverid(3);
  EXPECT_EQ(GameIMChat::ProfileOf(info)->EncodeGameUserInfo(),
            R"({"GameUserID":5,"UserName":"Ada","UserHeadIcon":"h1","UserHeadFrame":"f1","UserBubbleIcon":"b1",)"
            R"("UnionID":8,"UnionNick":"OW","UnionName":"Owls","UserPower":2000000000,"ServerID":3,)"
            R"("OfflineTime":0,"PrivateChannelID":""})");
  info.add_honourlist(4);
  info.add_honourlist(7);
  // Goes to text and back again, since the honours must survive the form in which the store keeps
  // them.
  Ref<IMGameUserInfo> back = IMGameUserInfo::Create(GameIMChat::ProfileOf(info)->EncodeGameUserInfo());
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->HonourList, nullptr);
  EXPECT_EQ(back->HonourList->Count(), 2);
  EXPECT_EQ((*back->HonourList)[1], 7);
}

TEST_F(GameIMChatOpsTest, AProfileChangeIsStoredOnSuccessOnly) {
  ASSERT_TRUE(LogIn());
  // An empty reply has the error code 0 and so counts as success.
  world.AnswerWith<impb::ImNickNameReq, impb::ImNickNameRep>({});
  world.AnswerWith<impb::ImHeadIconReq, impb::ImHeadIconRep>({});
  world.AnswerWith<impb::ImHeadIconFrameReq, impb::ImHeadIconFrameRep>({});
  world.AnswerWith<impb::ImUserBubbleIconReq, impb::ImUserBubbleIconRep>({});
  world.AnswerWith<impb::ImUnionReq, impb::ImUnionRep>({});
  struct Case {
    const char* name;
    std::function<void()> send;
    std::function<bool()> roundtrip;
    std::function<void(const IMGameUserInfo&)> check;
  };
  // The cases build on one another within a single login. Each changes another part of the
  // profile, which lets the checks after the loop find earlier changes that a later one has
  // overwritten.
  const std::vector<Case> cases = {
      {"name", [this] { chat->ChangeUserName("Bea"); }, [this] { return world.Roundtrip<impb::ImNickNameReq>(); },
       [](const IMGameUserInfo& p) { EXPECT_EQ(p.UserName, "Bea"); }},
      {"head icon", [this] { chat->ChangeUserHeadIcon("h2"); },
       [this] { return world.Roundtrip<impb::ImHeadIconReq>(); },
       [](const IMGameUserInfo& p) { EXPECT_EQ(p.UserHeadIcon, "h2"); }},
      {"head frame", [this] { chat->ChangeUserHeadFrame("f2"); },
       [this] { return world.Roundtrip<impb::ImHeadIconFrameReq>(); },
       [](const IMGameUserInfo& p) { EXPECT_EQ(p.UserHeadFrame, "f2"); }},
      {"bubble", [this] { chat->ChangeUserBubbleIcon("b2"); },
       [this] { return world.Roundtrip<impb::ImUserBubbleIconReq>(); },
       [](const IMGameUserInfo& p) { EXPECT_EQ(p.UserBubbleIcon, "b2"); }},
      {"union", [this] { chat->ChangeUserUnionInfo(11, "RV", "Ravens"); },
       [this] { return world.Roundtrip<impb::ImUnionReq>(); },
       [](const IMGameUserInfo& p) {
         EXPECT_EQ(p.UnionID, 11);
         EXPECT_EQ(p.UnionNick, "RV");
         EXPECT_EQ(p.UnionName, "Ravens");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.send();
    // The profile is written when the reply is handled, not when the request is sent, so the store
    // may be read just after the full round trip.
    ASSERT_TRUE(c.roundtrip());
    Ref<IMGameUserInfo> stored = StoredProfile();
    ASSERT_NE(stored, nullptr);
    c.check(*stored);
    EXPECT_EQ(stored->GameUserID, kPlayer);  // the rest of the profile is kept
  }
  // Every change so far is still there: none started from a stale copy.
  EXPECT_EQ(StoredProfile()->UserName, "Bea");
  // The logged-in user and the base info of the game hold copies of their own, and a success has
  // to reach these as well as the store.
  EXPECT_EQ(IMGameUserInfo::Create(chat->IMUser()->GameUserInfo)->UnionName, "Ravens");
  EXPECT_EQ(DataMain::userInfo->unionname(), "Ravens");

  // An error reply goes to the error hook and changes nothing.
  std::vector<int32_t> errors;
  IMSDKCenter::InvokeErrorCodeHandler = [&](int32_t code) { errors.push_back(code); };
  impb::ImNickNameRep refused;
  refused.set_err(static_cast<impb::ErrorCode>(440099));
  // Replaces the successful answer from above for the same request type.
  world.AnswerWith<impb::ImNickNameReq, impb::ImNickNameRep>(refused);
  chat->ChangeUserName("Cid");
  // Requests are counted from the start of the test. The first name change was number 1, so
  // waiting for 1 would return before the refused reply is in.
  ASSERT_TRUE(world.Roundtrip<impb::ImNickNameReq>(2));
  EXPECT_EQ(errors, std::vector<int32_t>{440099});
  EXPECT_EQ(StoredProfile()->UserName, "Bea");
  // Shows that the request did go out and that it was the reply which kept "Cid" out of the store.
  EXPECT_EQ(world.Requests<impb::ImNickNameReq>().back().nickname(), "Cid");
}

TEST_F(GameIMChatOpsTest, ThePrivateChannelIdIsStoredBeforeItIsSent) {
  ASSERT_TRUE(LogIn());
  // No wait stands between this call and the next three checks, so the id has to be in the
  // component, the store and the logged-in user by the time the call returns.
  chat->ChangeUserPrivateChannelID("app_9_friend_1,2");
  EXPECT_EQ(chat->PrivateChannelID, "app_9_friend_1,2");
  EXPECT_EQ(StoredProfile()->PrivateChannelID, "app_9_friend_1,2");
  EXPECT_EQ(chat->IMUser()->PrivateChannelID(), "app_9_friend_1,2");
  // Waits for the request alone, as no reply is scripted for it and none is needed for the change
  // to hold.
  ASSERT_TRUE(world.WaitRequests<impb::ImUserFriendChannelIdReq>(1));
  EXPECT_EQ(world.Requests<impb::ImUserFriendChannelIdReq>()[0].friendchannelid(), "app_9_friend_1,2");
}

// The base info is merged into the stored profile: fields it has replace the old ones, fields it
// does not know stay, and an empty honour list counts as not given.
TEST_F(GameIMChatOpsTest, GameInfoKeepsTheStoredHonoursWhenItHasNone) {
  ASSERT_TRUE(LogIn());
  // Another player, stored with honours and a private channel.
  auto other = User(40, "Old");
  // HonourList is a text that holds a list, not a list itself. The game id 1040 is what ties this
  // user, whose chat id is 40, to the base info below.
  other->GameUserInfo = R"({"GameUserID":1040,"UserName":"Old","OfflineTime":55,"HonourList":"[1,2]"})";
  IMUserCtrl::SaveOrUpdateUser(other);

  gamepb::PersonalBaseInfo info;
  info.set_userid(1040);
  info.set_nickname("New");
  chat->ChangeUserGameInfo(info);
  Ref<IMGameUserInfo> stored = StoredProfile(40);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->UserName, "New");
  // The base info has no offline time, so the stored 55 has to come through.
  EXPECT_EQ(stored->OfflineTime, 55);
  EXPECT_EQ(stored->PrivateChannelID, "");
  ASSERT_NE(stored->HonourList, nullptr);
  EXPECT_EQ(stored->HonourList->Count(), 2);

  info.add_honourlist(9);
  chat->ChangeUserGameInfo(info);
  // A list that is not empty replaces the stored one: 9 alone is left, not 1, 2 and 9.
  ASSERT_EQ(StoredProfile(40)->HonourList->Count(), 1);

  // The own player's info goes into the logged-in user as well.
  info.set_userid(kPlayer);
  info.set_nickname("Me");
  chat->ChangeUserGameInfo(info);
  EXPECT_EQ(StoredProfile()->UserName, "Me");
  EXPECT_EQ(IMGameUserInfo::Create(chat->IMUser()->GameUserInfo)->UserName, "Me");
}

// The parts are joined by underscores: key app from the test config, server 9 and type friend give
// app_9_friend. An empty or null guid adds neither a part nor an underscore at the end.
TEST_F(GameIMChatOpsTest, ChannelIdsJoinKeyServerTypeAndGuid) {
  GameIMChat::IM_SERVER_ID = 9;
  // The word is taken from the ChannelDataType list of the config, where the test world puts
  // friend last.
  EXPECT_EQ(GameIMChat::FRIEND_KEY(), "friend");
  struct Case {
    const char* type;
    const char* guid;
    const char* id;
  } cases[] = {{"friend", "", "app_9_friend"}, {"friend", "1,2", "app_9_friend_1,2"}, {"union", nullptr, "app_9_union"}};
  for (const Case& c : cases) EXPECT_EQ(GameIMChat::FormatChannelId(c.type, c.guid), c.id) << c.id;
}

TEST_F(GameIMChatOpsTest, ALocalFriendChannelJoinsTheListAndMeetsItsWaitingCheck) {
  ASSERT_TRUE(LogIn());
  int found = 0;
  // The waiting check is a function that answers whether a channel is the awaited one and, if so,
  // calls back with it. It is set before the channel is made, since the event of the new channel
  // is what runs it.
  chat->IMChatChannels->CreateChannelSuccessCallback =
      chat->CreateNewSessionCallback(Ids({kSelf, 40}), [&](const Ref<IMChannelEntity>& c) {
        ++found;
        EXPECT_EQ(c->channelId, "F1");
      });
  // The members are given in the other order than in the check, as the two must match as sets.
  Ref<IMChannelEntity> made = chat->CreateLocalFriendChannel("F1", Ids({40, kSelf}));
  EXPECT_EQ(made->master, kSelf);
  EXPECT_EQ(made->channelType, 3);
  // The new channel enters the list when its event is handled, so both the list and the check are
  // looked at after this pass.
  Handle();
  EXPECT_NE(chat->IMChatChannels->GetIMChannelEntity("F1"), nullptr);
  EXPECT_EQ(found, 1);
  EXPECT_FALSE(chat->IMChatChannels->CreateChannelSuccessCallback);  // answered true, so cleared
  EXPECT_EQ(RaisedKeys(), std::vector<std::string>{"IMAddSession"});

  // The check wants the same members, no more and no fewer.
  auto check = chat->CreateNewSessionCallback(Ids({1, 2}), nullptr);
  // {1} lacks a member and {1, 2, 3} has one too many. {1, 3} has the right count but the wrong
  // member, so comparing sizes would not be enough.
  struct Case {
    std::vector<int64_t> members;
    bool answer;
  } cases[] = {{{2, 1}, true}, {{1}, false}, {{1, 2, 3}, false}, {{1, 3}, false}, {{}, false}};
  for (const Case& c : cases) EXPECT_EQ(check(Channel("X", 3, c.members)), c.answer) << c.members.size();
}

TEST_F(GameIMChatOpsTest, TextGoesOnlyToListedChannels) {
  ASSERT_TRUE(LogIn());
  ListChannels({Channel("W", 1)});
  chat->SendTextMessage("unlisted", "lost", nullptr);
  chat->SendTextMessage("W", "hello", Ids({7}));
  std::vector<impb::IMMessage> sent = Sent(1);  // frames arrive in order: a stray one would be first
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].channelid(), "W");
  EXPECT_EQ(sent[0].from(), kSelf);
  // The server gets the text wrapped in JSON, not the bare word.
  EXPECT_EQ(sent[0].content(), R"({"content":"hello"})");
  ASSERT_EQ(sent[0].aitlist_size(), 1);
}

// A case that sends nothing cannot be waited for. It is checked through the next case that does
// send, by the exact number of messages that have arrived.
TEST_F(GameIMChatOpsTest, AForwardSendsTextAndCustomMessagesOnly) {
  ASSERT_TRUE(LogIn());
  ListChannels({Channel("W", 1), Channel("P", 3, {kSelf, 9})});
  const std::string pos = ChatCustomData::createSharePos(3, 4, "gate")->toJsonString();
  // A custom message carries its content in a second layer, so the position is put into a body
  // here and encoded in the case below.
  auto customBody = New<CustomBody>();
  customBody->content = pos;
  // Forwarding writes back what it read, the parsed position included.
  const std::string forwarded = ChatCustomData::parseCustomData(pos)->toJsonString();
  auto make = [](int32_t type, Str content) {
    auto m = New<Message>();
    m->messageType = type;
    m->content = content;
    return m;
  };
  struct Case {
    const char* name;
    Ref<Message> message;
    std::string sentContent;  // empty: nothing is sent
  } cases[] = {
      {"text", make(Message::TYPE_TEXT, R"({"content":"fwd"})"), R"({"content":"fwd"})"},
      {"custom", make(Message::TYPE_CUSTOM, customBody->encode()), forwarded},
      {"unreadable custom", make(Message::TYPE_CUSTOM, R"({"customType":"1","content":"nope"})"), ""},
      {"image", make(Message::TYPE_IMAGE, "img"), ""},
      {"audio", make(Message::TYPE_AUDIO, "aud"), ""},
      {"system", make(Message::TYPE_SYSTEM, "{}"), ""},
      {"video", make(Message::TYPE_VEDIO, "vid"), ""},
      // Last, so a stray frame of the cases above would show before it.
      {"text again", make(Message::TYPE_TEXT, R"({"content":"end"})"), R"({"content":"end"})"},
  };
  size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chat->TransferMessage("P", c.message, 5000);
    // before stays as it is for a silent case. The first two cases bring it to 2, the next five
    // must add nothing, and the last one then finds exactly 3.
    if (c.sentContent.empty()) continue;
    std::vector<impb::IMMessage> sent = Sent(before + 1);
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().channelid(), "P");
    EXPECT_EQ(sent.back().content(), c.sentContent);
    before = sent.size();
  }
}

TEST_F(GameIMChatOpsTest, ACustomMessageJoinsTheOpenChannelOnlyWhenSentThere) {
  ASSERT_TRUE(LogIn());
  ListChannels({Channel("W", 1), Channel("P", 3, {kSelf, 9})});
  // The open channel is set up by hand instead of being selected, so its list starts empty and
  // just a sent message can fill it.
  OpenChannel& open = *chat->IMChatChannels->openedChannel;
  open.channelId = "P";
  open.listMessage->Clear();
  // Sent to W while P is open: the message goes to the server but must not appear in the open
  // list.
  chat->SendCustomMessage("W", 123, R"({"type":1,"content":"{}"})", 5000);
  EXPECT_EQ(open.listMessage->Count(), 0);
  chat->SendCustomMessage("P", 123, R"({"type":1,"content":"{}"})", 5000);
  ASSERT_EQ(open.listMessage->Count(), 1);
  EXPECT_EQ((*open.listMessage)[0]->fromUid, kSelf);  // not the given sender
  // Both messages reached the server, so the open channel decides about the display and not about
  // the sending.
  EXPECT_EQ(Sent(2).size(), 2u);
}

// The leader is looked up by game id first, and the notice is made when the reply holds a user.
TEST_F(GameIMChatOpsTest, TheUnionNoticeNeedsAFoundLeader) {
  ASSERT_TRUE(LogIn());
  chat->UNION_SESSION_ID = "U";
  ListChannels({Channel("U", 2)});
  // For an id other than 1050 the reply comes without a user, which is how the server says that
  // nobody was found.
  world.Answer<impb::IMSearchFriendReq>([](const impb::IMSearchFriendReq& req) {
    auto rep = std::make_shared<impb::IMSearchFriendRep>();
    if (req.userid() == 1050) {
      rep->mutable_imuser()->set_imuserid(50);
      rep->mutable_imuser()->set_userid(1050);
    }
    return ChatTestWorld::Replies{rep};
  });
  chat->UnionRecallLeader(2000);  // nobody
  // The reply has to be in and handled before the absence of an event means anything; checked
  // sooner, the test would pass for the wrong reason.
  ASSERT_TRUE(world.Roundtrip<impb::IMSearchFriendReq>(1));
  Handle();
  EXPECT_TRUE(raised.empty());

  chat->UnionRecallLeader(1050);
  ASSERT_TRUE(world.Roundtrip<impb::IMSearchFriendReq>(2));
  Handle();
  ASSERT_EQ(RaisedKeys(), std::vector<std::string>{"IMReceivedNewMessage"});
  // The first argument of the event is an untyped object, and the cast gives back the message list
  // behind it.
  auto lines = std::dynamic_pointer_cast<List<Ref<Message>>>((*raised[0].args)[0].ObjectRef());
  ASSERT_EQ(lines->Count(), 1);
  EXPECT_EQ((*lines)[0]->channelId, "U");
  // The notice names the leader by the chat id 50 from the reply, not by the game id 1050 used for
  // the search.
  EXPECT_EQ((*lines)[0]->targetUid, 50);
  EXPECT_EQ((*lines)[0]->systemWordType, impb::SystemMessageType_ChangeUnionManager);
}

// The summary depends on the type inside the content. Another type and a text that cannot be
// parsed both give an empty string and no failure.
TEST_F(GameIMChatOpsTest, CustomSummariesNameSharedPositionsOnly) {
  EXPECT_EQ(GameIMChat::GetCustomSimpleDesc(ChatCustomData::createSharePos(1, 2, "x")->toJsonString()), "[分享位置]");
  EXPECT_EQ(GameIMChat::GetCustomSimpleDesc(R"({"type":2,"content":""})"), "");
  EXPECT_EQ(GameIMChat::GetCustomSimpleDesc("not json"), "");
}

TEST_F(GameIMChatOpsTest, FriendSearchIsCaseSensitiveInListOrder) {
  // No match gives null and not an empty group, so callers have to test the result before they use
  // its list.
  EXPECT_EQ(Group::SearchFriend("a"), nullptr);  // no friends
  for (auto [id, name] : std::vector<std::pair<int64_t, const char*>>{{1, "Anna"}, {2, "bob"}, {3, "Hannah"}})
    chat->IMChatUsers->AddFriend(User(id, name));
  // A user without any info has no name to compare, and the search has to pass over it.
  chat->IMChatUsers->AddFriend(New<IMUserEntity>());  // nameless
  // "nn" is in Anna and Hannah but not in bob. The hits keep the order in which the friends were
  // added, so 1 comes before 3.
  Ref<Group> found = Group::SearchFriend("nn");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->type, 0);
  ASSERT_EQ(found->list->Count(), 2);
  EXPECT_EQ((*found->list)[0]->id, "1");
  EXPECT_EQ((*found->list)[1]->name, "Hannah");
  EXPECT_EQ(Group::SearchFriend("BOB"), nullptr);
  EXPECT_NE(Group::FindInResultList(found->list, "3"), nullptr);
  // bob is a friend but not among the hits, so looking up 2 in this result finds nothing.
  EXPECT_EQ(Group::FindInResultList(found->list, "2"), nullptr);
}

// The callback runs once for each listed channel with the results found so far. A channel can
// match by its own name, ignoring case, or by the name of a member, where case counts.
TEST_F(GameIMChatOpsTest, SessionSearchCallsBackPerChannelAndFoldsCase) {
  ASSERT_TRUE(LogIn());
  // The members of c2 are not known at first, so the search has to ask for them. 61 comes back as
  // Alpine and 62 as zed.
  world.Answer<impb::IMGetUserReq>([](const impb::IMGetUserReq& req) {
    auto rep = std::make_shared<impb::IMGetUserRep>();
    for (int64_t id : req.imuseridlist()) {
      impb::IMUser* u = rep->add_imuserlist();
      u->set_imuserid(id);
      u->set_userid(id + 1000);
      u->set_expanduserinfo(id == 61 ? R"({"UserName":"Alpine"})" : R"({"UserName":"zed"})");
    }
    return ChatTestWorld::Replies{rep};
  });
  auto alpha = Channel("c1", 4);
  alpha->channelName = "Alpha Team";
  auto beta = Channel("c2", 4, {61, 62});
  beta->channelName = "Beta";
  auto nameless = Channel("c3", 4);
  // A null channel name has to be passed over, yet the channel still gets its callback.
  nameless->channelName = Str();
  ListChannels({alpha, beta, nameless});

  std::vector<std::vector<std::string>> calls;  // ids of each callback's results
  Group::SearchSession("ALP", [&](const Ref<Group>& g) {
    std::vector<std::string> ids;
    // The group may be null while nothing has been found; it is then noted as a call with no ids.
    if (g != nullptr)
      for (const auto& r : *g->list) ids.push_back(r->id.str());
    calls.push_back(ids);
  });
  // c2 can be judged just after its members have arrived, so the calls are compared after the
  // reply.
  ASSERT_TRUE(world.Roundtrip<impb::IMGetUserReq>());
  // Member names stay case-sensitive: "ALP" is not in "Alpine".
  EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"c1"}, {"c1"}, {"c1"}}));

  calls.clear();
  std::string desc;
  Group::SearchSession("Alp", [&](const Ref<Group>& g) {
    std::vector<std::string> ids;
    if (g != nullptr)
      for (const auto& r : *g->list) ids.push_back(r->id.str());
    // Keeps the description of c2 as soon as it appears; for a channel found through a member this
    // is the member's name.
    if (auto r = g != nullptr ? Group::FindInResultList(g->list, "c2") : nullptr) desc = r->desc.str();
    calls.push_back(ids);
  });
  // The second search asks for the members again, so this waits for request number 2.
  ASSERT_TRUE(world.Roundtrip<impb::IMGetUserReq>(2));
  ASSERT_EQ(calls.size(), 3u);
  // Just the last call is compared: it has the full result, c1 by its own name and c2 through
  // Alpine.
  EXPECT_EQ(calls.back(), (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(desc, "Alpine");
}

TEST_F(GameIMChatOpsTest, GroupHeadingsComeFromTheLanguageTable) {
  // Returns the id itself as the text, so the headings show which entry each type asks for.
  ConfigToolsHooks::GetLanguageValue = [](int32_t id) { return Str(std::to_string(id)); };
  Group friends;
  friends.type = 0;
  Group channels;
  channels.type = 1;
  EXPECT_EQ(friends.GetTypeStr(), "910310012");
  EXPECT_EQ(channels.GetTypeStr(), "910310011");
  // The hook is static and is not among the statics the world resets, so it is put back here and
  // does not reach the tests that follow.
  ConfigToolsHooks::GetLanguageValue = nullptr;
}

}  // namespace
