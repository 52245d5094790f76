#include <vector>

#include "app/play/play_road_steps.h"

namespace tolvane {

void AddPlayMailSteps(std::vector<PlayStep>& /*steps*/) {}

}  // namespace tolvane
