/*
 * Gives every test a fresh ChatUsers and a ChatApplication built on it, over the server and store
 * of the users world. The builders make wire messages, records and lists in memory, and
 * StoreApplication also writes to the store. MakeChat puts the same two companions into a client,
 * so calls through the client and direct calls act on the same lists.
 */
#pragma once

// The chat client's friend and application tests: the chat core's users
// world (loopback server, store of chat user kSelf, recording error hook)
// with the two companions made fresh and a recording floating-text port.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chat/client/chat_application.h"
#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
#include "frame/ports/float_text_port.h"
#include "im/tests/users/users_world.h"

// Records the language id, time and type of each tip and leaves out the text argument.
class RecordingFloatText : public IFloatTextPort {
 public:
  struct Shown {
    int32_t lang;
    float time;
    std::string type;
    // Lets a test compare whole lists of tips with ==; a defaulted comparison needs C++20.
    bool operator==(const Shown&) const = default;
  };
  void Show(int32_t lang, const CommonLang::Str&, float time, const std::string& type) override {
    shown.push_back({lang, time, type});
  }
  std::vector<Shown> shown;
};

class ChatUsersWorldTest : public UsersWorldTest {
 protected:
  // The order matters: the base world comes first, and the applications need the users object they
  // are built with.
  void SetUp() override {
    UsersWorldTest::SetUp();
    tips = std::make_shared<RecordingFloatText>();
    FloatText::Install(tips);
    users = std::make_shared<ChatUsers>();
    applications = std::make_shared<ChatApplication>(users);
  }
  // Takes the recorder out of the shared port first, then lets the companions go in reverse order
  // while the base world still stands.
  void TearDown() override {
    FloatText::Reset();
    applications.reset();
    users.reset();
    UsersWorldTest::TearDown();
  }

  // The application's own id comes first and the applicant's second; tests pass different values
  // to tell the two apart.
  static impb::IMFriendApplyS2C Apply(int64_t id, int64_t applicant, int64_t time = 1) {
    impb::IMFriendApplyS2C apply;
    apply.set_applyimid(id);
    apply.set_requestimuserid(applicant);
    apply.set_requesttime(time);
    return apply;
  }
  // A stored application from the applicant `applicant`.
  CommonLang::Ref<ApplicationEntity> StoreApplication(int64_t id, int64_t applicant) {
    CommonLang::Ref<ApplicationEntity> application = IMApplicationCtrl::MakeApplication(Apply(id, applicant));
    IMApplicationCtrl::AddApplication(application);
    return application;
  }
  // A null list and an empty one both give {}, so a test that cares about the difference must
  // check the pointer itself.
  static std::vector<int64_t> ApplicationIdsOf(const DBEntityList<ApplicationEntity>& list) {
    std::vector<int64_t> out;
    if (list)
      for (const auto& a : *list) out.push_back(a->applicationId);
    return out;
  }
  static DBEntityList<ApplicationEntity> ListOf(std::initializer_list<CommonLang::Ref<ApplicationEntity>> items) {
    return CommonLang::New<CommonLang::List<CommonLang::Ref<ApplicationEntity>>>(items);
  }
  // Only the id is filled in, and nothing is stored, so the store still does not know this user.
  static CommonLang::Ref<IMUserEntity> UserOf(int64_t id) {
    auto user = CommonLang::New<IMUserEntity>();
    user->IMUserID = id;
    return user;
  }
  // A chat client (not started) that holds this test's companions.
  std::unique_ptr<GameIMChat> MakeChat() {
    auto chat = std::make_unique<GameIMChat>();
    chat->IMChatUsers = users;
    chat->IMChatApplication = applications;
    return chat;
  }
  template <class TRep>
  static TRep Failed(TRep rep) {
    // The reply came in by value, so the caller's own message keeps its error field.
    rep.set_err(impb::Verify_Token_Expired);
    return rep;
  }

  std::shared_ptr<RecordingFloatText> tips;
  std::shared_ptr<ChatUsers> users;
  std::shared_ptr<ChatApplication> applications;
};
