/*
 * Resolves event-script expressions to a zone flag and registers these kinds for the editor.
 * GetValue takes the zone from the adapter or evaluates a child expression through Eval, then
 * looks up the flag; a missing zone, unit, position or match becomes null, so callers must test
 * the result. The four editor lookups share one template, EditorFlag, and differ only in the row
 * struct that supplies class, names and texts. ToString builds the display text from the same
 * fields and never touches the zone.
 */
#include "zone/triggers/values/flag_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/editor/area_data.h"
#include "zone/editor/decoration_data.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_decoration.h"
#include "zone/instance/zone_region.h"
#include "zone/instance/zone_way_point.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/position_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceFlag;
using Instance::InstanceZone;

CL_ABSTRACT_TYPE(FlagValue, "CommonAI.Zone.ZoneEditor.EventTrigger.FlagValue", IEditorValue) {
  t.Attr<DescAttribute>("Flag");
}

// The explicit "no flag" choice: GetValue ignores both arguments and yields the same null that the
// other kinds give when a lookup fails.
CL_TYPE(FlagValue::NA, "CommonAI.Zone.ZoneEditor.EventTrigger.FlagValue+NA", FlagValue) {
  t.Attr<DescAttribute>("值 - 没有Flag", "值");
}

Ref<InstanceFlag> FlagValue::NA::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return nullptr;
}

Str FlagValue::NA::ToString() const {
  return Str("没有Flag");
}

namespace flag_rows {

// Row: the flag class kept, the stored name, the editor description, the
// display prefix and the scene record class whose names the editor offers.
#define EDITOR_FLAG(name, flagClass, dataClass, desc, prefix)                     \
  struct name {                                                                   \
    using Flag = Instance::flagClass;                                             \
    static constexpr const char* kFullName =                                      \
        "CommonAI.Zone.ZoneEditor.EventTrigger.FlagValue+" #name;                 \
    static constexpr const char* kDesc = desc;                                    \
    static constexpr const char* kPrefix = prefix;                                \
    static const CommonLang::TypeMeta& Data() { return dataClass::StaticType(); } \
  };

// The first argument is also stringized into the stored name, so EditorRegion becomes
// "...FlagValue+EditorRegion". Renaming a row therefore changes the name its type is registered
// under.
EDITOR_FLAG(EditorRegion, ZoneRegion, RegionData, "编辑器 - 区域", "区域:")
EDITOR_FLAG(EditorPoint, ZoneWayPoint, PointData, "编辑器 - 路点", "路点:")
EDITOR_FLAG(EditorDecoration, ZoneDecoration, DecorationData, "编辑器 - 装饰物", "装饰物:")
EDITOR_FLAG(EditorArea, ZoneArea, AreaData, "编辑器 - Area", "Area:")

#undef EDITOR_FLAG

}  // namespace flag_rows

template <class Row>
const CommonLang::TypeMeta& EditorFlag<Row>::StaticType() {
  // Passes the row's names to KindType at run time, because one template body has to serve a
  // different full name and description for each row.
  return KindType<EditorFlag, FlagValue>(Row::kFullName,
                                         [](CommonLang::TypeBuilder<EditorFlag>& t) {
                                           t.template Attr<DescAttribute>(Row::kDesc, "编辑器");
                                           // The second attribute carries the row's scene record
                                           // type, which ties the name field to records of the
                                           // matching kind, for example RegionData for
                                           // EditorRegion.
                                           t.Field("EditorName", &EditorFlag::EditorName)
                                               .template Attr<DescAttribute>("场景中的名字")
                                               .template Attr<SceneObjectIDAttribute>(&Row::Data());
                                         });
}

template <class Row>
Ref<InstanceFlag> EditorFlag<Row>::GetValue(IEditorValueAdapter& adapter, const EventArguments&) {
  const InstanceZone* zone = adapter.ZoneAPI();
  if (zone == nullptr) return nullptr;
  // dynamic_cast turns a null pointer into null, so an unknown name and a flag of another class
  // share one path. An EditorRegion whose name belongs to a way point fails the cast to ZoneRegion
  // and yields null.
  auto* flag = dynamic_cast<typename Row::Flag*>(zone->get_edit_flag(EditorName));
  return flag != nullptr ? CommonLang::RefOf(flag) : nullptr;
}

