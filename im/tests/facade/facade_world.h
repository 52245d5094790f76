#pragma once

// The facade tests' world: the chat test world plus the facade's class-wide
// state put back around each test, and a scripted chat login.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "im/core/chat_client_hooks.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_entity.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/message_ctrl.h"
#include "im/tests/support/chat_test_world.h"
#include "protocol/impb/chat.pb.h"

class FacadeWorld : public ::testing::Test {
 protected:
  static constexpr int64_t kGameUserId = 777;
  static constexpr int64_t kIMUserId = 12345;
  static constexpr const char* kProfile = R"({"name":"Ada"})";

  FacadeWorld() { ResetChat(); }
  // The facade (and a running chat thread) goes before the world.
  ~FacadeWorld() override { ResetChat(); }

  static void ResetChat() {
    IMSDKCenter::ResetForTests();
    IMUserCtrl::ResetForTests();
    MessageCtrl::ResetForTests();
    ChatClientHooks::ResetForTests();
  }

  // Scripts the login reply (`err`, `imUserId`) and an empty channel list.
  void ScriptLogin(int32_t err, int64_t imUserId = kIMUserId) {
    world.Answer<impb::IMLoginReq>([err, imUserId](const impb::IMLoginReq&) {
      auto reply = std::make_shared<impb::IMLoginRep>();
      reply->set_err(static_cast<impb::ErrorCode>(err));
      reply->set_imuserid(imUserId);
      return ChatTestWorld::Replies{reply};
    });
    world.AnswerWith<impb::IMChannelListReq>(impb::IMChannelListRep());
  }

  // A successful login of `imUserId`; true once its callback ran.
  bool LogIn(int64_t imUserId = kIMUserId) {
    ScriptLogin(0, imUserId);
    auto done = std::make_shared<std::atomic<bool>>(false);
    IMSDKCenter::Instance().LoginServer(kGameUserId, kProfile, [done] { *done = true; });
    return world.StepUntil([&] { return done->load(); });
  }

  // The chat user set up as a login sets it up, without the server.
  static void SetUpUser(int64_t imUserId = kIMUserId) {
    auto user = CommonLang::New<IMUserEntity>();
    user->IMUserID = imUserId;
    user->GameUserID = kGameUserId;
    user->GameUserInfo = kProfile;
    IMSDKCenter& facade = IMSDKCenter::Instance();
    facade.InitIMUser(user);
    IMSDKCenter::CatchS2C();
    facade.LoginedUserId = kGameUserId;
  }

  // A stored session of the logged-in user.
  static void StoreSession(const CommonLang::Str& sessionId) {
    auto session = CommonLang::New<IMChannelEntity>();
    session->channelId = sessionId;
    session->channelType = 3;
    session->addMember(IMSDKCenter::CurrentIMUserId());
    DBManager::GetInstance()->SaveIMSession(session);
  }

  ChatTestWorld world;
};
