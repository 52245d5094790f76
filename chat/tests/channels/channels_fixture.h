#pragma once

// The channel tests' world: the chat test world with the store of chat
// user 7 open and that user logged in locally, an event bus in its engine
// whose deliveries are recorded, and helpers that store channels and
// seed their history.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "base/binding/dyn.h"
#include "chat/client/chat_channels.h"
#include "chat/client/open_channel.h"
#include "frame/game_event_manager.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "im/core/im_channel_ctrl.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "im/tests/pages/pages_fixture.h"
#include "im/tests/support/chat_test_world.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace chat_channels_testing {

using CommonLang::Ref;
using CommonLang::Str;

constexpr int64_t kSelf = 7;
constexpr int64_t kOther = 8;

// Seeded messages as the chat core's page tests make them: message `i` of
// channel "c" is "c-007" at time 1000 + 10 i.
using im_pages_testing::Ids;
using im_pages_testing::Msg;
inline std::string MsgId(const std::string& channel, int i) {
  return im_pages_testing::IdOf(channel, i);
}
inline int64_t MsgTime(int i) {
  return im_pages_testing::TimeOf(i);
}

// The ids of messages `from` to `to` (inclusive, oldest first).
inline std::vector<std::string> Span(const std::string& channel, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(MsgId(channel, i));
  return out;
}

// One delivered game event: its key and its arguments as text.
struct BusEvent {
  std::string key;
  std::vector<std::string> args;  // "null" for a missing value
  bool operator==(const BusEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const BusEvent& e) {
  os << e.key << "(";
  for (size_t i = 0; i < e.args.size(); ++i) os << (i ? "," : "") << e.args[i];
  return os << ")";
}

class ChannelsTest : public ::testing::Test {
 protected:
  ChannelsTest() {
    world = std::make_unique<ChatTestWorld>();
    world->OpenStore(kSelf);
    auto user = CommonLang::New<IMUserEntity>();
    user->IMUserID = kSelf;
    user->GameUserInfo = R"({"UserName":"Me"})";
    IMSDKCenter::Instance().InitIMUser(user);

    bus = Platform::Engine::Runtime::Current()
              ->CreateObject("EventBus")
              ->AddComponent<GameEventManager>()
              .Get();
    for (const char* key : {"IMRefreshSessionList", "IMRefreshMessageList"})
      GameEventManager::RegistEvent(
          key, "channels-test", [this](const std::string& k, const GameEventManager::EventArgs& a) {
            BusEvent e{k, {}};
            if (a)
              for (const CommonLang::Dyn& v : *a)
                e.args.push_back(v.IsNull() ? "null" : v.ToString().str());
            delivered.push_back(e);
          });
    Delivered();  // the bus's own first pass
  }
  ~ChannelsTest() override {
    channels.reset();
    ConfigToolsHooks::GetLanguageValue = nullptr;
    DataMain::userInfo = nullptr;
    Fun::NoticeLv = 4;
  }

  // Stores a channel of `type` with members self and `other`, saved
  // without a chat event as the client saves its own changes.
  Ref<IMChannelEntity> Store(const std::string& id, int64_t sortTime, bool top = false,
                             int32_t type = 3, int64_t other = kOther) {
    auto c = CommonLang::New<IMChannelEntity>();
    c->channelId = id;
    c->channelType = type;
    c->sortTime = sortTime;
    c->ConfigTop(top);
    c->addMember(kSelf);
    if (other != 0) c->addMember(other);
    IMChannelCtrl::SaveOrUpdateSession(c, false, true);
    return c;
  }
  // Stores messages `from` to `to` (inclusive) of `channel`.
  void Seed(const std::string& channel, int from, int to) {
    for (int i = from; i <= to; ++i) DBManager::GetInstance()->SaveOrUpdateMessage(Msg(channel, i));
  }

  // The list's ids in display order.
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (const auto& c : *channels->channelList) out.push_back(c->channelId.str());
    return out;
  }
  OpenChannel& Opened() { return *channels->openedChannel; }

  // Runs a delivery pass and returns what it delivered.
  std::vector<BusEvent> Delivered() {
    delivered.clear();
    bus->DispatchEvents();
    return delivered;
  }

  std::unique_ptr<ChatTestWorld> world;
  GameEventManager* bus = nullptr;
  std::vector<BusEvent> delivered;
  std::unique_ptr<ChatChannels> channels = std::make_unique<ChatChannels>();
};

// Collects the engine log's texts while alive, with every level written.
class LogLines {
 public:
  LogLines() {
    Fun::NoticeLv = 0;
    mToken =
        Platform::Engine::EngineLog::Subscribe([this](const Platform::Engine::LogEntry& entry) {
          std::lock_guard lock(mLock);
          mTexts.push_back(entry.text);
        });
  }
  ~LogLines() { Platform::Engine::EngineLog::Unsubscribe(mToken); }
  // How many lines contain `part`.
  int Count(const std::string& part) const {
    std::lock_guard lock(mLock);
    int n = 0;
    for (const auto& t : mTexts) n += t.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mTexts;
  int64_t mToken = 0;
};

}  // namespace chat_channels_testing
