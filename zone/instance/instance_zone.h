#pragma once

// InstanceZone: one running zone. This is the part of the zone that
// templates, records and zone objects read: its catalogue and its one
// seeded random source, from which every random choice of the zone and of
// its objects is drawn, so equal seeds give equal battles.
//
// The zone does not own its catalogue or its listener; both outlive it.
// Threading: a zone and everything in it belong to the one thread that
// steps it.

#include <cstdint>

#include "base/lang/object.h"
#include "base/math/random.h"
#include "zone/instance/game_entity.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class TemplateManager;
namespace ZoneEditor {
class SceneData;
}
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class InstanceZone : public GameEntity {
 public:
  // Takes the random source from the installed factory's
  // CreateRandom(randomSeed). `data` and `spaceDivSize` serve the scene's
  // terrain and object grid.
  InstanceZone(TemplateManager* templates, InstanceZoneListener* listener,
               const CommonLang::Ref<ZoneEditor::SceneData>& data, int32_t spaceDivSize,
               int32_t maxUnitCount, int32_t randomSeed);
  ~InstanceZone() override = default;

  TemplateManager* Templates() const noexcept { return mTemplates; }
  // The zone's random source, shared with the objects made while it is
  // the zone's.
  const CommonLang::Ref<CommonLang::Random>& RandomN() const noexcept { return random; }
  int32_t MaxUnitCount() const noexcept { return mMaxUnitCount; }

 protected:
  TemplateManager* mTemplates;
  InstanceZoneListener* mListener;
  int32_t mMaxUnitCount;
  CommonLang::Ref<CommonLang::Random> random;
};

}  // namespace CommonAI::Zone::Instance
