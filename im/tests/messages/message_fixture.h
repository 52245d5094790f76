#pragma once

// The message controller's tests: the loopback world with the store of
// chat user kSelf open and that user logged in to the facade, stored
// sessions made directly in the store, pushes built by hand, and the
// acknowledgements and error codes the client sent or raised.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "im/core/message_ctrl.h"
#include "im/store/db_manager.h"
#include "im/tests/support/chat_test_world.h"
#include "protocol/impb/chat.pb.h"

namespace im_messages_testing {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

inline constexpr int64_t kSelf = 42;
inline constexpr int64_t kFriend = 77;
inline constexpr int32_t kFriendChannel = 3;
inline constexpr int32_t kCountryChannel = 1;

inline impb::IMMessage WireMessage(const std::string& id, const std::string& channel, int64_t time,
                                   int32_t type = Message::TYPE_TEXT, int64_t from = kFriend) {
  impb::IMMessage m;
  m.set_messageid(id);
  m.set_channelid(channel);
  m.set_messagetime(time);
  m.set_from(from);
  m.set_messagetype(static_cast<impb::ChatMessageType>(type));
  m.set_content("{\"content\":\"hello\"}");
  return m;
}

inline Ref<Message> LocalMessage(const std::string& id, const std::string& channel, int64_t time,
                                 int32_t type = Message::TYPE_TEXT) {
  return Message::Create(WireMessage(id, channel, time, type, kSelf));
}

class MessageTest : public ::testing::Test {
 protected:
  explicit MessageTest(bool connect = true) : world(connect) {
    MessageCtrl::ResetForTests();
    IMSDKCenter::ResetForTests();  // its chat thread stays unstarted
    auto user = New<IMUserEntity>();
    user->IMUserID = kSelf;
    IMSDKCenter::Instance().InitIMUser(user);
    store = DBManager::GetInstance();
    EXPECT_TRUE(store->Connecting());
    IMSDKCenter::CatchS2C();
    world.Events();
    IMSDKCenter::InvokeErrorCodeHandler = [this](int32_t code) { errors.push_back(code); };
  }
  ~MessageTest() override {
    MessageCtrl::ResetForTests();
    IMSDKCenter::ResetForTests();
  }

  // Stores a session directly, without events.
  Ref<IMChannelEntity> StoreSession(const std::string& id, int32_t type = kFriendChannel, int32_t clearStatus = 0) {
    auto session = New<IMChannelEntity>();
    session->channelId = id;
    session->channelType = type;
    session->clearStatus = clearStatus;
    session->addMember(kSelf);
    session->addMember(kFriend);
    store->SaveIMSession(session);
    return session;
  }

  // The stored messages of a session, oldest first; empty when none.
  std::vector<Ref<Message>> Rows(const std::string& session) {
    std::vector<Ref<Message>> rows;
    if (auto list = store->getSessionAllChatMessage(session)) {
      for (const auto& m : *list) rows.insert(rows.begin(), m);
    }
    return rows;
  }

  // The ids of the acknowledgements the server has received, in order.
  std::vector<std::string> Acks() const {
    std::vector<std::string> ids;
    for (const auto& ack : world.Requests<impb::IMMessageACKReq>()) ids.push_back(ack.messageid());
    return ids;
  }

  ChatTestWorld world;
  Ref<DBManager> store;
  std::vector<int32_t> errors;
};

// The event types of `events`, in order.
inline std::vector<int32_t> Types(const std::vector<Ref<EventBase>>& events) {
  std::vector<int32_t> out;
  for (const auto& e : events) out.push_back(static_cast<int32_t>(e->eventType));
  return out;
}

// The message ids carried by the 302 events among `events`, in order.
inline std::vector<std::string> ReceivedIds(const std::vector<Ref<EventBase>>& events) {
  std::vector<std::string> ids;
  for (const auto& e : events) {
    if (e->eventType != IMEventType::EventMessagesReceivedNew) continue;
    const auto& received = static_cast<const IMEventInfo::EventReceivedNewMessage&>(*e);
    for (const auto& m : *received.messages) ids.push_back(m->messageId.str());
  }
  return ids;
}

}  // namespace im_messages_testing
