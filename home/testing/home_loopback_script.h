#pragma once

// HomeLoopbackScript: the home's side of a LoopbackGameServer. It knows
// which reply answers each home request, installs plain successful
// replies for all of them (Basic), replaces one with a given reply or with
// a refusal carrying an error code, and reads back the home requests the
// client sent. The server keeps one rule per request type: the last
// installed one answers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "net/testing/loopback_game_server.h"
#include "protocol/gamepb/error_code.pb.h"

namespace gamepb {
class HomeInfo;
}

namespace HomeTesting {

class HomeLoopbackScript {
 public:
  explicit HomeLoopbackScript(NetTesting::LoopbackGameServer& server) : mServer(server) {}

  // Successful replies with empty payloads for every home request; the
  // home info reply carries `info` (level 1 when none is given).
  void Basic(const gamepb::HomeInfo* info = nullptr);
  // Answers requests of `request`'s type with `reply`.
  void Reply(const google::protobuf::Message& request, const google::protobuf::Message& reply,
             NetTesting::LoopbackGameServer::Ms delay = NetTesting::LoopbackGameServer::Ms{0});
  // Answers requests of the type named `requestType` ("gamepb.HomeUnlockBlockReq")
  // with their reply type whose `code` is `code`. False for a type the
  // script does not know or a reply without a code.
  bool ReplyError(std::string_view requestType, gamepb::ErrorCode code);

  // The reply type of a home request type; empty when unknown.
  static std::string ReplyTypeOf(std::string_view requestType);
  // Every home request type the script answers.
  static std::vector<std::string> RequestTypes();

  // The frames the client sent of type T, decoded, in order.
  template <class T>
  std::vector<T> Requests() const {
    std::vector<T> found;
    for (const auto& frame : mServer.Received()) {
      if (frame.type != T::descriptor()->full_name()) continue;
      T message;
      if (message.ParseFromString(frame.body)) found.push_back(std::move(message));
    }
    return found;
  }
  // Waits (bounded) for a request of type T and gives the last one.
  template <class T>
  std::optional<T> WaitRequest() const {
    if (!mServer.WaitReceivedType(T::descriptor()->full_name())) return std::nullopt;
    auto all = Requests<T>();
    if (all.empty()) return std::nullopt;
    return all.back();
  }

  NetTesting::LoopbackGameServer& Server() const noexcept { return mServer; }

 private:
  NetTesting::LoopbackGameServer& mServer;
};

}  // namespace HomeTesting
