#pragma once

// QuestData: what a player's unit knows of one quest: its id, how far it
// got, and the attributes the game server set on it.

#include <cstdint>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone::Helper {

enum class QuestState : int32_t {
  Uncharted = 0,
  Accepted = 1,
  Commited = 2,
};

class QuestData : public CommonLang::Object {
 public:
  explicit QuestData(CommonLang::Str questID) : QuestID(std::move(questID)) {}

  CommonLang::Str QuestID;
  QuestState State = QuestState::Uncharted;
  CommonLang::HashMap<CommonLang::Str, CommonLang::Str> Attributes;
};

}  // namespace CommonAI::Zone::Helper
