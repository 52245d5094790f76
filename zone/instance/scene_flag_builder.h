#pragma once

// SceneFlagBuilder: an opt-in builder of a scene's flags for programs
// that want them (the zone itself builds none). Build makes the regions,
// way points, decorations and areas of the scene data, links the way
// points by their next names, binds the areas to the terrain and binds
// each region's spawn and transport abilities. Start places the flags and
// gives each the enabled state of its record; Update steps them once per
// zone update; Dispose ends them.
//
// Determinism: flags are made, started and updated in the scene's record
// order (regions, way points, decorations, areas).
// Threading: none; used on the zone's thread.
// Ownership: the builder owns the flags and the transports; the regions
// own their spawn triggers. The zone outlives the builder.

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::ZoneEditor {
class SceneData;
}

namespace CommonAI::Zone::Instance {

class InstanceFlag;
class TransportUnitTrigger;

class SceneFlagBuilder {
 public:
  explicit SceneFlagBuilder(InstanceZone& zone) : mZone(&zone) {}
  SceneFlagBuilder(const SceneFlagBuilder&) = delete;
  SceneFlagBuilder& operator=(const SceneFlagBuilder&) = delete;
  ~SceneFlagBuilder();

  // Makes and links the scene's flags. A name used twice keeps its first
  // flag for look-ups; unknown next names and destinations are skipped.
  void Build(const ZoneEditor::SceneData& data);
  // onAdded for every flag, then the record's enabled state.
  void Start();
  void Update();
  void Dispose();

  // The flag of that name, or null.
  InstanceFlag* GetFlag(const CommonLang::Str& name) const;
  template <class T>
  T* GetFlag(const CommonLang::Str& name) const {
    return dynamic_cast<T*>(GetFlag(name));
  }
  const CommonLang::List<CommonLang::Ref<InstanceFlag>>& Flags() const noexcept { return mFlags; }
  const CommonLang::List<CommonLang::Ref<TransportUnitTrigger>>& Transports() const noexcept {
    return mTransports;
  }

 private:
  void addFlag(const CommonLang::Ref<InstanceFlag>& flag, bool enable);

  InstanceZone* mZone;
  CommonLang::List<CommonLang::Ref<InstanceFlag>> mFlags;
  CommonLang::List<bool> mRecordEnable;
  CommonLang::HashMap<CommonLang::Str, InstanceFlag*> mByName;
  CommonLang::List<CommonLang::Ref<TransportUnitTrigger>> mTransports;
};

}  // namespace CommonAI::Zone::Instance
