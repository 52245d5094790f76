// The readable members of the zone objects and scenes that field values
// read by name: fields, properties (each getter also under its method
// name "get_<Name>", as a property's getter is a method too) and
// parameterless methods. Only what the member maps can list matters
// here; a few members of other types (64-bit amounts, enumerations) are
// described so that the maps visibly leave them out.

#include "base/binding/type_builder.h"
#include "zone/editor/editor_scene.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Str;
using CommonLang::TypeBuilder;

// C is deduced from both the builder and the member pointer, and the two must agree. A getter
// inherited from a base carries the base class in its pointer type, so listing it under the
// derived class does not compile; list it with the class that declares it.
template <class C, class R>
void Getter(TypeBuilder<C>& t, const char* name, const char* methodName, R (C::*get)() const) {
  t.Property(name, get);
  t.Method(methodName, get);
}

// The text form and hash every object answers.
template <class C>
void ObjectMethods(TypeBuilder<C>& t) {
  // The cast turns a pointer to a member of Object into one of C, the class this builder
  // describes. ToString is virtual, so a call through the pointer still runs the override of the
  // actual object.
  t.Method("ToString", static_cast<Str (C::*)() const>(&CommonLang::Object::ToString));
  t.Method("GetHashCode", static_cast<int32_t (C::*)() const>(&CommonLang::Object::GetHashCode));
}

}  // namespace

// The member's C++ name becomes the script name: CurrentHP_Pct yields "CurrentHP_Pct" and
// "get_CurrentHP_Pct". Renaming a getter therefore renames it for scripts too, and a script with
// the old name then reads the type's default instead of failing.
#define CL_GETTER_(t, Cls, Name) Getter(t, #Name, "get_" #Name, &Cls::Name)

