/*
 * Hands the quest service's answers to the matching gs_ operation of the zone with their texts
 * unchanged, and drops them when there is no zone. It keeps no record of quests itself.
 */
#include "zone/instance/i_quest_adapter.h"

#include "zone/instance/instance_zone.h"

namespace CommonAI::Zone::Instance {

CL_INTERFACE_TYPE(IQuestAdapter, "CommonAI.Zone.Instance.IQuestAdapter") {}

void IQuestAdapter::OnQuestAcceptedHandler(const CommonLang::Str& playerUUID,
                                           const CommonLang::Str& quest) {
  // mZone is a raw pointer that nothing here clears, so answers may be delivered only while the
  // zone is alive.
  if (mZone != nullptr) mZone->gs_OnQuestAccepted(playerUUID, quest);
}

void IQuestAdapter::OnQuestCommittedHandler(const CommonLang::Str& playerUUID,
                                            const CommonLang::Str& quest) {
  if (mZone != nullptr) mZone->gs_OnQuestCommitted(playerUUID, quest);
}

void IQuestAdapter::OnQuestDroppedHandler(const CommonLang::Str& playerUUID,
                                          const CommonLang::Str& quest) {
  if (mZone != nullptr) mZone->gs_OnQuestDropped(playerUUID, quest);
}

void IQuestAdapter::OnQuestStatusChangedHandler(const CommonLang::Str& playerUUID,
                                                const CommonLang::Str& quest,
                                                const CommonLang::Str& key,
                                                const CommonLang::Str& value) {
  // Nothing is compared with an earlier value, so a status that repeats is handed on again.
  if (mZone != nullptr) mZone->gs_OnQuestStatusChanged(playerUUID, quest, key, value);
}

}  // namespace CommonAI::Zone::Instance
