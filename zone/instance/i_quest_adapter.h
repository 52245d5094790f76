#pragma once

// IQuestAdapter: the bridge between a zone and the game's quest service.
// The zone's requests go out through the Do operations; the game's answers
// come back through the handler operations, which hand them to the zone's
// gs_ operations (queued as zone tasks, run by the zone's next tick).

#include "base/binding/type_builder.h"
#include "base/lang/str.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class IQuestAdapter {
  CL_REFLECT_STATIC(IQuestAdapter)
  IQuestAdapter() = default;
  explicit IQuestAdapter(InstanceZone* zone) : mZone(zone) {}
  virtual ~IQuestAdapter() = default;
  // Called once when the zone lets go of its adapter; nothing here.
  virtual void Dispose() {}

  // The zone the answers go to; may be null (the answers are then lost).
  InstanceZone* Zone() const noexcept { return mZone; }

  virtual void OnQuestAcceptedHandler(const CommonLang::Str& playerUUID,
                                      const CommonLang::Str& quest);
  virtual void OnQuestCommittedHandler(const CommonLang::Str& playerUUID,
                                       const CommonLang::Str& quest);
  virtual void OnQuestDroppedHandler(const CommonLang::Str& playerUUID,
                                     const CommonLang::Str& quest);
  virtual void OnQuestStatusChangedHandler(const CommonLang::Str& playerUUID,
                                           const CommonLang::Str& quest,
                                           const CommonLang::Str& key,
                                           const CommonLang::Str& value);

  virtual void DoAcceptQuest(const CommonLang::Str& playerUUID, const CommonLang::Str& quest,
                             const CommonLang::Str& args) = 0;
  virtual void DoCommitQuest(const CommonLang::Str& playerUUID, const CommonLang::Str& quest,
                             const CommonLang::Str& args) = 0;
  virtual void DoDropQuest(const CommonLang::Str& playerUUID, const CommonLang::Str& quest,
                           const CommonLang::Str& args) = 0;
  virtual void DoUpdateQuestStatus(const CommonLang::Str& playerUUID, const CommonLang::Str& quest,
                                   const CommonLang::Str& key, const CommonLang::Str& value) = 0;

 protected:
  InstanceZone* mZone = nullptr;
};

}  // namespace CommonAI::Zone::Instance
