#include "zone/instance/i_quest_adapter.h"

namespace CommonAI::Zone::Instance {

CL_INTERFACE_TYPE(IQuestAdapter, "CommonAI.Zone.Instance.IQuestAdapter") {}

}  // namespace CommonAI::Zone::Instance
