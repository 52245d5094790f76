#pragma once

// ChatScenarioServer: the chat server side of a scenario file (testdata/
// chat/scenario.json is one), played on a loopback game server. Once
// attached it answers the chat requests ("impb") of the connection from
// the file: the login, the channel list, every channel's newest messages,
// user fetches, the friend and application lists, the offline rounds (one
// a request, then empty ones), sends (echoing the message id) and the rest
// with err 0; acknowledgements are counted, not answered. The push burst
// follows the first answer of the newest messages; PushBurst writes it
// again.
//
// Threading: the answers run on the loopback server's reader thread; the
// scenario is read-only once made, the counters are atomic.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace google::protobuf {
class Message;
}
namespace NetTesting {
class LoopbackGameServer;
}

namespace tolvane {

class ChatScenarioServer {
 public:
  // Throws std::runtime_error with one line naming what is wrong for a
  // file that does not read or does not hold a scenario.
  static std::shared_ptr<ChatScenarioServer> FromFile(const std::string& path);
  explicit ChatScenarioServer(nlohmann::json scenario);

  // Answers the chat requests arriving at `server` from now on; the server
  // must not outlive this object's owner's use of it.
  void Attach(NetTesting::LoopbackGameServer& server);
  // Writes the burst to the server's current connection; the number of
  // pushes written.
  int PushBurst(NetTesting::LoopbackGameServer& server) const;

  // The scenario's own values.
  const nlohmann::json& Scenario() const noexcept { return mScenario; }
  int64_t GameUserId() const;
  int64_t IMUserId() const;
  std::string AppKey() const;

  int32_t Acks() const noexcept { return mAcks.load(); }
  int32_t OfflineRounds() const noexcept { return mOfflineRounds.load(); }

 private:
  // A protocol message of `type` ("impb.ChannelInfo") from its JSON form,
  // with the scenario's shorthands expanded.
  static std::shared_ptr<google::protobuf::Message> Make(const std::string& type, nlohmann::json value);

  nlohmann::json mScenario;
  std::vector<std::shared_ptr<google::protobuf::Message>> mChannels;  // impb.ChannelInfo
  std::vector<std::shared_ptr<google::protobuf::Message>> mUsers;     // impb.IMUser
  std::vector<std::shared_ptr<google::protobuf::Message>> mApplications;
  std::vector<std::shared_ptr<google::protobuf::Message>> mNewest;    // impb.IMChannelMessage
  std::vector<std::shared_ptr<google::protobuf::Message>> mOffline;   // impb.IMOfflineMessageRep
  std::vector<std::shared_ptr<google::protobuf::Message>> mBurst;
  std::atomic<int32_t> mAcks{0};
  std::atomic<int32_t> mOfflineRounds{0};
  std::atomic<bool> mBurstSent{false};
};

}  // namespace tolvane
