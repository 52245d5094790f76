// The chat tests' loopback world: a chat request goes out on the game
// connection, the scripted answer comes back through the chat bridge in
// request order, a dropped request is reported as dropped, and a push
// reaches its handler.

#include "im/tests/support/chat_test_world.h"

#include <gtest/gtest.h>

#include <vector>

#include "protocol/impb/chat.pb.h"

namespace {

TEST(ChatTestWorldTest, ScriptedAnswersComeBackInRequestOrder) {
  ChatTestWorld world;
  world.Answer<impb::IMSearchFriendReq>([](const impb::IMSearchFriendReq& request) {
    auto reply = std::make_shared<impb::IMSearchFriendRep>();
    reply->mutable_imuser()->set_userid(request.userid());
    return ChatTestWorld::Replies{reply};
  });
  std::vector<int64_t> got;
  for (int64_t id : {7, 8, 9}) {
    impb::IMSearchFriendReq request;
    request.set_userid(id);
    EXPECT_TRUE(ServerMain::SendIM<impb::IMSearchFriendRep>(request, [&](const impb::IMSearchFriendRep& rep) {
      got.push_back(rep.imuser().userid());
      return true;
    }));
  }
  ASSERT_TRUE(world.StepUntil([&] { return got.size() == 3; }));
  EXPECT_EQ(got, (std::vector<int64_t>{7, 8, 9}));
  ASSERT_EQ(world.Requests<impb::IMSearchFriendReq>().size(), 3u);
  EXPECT_EQ(world.Requests<impb::IMSearchFriendReq>()[2].userid(), 9);

  std::vector<int64_t> pushed;
  ServerMain::CatchIM<impb::IMFriendDeleteNoticeS2C>(
      [&](const impb::IMFriendDeleteNoticeS2C& m) { pushed.push_back(m.imuserid()); });
  impb::IMFriendDeleteNoticeS2C push;
  push.set_imuserid(55);
  ASSERT_TRUE(world.PushAndDispatch(push));
  EXPECT_EQ(pushed, (std::vector<int64_t>{55}));
}

TEST(ChatTestWorldTest, ARequestWithoutAConnectionIsReportedDropped) {
  ChatTestWorld world(false);
  EXPECT_FALSE(ServerMain::SendIM<impb::IMFriendListRep>(impb::IMFriendListReq(), nullptr));
  EXPECT_EQ(world.server->IM().CallCount(), 0u);
}

}  // namespace