namespace Instance {

CL_ABSTRACT_TYPE(InstanceZoneObject, "CommonAI.Zone.Instance.InstanceZoneObject") {
  t.Field("IsAffectNearChange", &InstanceZoneObject::IsAffectNearChange);
  // A data member shown as a property through a lambda. It does not pass through Getter, so there
  // is no "get_IsStaticBlockable" beside it.
  t.PropertyFn<bool>("IsStaticBlockable",
                     [](const InstanceZoneObject& o) { return o.IsStaticBlockable; });
  // No value type is written in these lines; it comes from the getter's return type, which also
  // decides the map. Changing a getter from int32_t to float moves the member from the integer map
  // to the real one, and int64_t takes it out of all four.
  CL_GETTER_(t, InstanceZoneObject, ID);
  CL_GETTER_(t, InstanceZoneObject, IsInZone);
  CL_GETTER_(t, InstanceZoneObject, Enable);
  CL_GETTER_(t, InstanceZoneObject, PassTimeMS);
  CL_GETTER_(t, InstanceZoneObject, UnitTag);
  CL_GETTER_(t, InstanceZoneObject, PosDirty);
  CL_GETTER_(t, InstanceZoneObject, X);
  CL_GETTER_(t, InstanceZoneObject, Y);
  CL_GETTER_(t, InstanceZoneObject, Z);
  CL_GETTER_(t, InstanceZoneObject, Direction);
  CL_GETTER_(t, InstanceZoneObject, RadiusSize);
  CL_GETTER_(t, InstanceZoneObject, IsPaused);
  CL_GETTER_(t, InstanceZoneObject, IntersectMap);
  CL_GETTER_(t, InstanceZoneObject, IntersectObj);
  CL_GETTER_(t, InstanceZoneObject, Moveable);
  CL_GETTER_(t, InstanceZoneObject, BodyBlockSize);
  CL_GETTER_(t, InstanceZoneObject, BodyHitSize);
  CL_GETTER_(t, InstanceZoneObject, BodyHeight);
  CL_GETTER_(t, InstanceZoneObject, ClientVisible);
  CL_GETTER_(t, InstanceZoneObject, Weight);
  CL_GETTER_(t, InstanceZoneObject, SyncPos);
  ObjectMethods(t);
}

// The last argument names the base description, so ID, X, Direction and the like are not listed
// again. GameFields registers this class as an owner, but not InstanceZoneObject itself.
CL_ABSTRACT_TYPE(InstanceUnit, "CommonAI.Zone.Instance.InstanceUnit", InstanceZoneObject) {
  CL_GETTER_(t, InstanceUnit, Name);
  CL_GETTER_(t, InstanceUnit, Alias);
  CL_GETTER_(t, InstanceUnit, Force);
  CL_GETTER_(t, InstanceUnit, Level);
  CL_GETTER_(t, InstanceUnit, CurrentHP);
  CL_GETTER_(t, InstanceUnit, MaxHP);
  CL_GETTER_(t, InstanceUnit, CurrentMP);
  CL_GETTER_(t, InstanceUnit, MaxMP);
  CL_GETTER_(t, InstanceUnit, CurrentSP);
  CL_GETTER_(t, InstanceUnit, MaxSP);
  CL_GETTER_(t, InstanceUnit, CurrentHP_Pct);
  CL_GETTER_(t, InstanceUnit, CurrentMP_Pct);
  CL_GETTER_(t, InstanceUnit, IsDead);
  CL_GETTER_(t, InstanceUnit, DeadCount);
  CL_GETTER_(t, InstanceUnit, LastDeadTimeMS);
  CL_GETTER_(t, InstanceUnit, CanWhiplashDeadBody);
  CL_GETTER_(t, InstanceUnit, CurrentMoney);
  CL_GETTER_(t, InstanceUnit, MoveSpeedSEC);
  CL_GETTER_(t, InstanceUnit, SkillActionSpeedRate);
  CL_GETTER_(t, InstanceUnit, FastCastRate);
  CL_GETTER_(t, InstanceUnit, Dummy_0);
  CL_GETTER_(t, InstanceUnit, Dummy_1);
  CL_GETTER_(t, InstanceUnit, Dummy_2);
  CL_GETTER_(t, InstanceUnit, Dummy_3);
  CL_GETTER_(t, InstanceUnit, Dummy_4);
  CL_GETTER_(t, InstanceUnit, Dummy_5);
  CL_GETTER_(t, InstanceUnit, GuardRange);
  CL_GETTER_(t, InstanceUnit, GuardRangeLimit);
  CL_GETTER_(t, InstanceUnit, LaunchSpellHeight);
  CL_GETTER_(t, InstanceUnit, LaunchSpellRadius);
  CL_GETTER_(t, InstanceUnit, IsPlayer);
  CL_GETTER_(t, InstanceUnit, IsNature);
  CL_GETTER_(t, InstanceUnit, IsActive);
  CL_GETTER_(t, InstanceUnit, IsAttackable);
  CL_GETTER_(t, InstanceUnit, IsSkillControllableByServer);
  CL_GETTER_(t, InstanceUnit, IsControllable);
  CL_GETTER_(t, InstanceUnit, IsAttackRangeIncludeBodySize);
  CL_GETTER_(t, InstanceUnit, CurrentActionStatus);
  CL_GETTER_(t, InstanceUnit, CurrentActionSubstate);
  CL_GETTER_(t, InstanceUnit, IsActionStatusChanged);
  CL_GETTER_(t, InstanceUnit, IsVisible);
  CL_GETTER_(t, InstanceUnit, IsInvincible);
  CL_GETTER_(t, InstanceUnit, IsNoneBlock);
  CL_GETTER_(t, InstanceUnit, IsStun);
  CL_GETTER_(t, InstanceUnit, IsSilent);
  CL_GETTER_(t, InstanceUnit, IsNoneSkill);
  CL_GETTER_(t, InstanceUnit, IsBuffChangeSkills);
  // Registered as a method only, so it has no property entry and no "get_" form, unlike IsDead
  // above.
  t.Method("IsStateDead", &InstanceUnit::IsStateDead);
  // The script accessors without arguments.
  t.Method("get_name", &InstanceUnit::get_name);
  // "get_force" stands beside the "get_Force" that the macro makes from Force. They are separate
  // entries bound to separate functions, so dropping one breaks the scripts that use that
  // spelling.
  t.Method("get_force", &InstanceUnit::get_force);
  t.Method("get_level", &InstanceUnit::get_level);
  // IsDead, IsStateDead and is_dead are bound to three different functions; the name a script uses
  // picks the one that runs.
  t.Method("is_dead", &InstanceUnit::is_dead);
  t.Method("is_enable", &InstanceUnit::is_enable);
  t.Method("is_paused", &InstanceUnit::is_paused);
  t.Method("is_none_block", &InstanceUnit::is_none_block);
  t.Method("is_none_skill", &InstanceUnit::is_none_skill);
  t.Method("get_id", &InstanceUnit::get_id);
  t.Method("get_x", &InstanceUnit::get_x);
  t.Method("get_y", &InstanceUnit::get_y);
  t.Method("get_direction", &InstanceUnit::get_direction);
  t.Method("get_unit_tag", &InstanceUnit::get_unit_tag);
  t.Method("get_max_hp", &InstanceUnit::get_max_hp);
  t.Method("get_max_mp", &InstanceUnit::get_max_mp);
  t.Method("get_current_hp", &InstanceUnit::get_current_hp);
  t.Method("get_current_mp", &InstanceUnit::get_current_mp);
  t.Method("get_current_sp", &InstanceUnit::get_current_sp);
}

// ToString and GetHashCode are not added here because the base, InstanceZoneObject, already
// registers them.
CL_TYPE(InstanceItem, "CommonAI.Zone.Instance.InstanceItem", InstanceZoneObject) {
  CL_GETTER_(t, InstanceItem, Name);
  CL_GETTER_(t, InstanceItem, Alias);
  CL_GETTER_(t, InstanceItem, Force);
  CL_GETTER_(t, InstanceItem, ExpireTimeMS);
}

// No base is named, so this description has to call ObjectMethods itself. GameFields maps
// EditorScene rather than this class.
CL_TYPE(InstanceZone, "CommonAI.Zone.Instance.InstanceZone") {
  CL_GETTER_(t, InstanceZone, MaxUnitCount);
  CL_GETTER_(t, InstanceZone, UUID);
  CL_GETTER_(t, InstanceZone, RandomSeed);
  CL_GETTER_(t, InstanceZone, UpdateIntervalMS);
  CL_GETTER_(t, InstanceZone, Tick);
  CL_GETTER_(t, InstanceZone, PassTimeMS);
  CL_GETTER_(t, InstanceZone, PassTimeSEC);
  CL_GETTER_(t, InstanceZone, MinStep);
  CL_GETTER_(t, InstanceZone, SpaceDivSize);
  CL_GETTER_(t, InstanceZone, IsSyncZ);
  CL_GETTER_(t, InstanceZone, HasArea);
  CL_GETTER_(t, InstanceZone, CloseQueueEvent);
  CL_GETTER_(t, InstanceZone, IsHalfSync);
  CL_GETTER_(t, InstanceZone, AllUnitsCount);
  CL_GETTER_(t, InstanceZone, AllSpellsCount);
  CL_GETTER_(t, InstanceZone, AllObjectsCount);
  CL_GETTER_(t, InstanceZone, AllItemsCount);
  CL_GETTER_(t, InstanceZone, AllPlayersCount);
  CL_GETTER_(t, InstanceZone, TotalWidth);
  CL_GETTER_(t, InstanceZone, TotalHeight);
  CL_GETTER_(t, InstanceZone, GridCellW);
  CL_GETTER_(t, InstanceZone, GridCellH);
  CL_GETTER_(t, InstanceZone, XCount);
  CL_GETTER_(t, InstanceZone, YCount);
  CL_GETTER_(t, InstanceZone, SpaceXCount);
  CL_GETTER_(t, InstanceZone, SpaceYCount);
  t.Method("get_tick", &InstanceZone::get_tick);
  t.Method("get_pass_time_ms", &InstanceZone::get_pass_time_ms);
  // Three entries have nearly the same name: "AllUnitsCount" and "get_AllUnitsCount" share one
  // getter, while "GetAllUnitsCount" is bound to a function of its own.
  t.Method("GetAllUnitsCount", &InstanceZone::GetAllUnitsCount);
  t.Method("allObjsCount", &InstanceZone::allObjsCount);
  t.Method("get_total_width", &InstanceZone::get_total_width);
  t.Method("get_total_height", &InstanceZone::get_total_height);
  t.Method("get_grid_cell_w", &InstanceZone::get_grid_cell_w);
  t.Method("get_grid_cell_h", &InstanceZone::get_grid_cell_h);
  t.Method("get_x_count", &InstanceZone::get_x_count);
  t.Method("get_y_count", &InstanceZone::get_y_count);
  ObjectMethods(t);
}

}  // namespace Instance

namespace ZoneEditor {

// Adds just what the scene declares itself; the zone's members and the two object methods are
// described on InstanceZone, named here as the base. This is the scene type that GameFields
// registers as an owner.
CL_TYPE(EditorScene, "CommonAI.Zone.ZoneEditor.EditorScene", Instance::InstanceZone) {
  CL_GETTER_(t, EditorScene, FrameScale);
  CL_GETTER_(t, EditorScene, Frame);
  CL_GETTER_(t, EditorScene, IsLogicFrame);
}

}  // namespace ZoneEditor

#undef CL_GETTER_

}  // namespace CommonAI::Zone
