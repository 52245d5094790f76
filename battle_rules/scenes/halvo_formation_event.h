#pragma once

// HalvoFormationEvent: the zone event the scene queues when a wave's
// formations are set; the battle flow and the client shell build their
// unit lists for the wave from it. It has no type id and lives in memory
// only: writing it to a stream fails as an unregistered type.

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/messages/message_bases.h"

namespace HalvoCommon {

class Formation;

class HalvoFormationEvent : public CommonAI::Zone::ZoneEvent {
  CL_REFLECT(HalvoFormationEvent)
  HalvoFormationEvent() = default;
  HalvoFormationEvent(CommonLang::Str sceneName, CommonLang::Ref<Formation> ourFormation,
                      CommonLang::Ref<Formation> enemyFormation);

  CommonLang::Str sceneName;
  CommonLang::Ref<Formation> ourFormation;    // the home army's first formation
  CommonLang::Ref<Formation> enemyFormation;  // the visiting army's first formation

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
