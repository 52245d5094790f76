/*
 * Holds tutorial progress as bits and keeps it in step with the server. Words from the server
 * overwrite the local ones in place, while a local completion sets one bit and then sends the
 * whole array. Queries and iteration read that same array.
 */
#include "account/game_guide_data.h"

#include <string>

#include "game_utils/fun.h"
#include "net/server_main.h"
#include "protocol/gamepb/error_code.pb.h"
#include "protocol/gamepb/personal_pet_quest.pb.h"

namespace {

// The id must not be negative, or the shift count would be negative too; callers check the range
// or count up from 0. Id 200 lies in word 200 / 64 = 3 and gets bit 200 % 64 = 8.
uint64_t GgdMask(int32_t configId) { return uint64_t{1} << (configId % GameGuideData::STEP_COUNT); }

}  // namespace

void GameGuideData::SetGameGuideStep(std::span<const uint64_t> words) {
  if (words.size() > allGuideStep.size()) {
    Fun::OutputLog(3, "SetGameGuideStep", "words beyond the fifth dropped", static_cast<int64_t>(words.size()));
    // Cutting the span first keeps the loop below inside the array.
    words = words.first(allGuideStep.size());
  }
  for (size_t i = 0; i < words.size(); ++i) allGuideStep[i] = words[i];
}

bool GameGuideData::IsGuideCompleted(int32_t configId) const {
  if (!InRange(configId)) {
    Fun::LogErr("IsGuideCompleted", "step id out of range", configId);
    return false;
  }
  return (allGuideStep[configId / STEP_COUNT] & GgdMask(configId)) != 0;
}

void GameGuideData::SetCompletedGuide(int32_t configId) {
  if (!InRange(configId)) {
    Fun::LogErr("SetCompletedGuide", "step id out of range", configId);
    return;
  }
  allGuideStep[configId / STEP_COUNT] |= GgdMask(configId);
  RequestGuideUpdateStep();
}

// The reply handler captures nothing, so it does not depend on this object still existing when the
// answer comes.
void GameGuideData::RequestGuideUpdateStep() const {
  gamepb::NewGuideUpdateReq req;
  for (uint64_t word : allGuideStep) req.add_guideid(word);
  ServerMain::Send<gamepb::NewGuideUpdateRep>(req, [](const gamepb::NewGuideUpdateRep& rep) {
    if (rep.err() != 0) {
      // A code this client does not know has no name: its number stands in.
      std::string name = gamepb::ErrorCode_Name(rep.err());
      if (name.empty()) name = std::to_string(static_cast<int32_t>(rep.err()));
      Fun::OutputLog(2, "NewGuideUpdateReq  error " + name);
    }
    return true;
  });
}

void GameGuideData::ForEach(int32_t totalCount,
                            const std::function<void(int32_t stepId, bool completed)>& action) const {
  for (int32_t id = 0; id < totalCount && id < MAX_STEPS; ++id)
    action(id, (allGuideStep[id / STEP_COUNT] & GgdMask(id)) != 0);
}
