#pragma once

// VentureFixture: the venture replies and pushes of a fixture file in the
// protobuf JSON form (testdata/stage/venture.json), for the stage tests and
// the program's stage demo. Top-level keys are gamepb message names, each
// holding one message; "heldPushes" is a list of one-key objects (message
// name to message) in the order they are to be pushed.
//
// InstallChain makes a loopback game server answer each of the stage
// load's six requests with its reply from the file (the request being the
// reply's name with "Rep" turned into "Req").
//
// Threading: a loaded fixture is read-only; any thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace google::protobuf {
class Message;
}
namespace NetTesting {
class LoopbackGameServer;
}

namespace StageTesting {

class VentureFixture {
 public:
  using MessagePtr = std::shared_ptr<const google::protobuf::Message>;

  // The replies of the load chain, in the order the chain asks for them.
  static const std::vector<std::string>& ChainReplies();

  // Reads `file`. Throws std::runtime_error naming the file and the entry
  // for a file that cannot be read, is not a JSON object, names an unknown
  // message type or holds a message that does not parse.
  static VentureFixture Load(const std::filesystem::path& file);
  // testdata/stage/venture.json of this checkout.
  static VentureFixture LoadDefault();

  // The message of top-level key `name` ("VentureInfoRep"); null when the
  // file has none.
  MessagePtr Find(std::string_view name) const;
  // The same, as T; throws std::runtime_error when it is missing or of
  // another type.
  template <class T>
  const T& Get(std::string_view name) const {
    return static_cast<const T&>(Require(name, T::descriptor()->full_name()));
  }
  // The held pushes in file order.
  const std::vector<MessagePtr>& HeldPushes() const noexcept { return heldPushes; }

  // Scripts the six chain replies on `server`; throws std::runtime_error
  // when the file lacks one.
  void InstallChain(NetTesting::LoopbackGameServer& server) const;
  // Pushes every held push in order; false when the server has no
  // connection.
  bool PushHeld(NetTesting::LoopbackGameServer& server) const;

 private:
  const google::protobuf::Message& Require(std::string_view name, const std::string& fullName) const;

  std::vector<std::pair<std::string, MessagePtr>> messages;
  std::vector<MessagePtr> heldPushes;
};

}  // namespace StageTesting
