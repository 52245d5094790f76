#pragma once

// IQuestAdapter: how a zone forwards a player's quest requests to the game.

#include "base/binding/type_builder.h"
#include "base/lang/str.h"

namespace CommonAI::Zone::Instance {

class IQuestAdapter {
  CL_REFLECT_STATIC(IQuestAdapter)
  virtual ~IQuestAdapter() = default;
  // Called once when the zone lets go of its adapter; nothing here.
  virtual void Dispose() {}
  virtual void DoAcceptQuest(const CommonLang::Str& playerUUID, const CommonLang::Str& quest,
                             const CommonLang::Str& args) = 0;
  virtual void DoCommitQuest(const CommonLang::Str& playerUUID, const CommonLang::Str& quest,
                             const CommonLang::Str& args) = 0;
  virtual void DoDropQuest(const CommonLang::Str& playerUUID, const CommonLang::Str& quest,
                           const CommonLang::Str& args) = 0;
  virtual void DoUpdateQuestStatus(const CommonLang::Str& playerUUID, const CommonLang::Str& quest,
                                   const CommonLang::Str& key, const CommonLang::Str& value) = 0;
};

}  // namespace CommonAI::Zone::Instance
