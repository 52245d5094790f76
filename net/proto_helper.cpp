/*
 * Stamps messages with the server time for the script layer and makes empty home reward lists.
 */
#include "net/proto_helper.h"

#include <string>
#include <utility>

#include "game_utils/fun.h"
#include "game_utils/time_helper.h"

std::shared_ptr<ServerMsg> ProtoHelper::ToServerMsg(std::shared_ptr<google::protobuf::Message> proto,
                                                    const google::protobuf::Descriptor* protoType) {
  auto msg = std::make_shared<ServerMsg>();
  // Only the pointer moves here: the caller's message and the one in the ServerMsg are one object,
  // so a later change to it shows in both.
  msg->Proto = std::move(proto);
  msg->ProtoType = protoType;
  msg->MS = TimeHelper::ServerTime();
  Fun::OutputLog(1, "ServerMsg currentTime  = " + std::to_string(msg->MS) +
                        "  Type = " + (protoType != nullptr ? protoType->full_name() : std::string("null")));
  return msg;
}

std::shared_ptr<google::protobuf::RepeatedPtrField<gamepb::HomeRewardItem>> ProtoHelper::CreatePbHomeRewards() {
  return std::make_shared<google::protobuf::RepeatedPtrField<gamepb::HomeRewardItem>>();
}
