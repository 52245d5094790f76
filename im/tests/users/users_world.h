#pragma once

// The user and application controllers' tests: the loopback chat world
// with the store of chat user kSelf open, a recording chat client behind
// the client hooks, and the error hook recording every code.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "im/core/application_entity.h"
#include "im/core/chat_client_hooks.h"
#include "im/core/im_application_ctrl.h"
#include "im/core/im_net.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "im/tests/support/chat_test_world.h"
#include "protocol/impb/chat.pb.h"

// The chat client as the core sees it: notes the friends added, answers
// the applications the test puts in.
class RecordingChatClient : public IChatClientHooks {
 public:
  void SetCountrySessionId(CommonLang::Str id) override { country = std::move(id); }
  void SetUnionSessionId(CommonLang::Str id) override { unionId = std::move(id); }
  CommonLang::Str CountrySessionId() override { return country; }
  CommonLang::Str UnionSessionId() override { return unionId; }
  CommonLang::Str PrivateChannelID() override { return CommonLang::Str(); }
  void ChangeUserPrivateChannelID(CommonLang::Str) override {}
  void AddFriend(CommonLang::Ref<IMUserEntity> user) override { addedFriends.push_back(user->IMUserID); }
  CommonLang::Ref<ApplicationEntity> GetApplication(int64_t id) override {
    auto it = applications.find(id);
    return it == applications.end() ? nullptr : it->second;
  }

  std::vector<int64_t> addedFriends;
  std::map<int64_t, CommonLang::Ref<ApplicationEntity>> applications;

 private:
  CommonLang::Str country;
  CommonLang::Str unionId;
};

class UsersWorldTest : public ::testing::Test {
 protected:
  static constexpr int64_t kSelf = 100;
  static constexpr int32_t kErr = 700101020;  // a token-expired reply

  void SetUp() override {
    IMUserCtrl::ResetForTests();
    ChatClientHooks::ResetForTests();
    world = std::make_unique<ChatTestWorld>();
    IMSDKCenter::InvokeErrorCodeHandler = [this](int32_t code) { errors.push_back(code); };
    db = world->OpenStore(kSelf);
    client = std::make_shared<RecordingChatClient>();
    ChatClientHooks::Install(client);
    // The pushes of these two controllers, as a chat login registers them.
    IMNet::CatchBySocket<impb::IMFriendApplyS2C>(IMApplicationCtrl::NotifyFriendApply);
    IMNet::CatchBySocket<impb::IMFriendApplyResultS2C>(IMUserCtrl::NotifyFriendApplyResult);
    IMNet::CatchBySocket<impb::IMFriendDeleteNoticeS2C>(IMUserCtrl::NotifyFriendDelete);
  }
  void TearDown() override {
    db.reset();
    world.reset();
    IMSDKCenter::InvokeErrorCodeHandler = nullptr;
    ChatClientHooks::ResetForTests();
    IMUserCtrl::ResetForTests();
  }

  static DBIdList Ids(std::initializer_list<int64_t> ids) {
    return CommonLang::New<CommonLang::List<int64_t>>(ids);
  }
  static std::vector<int64_t> UserIdsOf(const DBEntityList<IMUserEntity>& users) {
    std::vector<int64_t> out;
    if (users)
      for (const auto& u : *users) out.push_back(u->IMUserID);
    return out;
  }
  // Writes a user straight to the store, past the controller's cache.
  CommonLang::Ref<IMUserEntity> StoreUser(int64_t id, int32_t relation, const char* info, int32_t flag = 0) {
    auto user = CommonLang::New<IMUserEntity>();
    user->IMUserID = id;
    user->GameUserID = id + 1000;
    user->relation = relation;
    user->flag = flag;
    user->GameUserInfo = CommonLang::Str(info);
    db->SaveUser(user);
    return user;
  }
  // The stored row, read fresh.
  CommonLang::Ref<IMUserEntity> Stored(int64_t id) { return db->GetUserEntity(id); }
  static impb::IMUser WireUser(int64_t id, const char* info, int64_t gameId = 0) {
    impb::IMUser user;
    user.set_imuserid(id);
    user.set_userid(gameId != 0 ? gameId : id + 1000);
    user.set_expanduserinfo(info);
    return user;
  }
  template <class TRep>
  static ChatTestWorld::Replies Reply(const TRep& rep) {
    return ChatTestWorld::Replies{std::make_shared<TRep>(rep)};
  }

  std::unique_ptr<ChatTestWorld> world;
  CommonLang::Ref<DBManager> db;
  std::shared_ptr<RecordingChatClient> client;
  std::vector<int32_t> errors;
};
