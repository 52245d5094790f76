/*
 * Turns a fixture file into typed protobuf messages and plays them into a loopback game server.
 * Load reads the JSON, builds the named message types by reflection and splits them into top-level
 * messages and held pushes; after that the object is not changed. InstallChain scripts the load's
 * replies from the first set, and PushHeld sends the second. Lookups by name go through Find, on
 * which Require, and so the header's Get, adds the checks that throw.
 */
#include "stage/testing/venture_fixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "net/testing/loopback_game_server.h"
#include "tolvane_paths.h"

namespace StageTesting {

namespace {

// Builds the message from its type name at run time, so a new kind in the fixture needs no code
// here, as long as its generated code is linked in. `file` serves the error texts alone.
std::shared_ptr<google::protobuf::Message> VfParse(const std::string& file, const std::string& name,
                                                   const nlohmann::json& body) {
  const google::protobuf::Descriptor* type =
      google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("gamepb." + name);
  if (type == nullptr) throw std::runtime_error(file + ": unknown message type " + name);
  const google::protobuf::Message* prototype =
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
  // The prototype belongs to the generated factory; New gives an empty message that the shared
  // pointer owns.
  std::shared_ptr<google::protobuf::Message> message(prototype->New());
  const auto status = google::protobuf::util::JsonStringToMessage(body.dump(), message.get());
  if (!status.ok()) throw std::runtime_error(file + ": " + name + ": " + std::string(status.message()));
  return message;
}

}  // namespace

const std::vector<std::string>& VentureFixture::ChainReplies() {
  static const std::vector<std::string> names = {"VentureInfoRep",         "VentureAreaInfoRep",
                                                 "VentureExploreCronInfoRep", "VentureEventInfoRep",
                                                 "VentureBuildingInfoRep", "VentureBonfireInfoRep"};
  return names;
}

VentureFixture VentureFixture::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::ifstream in(file);
  if (!in) throw std::runtime_error(name + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, broken JSON gives a discarded value, which is not an object, so the next
  // check reports it as a runtime_error too.
  nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (!root.is_object()) throw std::runtime_error(name + ": not a JSON object");
  VentureFixture fixture;
  // The library's default object iterates in key order, not file order. That is harmless for
  // messages found by name, while pushes need a list to keep their order.
  for (const auto& [key, value] : root.items()) {
    if (key == "heldPushes") {
      if (!value.is_array()) throw std::runtime_error(name + ": heldPushes is not a list");
      for (const auto& entry : value) {
        if (!entry.is_object() || entry.size() != 1)
          throw std::runtime_error(name + ": a held push is not a one-key object");
        fixture.heldPushes.push_back(VfParse(name, entry.begin().key(), entry.begin().value()));
      }
      continue;
    }
    fixture.messages.emplace_back(key, VfParse(name, key, value));
  }
  return fixture;
}

VentureFixture VentureFixture::LoadDefault() {
  return Load(std::filesystem::path(TOLVANE_TESTDATA) / "stage" / "venture.json");
}

VentureFixture::MessagePtr VentureFixture::Find(std::string_view name) const {
  for (const auto& [key, message] : messages)
    if (key == name) return message;
  return nullptr;
}

// The reference stays valid as long as this fixture holds the message.
const google::protobuf::Message& VentureFixture::Require(std::string_view name, const std::string& fullName) const {
  const MessagePtr message = Find(name);
  if (message == nullptr) throw std::runtime_error("venture fixture has no " + std::string(name));
  // The exact type name is compared because Get downcasts the result with a static_cast.
  if (message->GetDescriptor()->full_name() != fullName)
    throw std::runtime_error("venture fixture's " + std::string(name) + " is no " + fullName);
  return *message;
}

void VentureFixture::InstallChain(NetTesting::LoopbackGameServer& server) const {
  for (const std::string& reply : ChainReplies()) {
    const MessagePtr message = Find(reply);
    if (message == nullptr) throw std::runtime_error("venture fixture has no " + reply);
    // Dropping three characters turns "VentureInfoRep" into "VentureInfo", which gives
    // "gamepb.VentureInfoReq".
    const std::string request = "gamepb." + reply.substr(0, reply.size() - 3) + "Req";
    const google::protobuf::Descriptor* type =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(request);
    if (type == nullptr) throw std::runtime_error("no request type " + request);
    // An empty request is enough, as it serves just to look up the id.
    const std::unique_ptr<google::protobuf::Message> probe(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
    server.OnRequest(NetTesting::LoopbackGameServer::IdOf(*probe), *message);
  }
}

// Stops at the first push the server refuses; with no held pushes the result is true.
bool VentureFixture::PushHeld(NetTesting::LoopbackGameServer& server) const {
  for (const MessagePtr& push : heldPushes)
    if (!server.Push(*push)) return false;
  return true;
}

}  // namespace StageTesting
