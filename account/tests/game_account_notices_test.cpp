// The notice board: the frame-spread fill from the directory server, the
// direct request, failures, the game server's records, the sort and the
// unread bookkeeping.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/game_account.h"
#include "account/tests/account_test_world.h"
#include "frame/coroutine_mgr.h"
#include "protocol/dirpb/directory.pb.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"

namespace {

using Ids = std::vector<int64_t>;

struct NoticeRow {
  int64_t id;
  int32_t sort;
  int64_t pubTime;
  bool isRead = false;
};

std::shared_ptr<dirpb::AnnounceListRep> NoticeRep(const std::vector<NoticeRow>& rows,
                                                  dirpb::ErrorCode err = dirpb::NoError) {
  auto rep = std::make_shared<dirpb::AnnounceListRep>();
  rep->set_err(err);
  for (const NoticeRow& r : rows) {
    dirpb::AnnounceInfo* info = rep->add_list();
    info->set_id(r.id);
    info->set_sort(r.sort);
    info->set_pubtime(r.pubTime);
    info->set_isread(r.isRead);
    info->set_title("title " + std::to_string(r.id));
  }
  return rep;
}

gamepb::AnnounceInfo GameNotice(const NoticeRow& r) {
  gamepb::AnnounceInfo info;
  info.set_id(r.id);
  info.set_sort(r.sort);
  info.set_pubtime(r.pubTime);
  info.set_isread(r.isRead);
  return info;
}

Ids NoticeIds() {
  Ids ids;
  for (const auto& n : GameAccount::AllGameNotices) ids.push_back(n->id);
  return ids;
}

class GameAccountNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override { world.UseDirList(); }

  AccountTestWorld world;
  int done = 0;
  int failed = 0;
};

TEST_F(GameAccountNoticesTest, TheRoutineAddsFiveNoticesAFrameThenSortsThenCallsBack) {
  std::vector<NoticeRow> rows;
  for (int64_t id = 1; id <= 12; ++id) rows.push_back({id, static_cast<int32_t>(20 - id), 0});
  world.dir.Queue("AnnounceListReq", NoticeRep(rows));
  GameAccount::RequestGameNoticeASync(3, "player-1", [&] { ++done; }, [&] { ++failed; });
  GameAccount::RequestGameNoticeASync(3, "player-1", [&] { done += 10; }, [&] { failed += 10; });
  ASSERT_TRUE(world.StepUntil([] { return !GameAccount::AllGameNotices.empty(); }));
  std::vector<std::string> frames;
  for (int i = 0; i < 6; ++i) {
    frames.push_back(std::to_string(GameAccount::AllGameNotices.size()) + (NoticeIds().front() == 12 ? " sorted" : "") +
                     (done > 0 ? " called" : "") +
                     (CoroutineMgr::Instance()->HasKey("RequestGameNoticeASync") ? "" : " released"));
    world.Step();
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"5", "10", "12", "12 sorted", "12 sorted called",
                                               "12 sorted called released"}));
  EXPECT_EQ(done, 1) << "the second request was ignored";
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(world.dir.PostCount(), 1u);
  const auto req = std::dynamic_pointer_cast<const dirpb::AnnounceListReq>(world.dir.Posts().at(0).request);
  ASSERT_NE(req, nullptr);
  EXPECT_EQ(req->platformtype(), 3);
  EXPECT_EQ(req->platformuid(), "player-1");
  EXPECT_EQ(GameAccount::UnReadGameNoticeIds.size(), 12u);
  EXPECT_EQ(GameAccount::AllGameNotices.front()->title, "title 12");
}

TEST_F(GameAccountNoticesTest, AFailedRequestCallsTheErrorCallbackAndKeepsTheLists) {
  GameAccount::AddGameNotice(nullptr);
  const gamepb::AnnounceInfo kept = GameNotice({7, 1, 1});
  GameAccount::AddGameNotice(&kept);
  struct Row {
    const char* what;
    bool async;
    bool noDirectory;
  };
  const Row rows[] = {
      {"routine, no update", true, false},
      {"direct, no update", false, false},
      {"direct, no directory server", false, true},
      {"routine, no directory server at once", true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.noDirectory) {
      DataCenter::ServerData::Instance().ParseServerDirListStr(AccountTesting::ServerDirListJson({}, {}));
    } else {
      world.dir.Queue("AnnounceListReq", NoticeRep({{1, 1, 1}}, dirpb::AnnounceNoUpdate));
    }
    failed = 0;
    if (r.async) {
      GameAccount::RequestGameNoticeASync(3, "p", [&] { ++done; }, [&] { ++failed; });
    } else {
      GameAccount::ReqGameNotices(3, "p", [&] { ++done; }, [&] { ++failed; });
    }
    ASSERT_TRUE(world.StepUntil([&] { return failed > 0; }));
    world.Step(3);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(NoticeIds(), Ids{7});
    EXPECT_EQ(GameAccount::UnReadGameNoticeIds, Ids{7});
    EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("RequestGameNoticeASync")) << "a later request can run";
  }
  EXPECT_EQ(done, 0);
}

