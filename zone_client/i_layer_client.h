#pragma once

// ILayerClient: where the client mirror sends the client's actions; the
// battle driver that feeds the mirror implements it.

#include "base/lang/object.h"
#include "zone/messages/message_bases.h"
#include "zone/zone_fwd.h"

namespace CommonAIClient {

class ILayerClient {
 public:
  virtual ~ILayerClient() = default;
  virtual void SendAction(const CommonLang::Ref<CommonAI::Zone::Action>& action) = 0;
};

}  // namespace CommonAIClient
