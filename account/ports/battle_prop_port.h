#pragma once

// BattlePropPort: the unit property hooks of the battle layer's config
// helper (ConfigHelper::GetHeroProp, GetPetProp and AddUnitViewProp), which
// the script layer fills from its hero and pet tables. The battle flow
// installs the real one with BattlePropPort::Install; until then (and
// after BattlePropPort::Reset) no property set is made and no bonus is
// added, as with the hooks unset.
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include <cstdint>

#include "base/lang/object.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "frame/ports/installed_port.h"

class IBattlePropPort {
 public:
  using PropRef = CommonLang::Ref<HalvoCommon::HalvoActorProp>;

  virtual ~IBattlePropPort() = default;
  // The property set of a hero (a pet) of that template, quality, level,
  // star level and strength ratio (ten-thousandths); null when none.
  virtual PropRef GetHeroProp(int32_t /*templateID*/, int32_t /*quality*/, int32_t /*level*/,
                              int32_t /*starLevel*/, int32_t /*strongRate*/) {
    return nullptr;
  }
  virtual PropRef GetPetProp(int32_t /*templateID*/, int32_t /*quality*/, int32_t /*level*/,
                             int32_t /*starLevel*/, int32_t /*strongRate*/) {
    return nullptr;
  }
  // Adds the bonus `value` of attribute `passiveAttr` to `prop` (may be
  // null).
  virtual void AddUnitViewProp(const PropRef& /*prop*/, int32_t /*passiveAttr*/, int32_t /*value*/) {}
};

class BattlePropPort : public FramePorts::InstalledPort<IBattlePropPort> {};