TEST_F(GameAccountNoticesTest, DirectRepliesReplaceTheListsSoEachUnreadIdStandsOnce) {
  const auto rep = NoticeRep({{1, 2, 5}, {2, 1, 9, true}, {3, 1, 3}});
  for (int round = 0; round < 2; ++round) {
    world.dir.Queue("AnnounceListReq", rep);
    GameAccount::ReqGameNotices(3, "p", [&] { ++done; }, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return done == round + 1; }));
  }
  EXPECT_EQ(NoticeIds(), (Ids{3, 2, 1})) << "(1, 3), (1, 9), (2, 5)";
  EXPECT_EQ(GameAccount::UnReadGameNoticeIds, (Ids{1, 3}));

  GameAccount::ReadGameNotice(1);
  EXPECT_TRUE(GameAccount::HadUnRead());
  EXPECT_TRUE(GameAccount::AllGameNotices.back()->isRead);
  GameAccount::RemoveGameNotice(3);
  EXPECT_EQ(NoticeIds(), (Ids{2, 1}));
  EXPECT_TRUE(GameAccount::HadUnRead()) << "removing leaves the unread id";
  GameAccount::ReadGameNotice(3);
  EXPECT_TRUE(GameAccount::HadUnRead()) << "no notice of that id is left to read";

  GameAccount::AddGameNotices({});
  EXPECT_FALSE(GameAccount::HadUnRead());
  const gamepb::AnnounceInfo only = GameNotice({4, 1, 1});
  GameAccount::AddGameNotice(&only);
  ASSERT_TRUE(GameAccount::HadUnRead());
  GameAccount::ReadGameNotice(4);
  EXPECT_FALSE(GameAccount::HadUnRead());
}

TEST_F(GameAccountNoticesTest, GameServerRecordsAreCopiedOnceByIdAndSorted) {
  gamepb::AnnounceInfo full = GameNotice({5, 3, 40});
  full.set_title("t");
  full.set_text("x");
  full.set_img("i");
  full.set_createtime(39);
  full.set_sender("s");
  full.set_endtime(99);
  const GameNoticeDataPtr copy = GameAccount::CreateGameNoticeData(full);
  EXPECT_EQ(copy->id, 5);
  EXPECT_EQ(copy->sort, 3);
  EXPECT_EQ(copy->pubTime, 40);
  EXPECT_EQ(copy->createTime, 39);
  EXPECT_EQ(copy->title, "t");
  EXPECT_EQ(copy->text, "x");
  EXPECT_EQ(copy->img, "i");
  EXPECT_FALSE(copy->isRead);
  EXPECT_TRUE(copy->sender.empty()) << "not copied";

  const gamepb::AnnounceInfo a = GameNotice({1, 2, 5});
  const gamepb::AnnounceInfo b = GameNotice({2, 1, 9, true});
  const gamepb::AnnounceInfo aAgain = GameNotice({1, 0, 0});
  const gamepb::AnnounceInfo c = GameNotice({3, 1, 3});
  GameAccount::AddGameNotices({&a, &b, &aAgain, nullptr, &c});
  EXPECT_EQ(NoticeIds(), (Ids{3, 2, 1}));
  EXPECT_EQ(GameAccount::AllGameNotices.back()->sort, 2) << "the first of an id is kept";
  EXPECT_EQ(GameAccount::UnReadGameNoticeIds, (Ids{1, 3}));

  GameAccount::AllGameNotices[0]->sort = 9;  // out of order until the next sort
  GameAccount::AddGameNotice(nullptr);
  EXPECT_EQ(NoticeIds(), (Ids{3, 2, 1})) << "no notice: no sort";
  GameAccount::AddGameNotice(&aAgain);
  EXPECT_EQ(NoticeIds(), (Ids{2, 1, 3})) << "already there: nothing added, but sorted";
  EXPECT_EQ(GameAccount::UnReadGameNoticeIds, (Ids{1, 3}));

  GameAccount::AllGameNotices.push_back(GameAccount::CreateGameNoticeData(GameNotice({2, 99, 0})));
  GameAccount::RemoveGameNotice(2);
  EXPECT_EQ(NoticeIds(), (Ids{2, 1, 3})) << "only the last of an id goes";
  EXPECT_EQ(GameAccount::AllGameNotices.front()->sort, 1);
}

}  // namespace
