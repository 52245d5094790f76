#pragma once

// ProtoHelper: messages prepared for the script layer.
//
// Threading: any thread (the info line is thread-safe).

#include <memory>

#include <google/protobuf/repeated_ptr_field.h>

#include "net/server_msg.h"
#include "protocol/gamepb/home_state.pb.h"

class ProtoHelper {
 public:
  // A new ServerMsg holding `proto` as `protoType`, stamped now with
  // TimeHelper::ServerTime, and the info line
  // "ServerMsg currentTime  = <MS>  Type = <full name>". A null type
  // names "null" in the line.
  static std::shared_ptr<ServerMsg> ToServerMsg(std::shared_ptr<google::protobuf::Message> proto,
                                                const google::protobuf::Descriptor* protoType);
  // A new, empty list of home rewards to fill.
  static std::shared_ptr<google::protobuf::RepeatedPtrField<gamepb::HomeRewardItem>> CreatePbHomeRewards();
};