template <class Row>
Str EditorFlag<Row>::ToString() const {
  return Str(Row::kPrefix) + EditorName;
}

// The member definitions live in this source file, so other files can link against a row only if
// it is instantiated here. A new row needs its own line.
template class EditorFlag<flag_rows::EditorRegion>;
template class EditorFlag<flag_rows::EditorPoint>;
template class EditorFlag<flag_rows::EditorDecoration>;
template class EditorFlag<flag_rows::EditorArea>;

CL_TYPE(FlagValue::UnitCurrentArea,
        "CommonAI.Zone.ZoneEditor.EventTrigger.FlagValue+UnitCurrentArea", FlagValue) {
  t.Attr<DescAttribute>("单位当前Area", "Area");
  CL_FIELDS(t, Unit);
  t.Member("Unit").Attr<DescAttribute>("单位");
}

// Defaults to the triggering unit, so a newly made value already has an expression to evaluate.
// The header only forward-declares UnitValue, which is why this body sits here.
FlagValue::UnitCurrentArea::UnitCurrentArea() : Unit(New<UnitValue::Trigging>()) {}

Ref<InstanceFlag> FlagValue::UnitCurrentArea::GetValue(IEditorValueAdapter& adapter,
                                                       const EventArguments& args) {
  const Ref<Instance::InstanceUnit> unit = Eval(Unit, adapter, args, "Unit");
  if (unit == nullptr) return nullptr;
  // The unit may be in no area, so this pointer gets its own null test before it is wrapped in a
  // Ref.
  Instance::ZoneArea* area = unit->CurrentArea();
  return area != nullptr ? CommonLang::RefOf(area) : nullptr;
}

Str FlagValue::UnitCurrentArea::ToString() const {
  return Str("单位(") + Text(Unit) + ")当前Area";
}

CL_TYPE(FlagValue::PositionArea, "CommonAI.Zone.ZoneEditor.EventTrigger.FlagValue+PositionArea",
        FlagValue) {
  t.Attr<DescAttribute>("坐标所在Area", "Area");
  CL_FIELDS(t, Pos);
  t.Member("Pos").Attr<DescAttribute>("坐标");
}

// Starts as the literal position (0, 0).
FlagValue::PositionArea::PositionArea() : Pos(New<PositionValue::VALUE>(0.0f, 0.0f)) {}

// The position is evaluated before the zone is fetched, so the child expression runs even when the
// adapter has no zone. A null position ends the call before its coordinates are read.
Ref<InstanceFlag> FlagValue::PositionArea::GetValue(IEditorValueAdapter& adapter,
                                                    const EventArguments& args) {
  const Ref<CommonLang::Vector::Vector2> pos = Eval(Pos, adapter, args, "Pos");
  if (pos == nullptr) return nullptr;
  InstanceZone* zone = adapter.ZoneAPI();
  return zone != nullptr ? zone->GetArea(pos->x, pos->y) : nullptr;
}

Str FlagValue::PositionArea::ToString() const {
  return Str("坐标(") + Text(Pos) + ")位置Area";
}

// A kind becomes known through this call only if it is listed, so a new nested kind must be added
// here as well as declared. The Trigging entries are ReadKind aliases, registered alongside the
// kinds defined above.
void RegisterFlagKinds(CommonLang::CodeModule& module) {
  module.Add<FlagValue, FlagValue::NA, FlagValue::EditorRegion, FlagValue::EditorPoint,
             FlagValue::EditorDecoration, FlagValue::EditorArea, FlagValue::TriggingRegion,
             FlagValue::TriggingDecoration, FlagValue::TriggingArea, FlagValue::UnitCurrentArea,
             FlagValue::PositionArea>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
