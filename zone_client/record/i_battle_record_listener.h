#pragma once

#include "base/lang/object.h"
#include "zone/messages/message_bases.h"

namespace CommonAIClient {

// Receives the events of a played battle record, each when it is due.
class IBattleRecordListener {
 public:
  virtual ~IBattleRecordListener() = default;
  virtual void onEventHandler(const CommonLang::Ref<CommonAI::Zone::Event>& evt) = 0;
};

}  // namespace CommonAIClient
