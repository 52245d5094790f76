/*
 * Registers the ability base and its abstract kinds for reflection and supplies the naming and
 * binary form they share. The kinds add no field and no override here, so a concrete ability
 * inherits the Name handling unless it overrides it.
 */
#include "zone/editor/ability_data.h"

#include "base/binding/desc_attributes.h"
#include "base/binding/type_meta.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::IExternalizable;

CL_ABSTRACT_TYPE(AbilityData, "CommonAI.Zone.ZoneEditor.AbilityData", IExternalizable) {
  t.Attr<CommonLang::TableClassAttribute>("Name");
  CL_FIELDS(t, Name);
}
// An empty body still matters: it links the kind to AbilityData as its registered base.
CL_ABSTRACT_TYPE(SceneAbilityData, "CommonAI.Zone.ZoneEditor.SceneAbilityData", AbilityData) {}
CL_ABSTRACT_TYPE(UnitAbilityData, "CommonAI.Zone.ZoneEditor.UnitAbilityData", AbilityData) {}
CL_ABSTRACT_TYPE(ItemAbilityData, "CommonAI.Zone.ZoneEditor.ItemAbilityData", AbilityData) {}
CL_ABSTRACT_TYPE(RegionAbilityData, "CommonAI.Zone.ZoneEditor.RegionAbilityData", AbilityData) {}
CL_ABSTRACT_TYPE(DecorationAbilityData, "CommonAI.Zone.ZoneEditor.DecorationAbilityData",
                 AbilityData) {}
CL_ABSTRACT_TYPE(PointAbilityData, "CommonAI.Zone.ZoneEditor.PointAbilityData", AbilityData) {}
CL_ABSTRACT_TYPE(AreaAbilityData, "CommonAI.Zone.ZoneEditor.AreaAbilityData", AbilityData) {}

Str AbilityData::ToString() const {
  // A null Name and an empty one are treated alike.
  if (!Name.IsNullOrEmpty()) return Name;
  return Str(GetTypeMeta().Name());
}

void AbilityData::WriteExternal(IOutputStream& output) {
  output.PutUTF(Name);
}

void AbilityData::ReadExternal(IInputStream& input) {
  // Overwrites the current Name, reading the single text WriteExternal puts.
  Name = input.GetUTF();
}

}  // namespace CommonAI::Zone::ZoneEditor
