/*
 * Carries a wave's scene name and both armies' first formations. The constructor moves its
 * arguments into the fields, and the two stream methods walk those fields in one order.
 */
#include "battle_rules/scenes/halvo_formation_event.h"

#include <utility>

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "battle_rules/scenes/formation.h"

namespace HalvoCommon {

CL_TYPE(HalvoFormationEvent, "HalvoCommon.HalvoFormationEvent", CommonAI::Zone::ZoneEvent) {
  CL_FIELDS(t, sceneName, ourFormation, enemyFormation);
}

HalvoFormationEvent::HalvoFormationEvent(CommonLang::Str name, CommonLang::Ref<Formation> our,
                                         CommonLang::Ref<Formation> enemy)
    : sceneName(std::move(name)), ourFormation(std::move(our)), enemyFormation(std::move(enemy)) {}

// ReadExternal takes the values back by position, so a change of order or type here has to be made
// there too.
void HalvoFormationEvent::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutUTF(sceneName);
  output.PutExt(ourFormation);
  output.PutExt(enemyFormation);
}

void HalvoFormationEvent::ReadExternal(CommonLang::IInputStream& input) {
  sceneName = input.GetUTF();
  ourFormation = input.GetExt<Formation>();
  enemyFormation = input.GetExt<Formation>();
}

}  // namespace HalvoCommon
