/*
 * Scripts the answers of a loopback server, starting from one table that pairs request and reply
 * type names. Names become empty messages through protobuf's generated pool and factory, so a new
 * pair needs only a table row. Basic and ReplyError both end in Reply, which installs the server's
 * rule. Since a later rule replaces an earlier one, Basic comes first and special replies after
 * it.
 */
#include "home/testing/home_loopback_script.h"

#include <google/protobuf/reflection.h>

#include <utility>

#include "protocol/gamepb/home_state.pb.h"

namespace HomeTesting {

namespace {

struct HlsPair {
  const char* request;
  const char* reply;
};

constexpr HlsPair kHlsPairs[] = {
    {"gamepb.HomeInfoReq", "gamepb.HomeInfoRep"},
    {"gamepb.HomeBuildingInfoReq", "gamepb.HomeBuildingInfoRep"},
    {"gamepb.HomeWorkerInfoReq", "gamepb.HomeWorkerInfoRep"},
    {"gamepb.HomeCleanEventInfoReq", "gamepb.HomeCleanEventInfoRep"},
    {"gamepb.HomeBuildingMoveReq", "gamepb.HomeBuildingMoveRep"},
    {"gamepb.HomeBuildingLevelUpReq", "gamepb.HomeBuildingLevelUpRep"},
    {"gamepb.HomeBuildingFarmSetPlantReq", "gamepb.HomeBuildingFarmSetPlantRep"},
    {"gamepb.HomeBuildingOutputRewardReq", "gamepb.HomeBuildingOutputRewardRep"},
    {"gamepb.HomeBuildingSpeedProductReq", "gamepb.HomeBuildingSpeedProductRep"},
    {"gamepb.HomeBuildingResolveReq", "gamepb.HomeBuildingResolveRep"},
    {"gamepb.HomeNewBuildingMergeReq", "gamepb.HomeNewBuildingMergeRep"},
    {"gamepb.HomeUnlockBlockReq", "gamepb.HomeUnlockBlockRep"},
    {"gamepb.HomeEventRewardReq", "gamepb.HomeEventRewardRep"},
    {"gamepb.HomeWorkerEventRewardReq", "gamepb.HomeWorkerEventRewardRep"},
    {"gamepb.HomeCleanEventRevReq", "gamepb.HomeCleanEventRevRep"},
};

// The factory owns the prototype; New makes a separate empty message that the caller owns. Null
// when the pool has no type of that name.
std::unique_ptr<google::protobuf::Message> HlsNew(std::string_view fullName) {
  // Keeps the home messages' descriptors in the generated pool.
  (void)gamepb::HomeInfoReq::descriptor();
  const google::protobuf::Descriptor* type =
      google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
          std::string(fullName));
  if (type == nullptr) return nullptr;
  const google::protobuf::Message* prototype =
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
  return prototype != nullptr ? std::unique_ptr<google::protobuf::Message>(prototype->New())
                              : nullptr;
}

}  // namespace

// Compares the full name, package included: "HomeInfoReq" without "gamepb." finds nothing.
std::string HomeLoopbackScript::ReplyTypeOf(std::string_view requestType) {
  for (const HlsPair& pair : kHlsPairs)
    if (requestType == pair.request) return pair.reply;
  return {};
}

std::vector<std::string> HomeLoopbackScript::RequestTypes() {
  std::vector<std::string> types;
  for (const HlsPair& pair : kHlsPairs) types.emplace_back(pair.request);
  return types;
}

void HomeLoopbackScript::Basic(const gamepb::HomeInfo* info) {
  // A pair whose names don't both resolve is passed over without a rule.
  for (const HlsPair& pair : kHlsPairs) {
    const auto request = HlsNew(pair.request);
    const auto reply = HlsNew(pair.reply);
    if (request != nullptr && reply != nullptr) Reply(*request, *reply);
  }
  gamepb::HomeInfoRep home;
  if (info != nullptr) {
    *home.mutable_info() = *info;
  } else {
    home.mutable_info()->set_level(1);
  }
  // Replaces the empty HomeInfoRep that the loop installed for this type, so it must come after
  // the loop.
  Reply(gamepb::HomeInfoReq(), home);
}

void HomeLoopbackScript::Reply(const google::protobuf::Message& request,
                               const google::protobuf::Message& reply,
                               NetTesting::LoopbackGameServer::Ms delay) {
  // Only the request's type id goes into the rule, so its fields may stay unset.
  mServer.OnRequest(NetTesting::LoopbackGameServer::IdOf(request), reply, false, delay);
}

bool HomeLoopbackScript::ReplyError(std::string_view requestType, gamepb::ErrorCode code) {
  const std::string replyType = ReplyTypeOf(requestType);
  if (replyType.empty()) return false;
  const auto request = HlsNew(requestType);
  const auto reply = HlsNew(replyType);
  if (request == nullptr || reply == nullptr) return false;
  const google::protobuf::FieldDescriptor* field = reply->GetDescriptor()->FindFieldByName("code");
  // Setting an enum by reflection on a field of another type aborts the process, so the type is
  // checked before SetEnumValue. Returning here leaves the earlier rule in place.
  if (field == nullptr || field->type() != google::protobuf::FieldDescriptor::TYPE_ENUM)
    return false;
  reply->GetReflection()->SetEnumValue(reply.get(), field, code);
  Reply(*request, *reply);
  return true;
}

}  // namespace HomeTesting
