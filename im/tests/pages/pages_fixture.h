#pragma once

// A chat world without a connection (pages need none) and an open store
// of chat user 7, with helpers that seed a session's history and read
// the page events back.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "im/core/im_event_manager.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/message.h"
#include "im/core/message_manager.h"
#include "im/core/session_messages.h"
#include "im/tests/support/chat_test_world.h"

namespace im_pages_testing {

using CommonLang::Ref;
using CommonLang::Str;
using MessageList = CommonLang::List<Ref<Message>>;

// The id of message `i` of `session`: "s1-007".
inline std::string IdOf(const std::string& session, int i) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", i);
  return session + "-" + digits;
}

// Message `i` of a seeded session is at time 1000 + 10 i.
inline int64_t TimeOf(int i) { return 1000 + 10 * int64_t{i}; }

inline Ref<Message> Msg(const std::string& session, int i) {
  auto m = CommonLang::New<Message>();
  m->messageId = IdOf(session, i);
  m->channelId = session;
  m->fromUid = 3;
  m->messageTime = TimeOf(i);
  m->status = Message::STATUS_SUCCESS;
  m->content = "c" + std::to_string(i);
  return m;
}

inline std::vector<std::string> Ids(const Ref<MessageList>& list) {
  std::vector<std::string> ids;
  if (list) {
    for (const auto& m : *list) ids.push_back(m->messageId.str());
  }
  return ids;
}

// The ids of messages `from` down to `to` of `session`, newest first.
inline std::vector<std::string> Range(const std::string& session, int from, int to) {
  std::vector<std::string> ids;
  for (int i = from; i >= to; --i) ids.push_back(IdOf(session, i));
  return ids;
}

// What a page event carried.
struct PageEvent {
  int32_t type = 0;
  std::string sessionId;
  std::vector<std::string> ids;
  bool hasList = false;
  int32_t index = 0;
};

class PagesTest : public ::testing::Test {
 protected:
  PagesTest() {
    ChatTestWorld::ExtraResets().push_back([] {
      IMUserCtrl::ResetForTests();
      MessageManager::ResetForTests();
    });
    world = std::make_unique<ChatTestWorld>(false);
    db = world->OpenStore(7);
  }
  ~PagesTest() override {
    EXPECT_TRUE(SessionMessages::WaitIdleForTests(std::chrono::seconds(10)));
    world.reset();
    ChatTestWorld::ExtraResets().pop_back();
  }

  // Stores messages `from` to `to` (inclusive) of `session`.
  void Seed(const std::string& session, int from, int to) {
    for (int i = from; i <= to; ++i) db->SaveOrUpdateMessage(Msg(session, i));
  }

  // Waits for the loaders, then delivers and decodes the queued events.
  std::vector<PageEvent> Settle() {
    EXPECT_TRUE(SessionMessages::WaitIdleForTests(std::chrono::seconds(10)));
    return Delivered();
  }
  // Delivers and decodes what is queued now, without waiting.
  std::vector<PageEvent> Delivered() {
    std::vector<PageEvent> out;
    for (const auto& e : world->Events()) out.push_back(Decode(e));
    return out;
  }

  static PageEvent Decode(const Ref<EventBase>& e) {
    PageEvent p;
    p.type = static_cast<int32_t>(e->eventType);
    auto take = [&p](const Str& session, const Ref<MessageList>& list, int32_t index) {
      p.sessionId = session.str();
      p.ids = Ids(list);
      p.hasList = list != nullptr;
      p.index = index;
    };
    if (auto* load = dynamic_cast<IMEventInfo::EventLoadSessionMessages*>(e.get())) {
      take(load->sessionId, load->messageList, load->index);
    } else if (auto* previous = dynamic_cast<IMEventInfo::EventPreviousPage*>(e.get())) {
      take(previous->sessionId, previous->messageList, previous->index);
    } else if (auto* next = dynamic_cast<IMEventInfo::EventNextPage*>(e.get())) {
      take(next->sessionId, next->messageList, next->index);
    }
    return p;
  }

  std::unique_ptr<ChatTestWorld> world;
  Ref<DBManager> db;
};

}  // namespace im_pages_testing
