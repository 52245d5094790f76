/*
 * Evaluates script expressions that stand for a place in a zone, turning a node and its operand
 * nodes into a Vector2 or null. A kind with operands resolves them through Eval, gives up with
 * null when the unit, flag, source or zone it needs is absent, and then works out the point. The
 * offset shapes are templates: the operand type selects plain reals or expressions, and a row
 * supplies the registered name and label. Two of those shapes move the vector their source hands
 * them, while the other kinds build a new one. Random kinds draw from the zone's random source, so
 * evaluation order affects results.
 */
#include "zone/triggers/values/position_value.h"

#include <type_traits>

#include "base/binding/desc_attributes.h"
#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/math/random.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_zone.h"
#include "zone/space/astar_manhattan.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::CMath;
using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Vector::Vector2;

namespace {

// An operand of the offset shapes: a plain real, or a real expression.
float ReadOperand(float value, IEditorValueAdapter&, const EventArguments&, const char*) {
  return value;
}
// The field's type picks the overload at compile time, so one GetValue body serves both the plain
// and the Var form of a shape. Evaluating an expression can run nested kinds, among them ones that
// draw random numbers, so the callers keep a fixed read order.
float ReadOperand(const Ref<RealValue>& value, IEditorValueAdapter& adapter,
                  const EventArguments& args, const char* field) {
  return Eval(value, adapter, args, field);
}
Str OperandText(float value) {
  return RealText(value);
}
Str OperandText(const Ref<RealValue>& value) {
  return Text(value);
}
// A plain operand starts at the shape's own default, an expression at
// real 20.
template <class O>
O OperandDefault(float plain) {
  // The branch has to be chosen at compile time, because a Ref<RealValue> cannot be returned as a
  // float. In the expression form the plain argument is ignored: a polar Radius starts at 1 as a
  // plain real but at 20 as an expression.
  if constexpr (std::is_same_v<O, float>)
    return plain;
  else
    return New<RealValue::VALUE>(20.0f);
}

// Moves `pos` by `radius` toward `radians`: each step is the double
// product of the radius and the sine or cosine, rounded to f32 and added.
void MovePolar(Vector2& pos, float radians, float radius) {
  CommonLang::MathVector::movePolar(pos, radians, radius);
}

// Builds a separate node per call, so kinds do not share a default source and an edit to one
// leaves the others at (0, 0).
Ref<PositionValue> Origin() {
  return New<PositionValue::VALUE>(0.0f, 0.0f);
}

}  // namespace

CL_ABSTRACT_TYPE(PositionValue, "CommonAI.Zone.ZoneEditor.EventTrigger.PositionValue",
                 IEditorValue) {
  t.Attr<DescAttribute>("地图坐标");
}

CL_TYPE(PositionValue::VALUE, "CommonAI.Zone.ZoneEditor.EventTrigger.PositionValue+VALUE",
        PositionValue) {
  t.Attr<DescAttribute>("值", "值");
  CL_FIELDS(t, X, Y);
}

// Each call builds a new vector, because the offset kinds move the object they are given. Handing
// out one kept vector would let an offset of 3 on a VALUE at (10, 5) yield x 13 the first time and
// 16 the next.
Ref<Vector2> PositionValue::VALUE::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return New<Vector2>(X, Y);
}

Str PositionValue::VALUE::ToString() const {
  return Str("坐标(") + RealText(X) + "," + RealText(Y) + ")";
}

CL_TYPE(PositionValue::PositionOfUnit,
        "CommonAI.Zone.ZoneEditor.EventTrigger.PositionValue+PositionOfUnit", PositionValue) {
  t.Attr<DescAttribute>("单位坐标", "功能");
  CL_FIELDS(t, Unit);
  t.Member("Unit").Attr<DescAttribute>("单位");
}

PositionValue::PositionOfUnit::PositionOfUnit() : Unit(New<UnitValue::NA>()) {}

Ref<Vector2> PositionValue::PositionOfUnit::GetValue(IEditorValueAdapter& adapter,
                                                     const EventArguments& args) {
  const Ref<Instance::InstanceUnit> unit = Eval(Unit, adapter, args, "Unit");
  // The unit's coordinates are copied into a new vector, so an offset kind that moves the result
  // leaves the unit where it stands.
  return unit != nullptr ? New<Vector2>(unit->X(), unit->Y()) : nullptr;
}

Str PositionValue::PositionOfUnit::ToString() const {
  return Str("(") + Text(Unit) + ")坐标";
}

CL_TYPE(PositionValue::CenterOfFlag,
        "CommonAI.Zone.ZoneEditor.EventTrigger.PositionValue+CenterOfFlag", PositionValue) {
  t.Attr<DescAttribute>("Flag坐标", "功能");
  CL_FIELDS(t, Flag);
  t.Member("Flag").Attr<DescAttribute>("Flag");
}

PositionValue::CenterOfFlag::CenterOfFlag() : Flag(New<FlagValue::EditorPoint>()) {}

Ref<Vector2> PositionValue::CenterOfFlag::GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) {
  const Ref<Instance::InstanceFlag> flag = Eval(Flag, adapter, args, "Flag");
  // As with a unit, the flag's coordinates are copied, so moving the result does not move the
  // flag.
  return flag != nullptr ? New<Vector2>(flag->X(), flag->Y()) : nullptr;
}

Str PositionValue::CenterOfFlag::ToString() const {
  return Str("(") + Text(Flag) + ")坐标";
}

CL_TYPE(PositionValue::RandomPointInFlag,
        "CommonAI.Zone.ZoneEditor.EventTrigger.PositionValue+RandomPointInFlag", PositionValue) {
  t.Attr<DescAttribute>("Flag内随机点", "功能");
  CL_FIELDS(t, Flag);
  t.Member("Flag").Attr<DescAttribute>("Flag");
}

// Starts from an EditorRegion where CenterOfFlag starts from an EditorPoint. Only the default
// differs: both fields hold a FlagValue and take other flag kinds too.
PositionValue::RandomPointInFlag::RandomPointInFlag() : Flag(New<FlagValue::EditorRegion>()) {}

Ref<Vector2> PositionValue::RandomPointInFlag::GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) {
  const Ref<Instance::InstanceFlag> flag = Eval(Flag, adapter, args, "Flag");
  Instance::InstanceZone* zone = adapter.ZoneAPI();
  if (flag == nullptr || zone == nullptr) return nullptr;
  // The draw advances the zone's random source, so repeated evaluations can give different points,
  // and adding or dropping one evaluation shifts the results of later draws.
  const CommonLang::TVector2 point = flag->getRandomPos(*zone->RandomN());
  return New<Vector2>(point.x, point.y);
}

Str PositionValue::RandomPointInFlag::ToString() const {
  return Str("(") + Text(Flag) + ")内随机点";
}

namespace position_rows {

// The # operator turns the row's identifier into the tail of the registered name, so
// PointWithOffset gives "...PositionValue+PointWithOffset" and renaming a row renames the type.
// Rows must sit in position_rows, where the header forward-declares them, and must be complete
// before the instantiations below use their constants.
#define POSITION_ROW(name, desc)                                      \
  struct name {                                                       \
    static constexpr const char* kFullName =                          \
        "CommonAI.Zone.ZoneEditor.EventTrigger.PositionValue+" #name; \
    static constexpr const char* kDesc = desc;                        \
  };

POSITION_ROW(PointWithOffset, "相对坐标")
POSITION_ROW(PointWithOffsetVar, "相对坐标（变量）")
POSITION_ROW(PointWithPolarOffset, "相对极坐标")
POSITION_ROW(PointWithPolarOffsetVar, "相对极坐标（变量）")
POSITION_ROW(PointWithPolarOfUnit, "单位相对极坐标")
POSITION_ROW(PointWithPolarOfUnitVar, "单位相对极坐标（变量）")

#undef POSITION_ROW

}  // namespace position_rows

// --- Offsets ---

template <class Operand_, class Row>
const CommonLang::TypeMeta& OffsetPoint<Operand_, Row>::StaticType() {
  // Both instances of the shape run this body; Row::kFullName keeps them apart in the registry,
  // while the field names are common to both.
  return KindType<OffsetPoint, PositionValue>(
      Row::kFullName, [](CommonLang::TypeBuilder<OffsetPoint>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "功能");
        t.Field("SrcPosition", &OffsetPoint::SrcPosition).template Attr<DescAttribute>("参照位置");
        t.Field("OffsetX", &OffsetPoint::OffsetX).template Attr<DescAttribute>("偏移位置");
        t.Field("OffsetY", &OffsetPoint::OffsetY).template Attr<DescAttribute>("偏移位置");
      });
}

// A fresh plain node offsets by (0, 0). In the Var form both operands start as real 20, so a fresh
// node takes the origin to (20, 20).
template <class Operand_, class Row>
OffsetPoint<Operand_, Row>::OffsetPoint()
    : SrcPosition(Origin()),
      OffsetX(OperandDefault<Operand_>(0.0f)),
      OffsetY(OperandDefault<Operand_>(0.0f)) {}

template <class Operand_, class Row>
Ref<Vector2> OffsetPoint<Operand_, Row>::GetValue(IEditorValueAdapter& adapter,
                                                  const EventArguments& args) {
  const Ref<Vector2> pos = Eval(SrcPosition, adapter, args, "SrcPosition");
  if (pos == nullptr) return nullptr;
  // Both operands are read before either is applied, so an expression that looks at the same
  // stored position still sees it unmoved. The locals also fix the order X before Y.
  const float dx = ReadOperand(OffsetX, adapter, args, "OffsetX");
  const float dy = ReadOperand(OffsetY, adapter, args, "OffsetY");
  // The source's own object moves (a stored position included): kept for
  // result parity.
  pos->x += dx;
  pos->y += dy;
  // With offsets 3 and -2, a source object at (10, 5) ends at (13, 3). If the source yields that
  // same object again, the next evaluation ends at (16, 1).
  return pos;
}

template <class Operand_, class Row>
Str OffsetPoint<Operand_, Row>::ToString() const {
  return Str("相对于(") + Text(SrcPosition) + ")位置偏移(" + OperandText(OffsetX) +
         OperandText(OffsetY) + ")";
}

// The template bodies live in this file, so other files can only link against the instances named
// here. A new form needs a row, an alias in PositionValue, an instantiation and an entry in
// RegisterPositionKinds.
template class OffsetPoint<float, position_rows::PointWithOffset>;
template class OffsetPoint<Ref<RealValue>, position_rows::PointWithOffsetVar>;

// --- Polar offsets ---

template <class Operand_, class Row>
const CommonLang::TypeMeta& PolarPoint<Operand_, Row>::StaticType() {
  return KindType<PolarPoint, PositionValue>(
      Row::kFullName, [](CommonLang::TypeBuilder<PolarPoint>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "功能");
        t.Field("SrcPosition", &PolarPoint::SrcPosition).template Attr<DescAttribute>("参照位置");
        t.Field("Radius", &PolarPoint::Radius).template Attr<DescAttribute>("半径");
        t.Field("Angle", &PolarPoint::Angle).template Attr<DescAttribute>("角度(0~360)");
      });
}

template <class Operand_, class Row>
PolarPoint<Operand_, Row>::PolarPoint()
    : SrcPosition(Origin()),
      Radius(OperandDefault<Operand_>(1.0f)),
      Angle(OperandDefault<Operand_>(0.0f)) {}

template <class Operand_, class Row>
Ref<Vector2> PolarPoint<Operand_, Row>::GetValue(IEditorValueAdapter& adapter,
                                                 const EventArguments& args) {
  const Ref<Vector2> pos = Eval(SrcPosition, adapter, args, "SrcPosition");
  if (pos == nullptr) return nullptr;
  // Angle is read before Radius although the fields are declared the other way round. With random
  // operands, swapping these two lines would swap their draws.
  const float angle = ReadOperand(Angle, adapter, args, "Angle");
  const float radius = ReadOperand(Radius, adapter, args, "Radius");
  // Moves the source's own object, as the plain offsets do.
  MovePolar(*pos, CMath::DegreesToRadians(angle), radius);
  // An Angle of 90 reaches MovePolar as about 1.571 radians; with Radius 2 it takes a source at
  // (1, 1) to about (1, 3).
  return pos;
}

template <class Operand_, class Row>
Str PolarPoint<Operand_, Row>::ToString() const {
  return Str("相对于(") + Text(SrcPosition) + ")位置偏移(半径:" + OperandText(Radius) +
         " 角度:" + OperandText(Angle) + ")";
}

template class PolarPoint<float, position_rows::PointWithPolarOffset>;
template class PolarPoint<Ref<RealValue>, position_rows::PointWithPolarOffsetVar>;

// --- Polar offsets of a unit ---

template <class Operand_, class Row>
const CommonLang::TypeMeta& UnitPolarPoint<Operand_, Row>::StaticType() {
  return KindType<UnitPolarPoint, PositionValue>(
      Row::kFullName, [](CommonLang::TypeBuilder<UnitPolarPoint>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "功能");
        t.Field("SrcUnit", &UnitPolarPoint::SrcUnit).template Attr<DescAttribute>("参照单位");
        t.Field("Radius", &UnitPolarPoint::Radius).template Attr<DescAttribute>("半径");
        t.Field("Angle", &UnitPolarPoint::Angle).template Attr<DescAttribute>("角度(0~360)");
      });
}

template <class Operand_, class Row>
UnitPolarPoint<Operand_, Row>::UnitPolarPoint()
    : SrcUnit(New<UnitValue::Trigging>()),
      Radius(OperandDefault<Operand_>(1.0f)),
      Angle(OperandDefault<Operand_>(0.0f)) {}

template <class Operand_, class Row>
Ref<Vector2> UnitPolarPoint<Operand_, Row>::GetValue(IEditorValueAdapter& adapter,
                                                     const EventArguments& args) {
  const Ref<Instance::InstanceUnit> unit = Eval(SrcUnit, adapter, args, "SrcUnit");
  if (unit == nullptr) return nullptr;
  const float angle = ReadOperand(Angle, adapter, args, "Angle");
  const float radius = ReadOperand(Radius, adapter, args, "Radius");
  // The vector is new, so MovePolar shifts this copy and not the unit, and repeated evaluations do
  // not add up as they can in PolarPoint.
  auto pos = New<Vector2>(unit->X(), unit->Y());
  // Only Angle is converted; the facing is added as it is and therefore has to be in radians. A
  // facing of pi/2 with Angle 90 gives pi. The sum is not wrapped to one turn, which sine and
  // cosine do not need.
  const float direction = CMath::DegreesToRadians(angle) + unit->Direction();
  MovePolar(*pos, direction, radius);
  return pos;
}

template <class Operand_, class Row>
Str UnitPolarPoint<Operand_, Row>::ToString() const {
  // The text names the facing (朝向) to set this kind apart from PolarPoint, whose angle does not
  // depend on where a unit looks.
  return Str("相对于单位(") + Text(SrcUnit) + ")位置朝向偏移(半径:" + OperandText(Radius) +
         " 角度:" + OperandText(Angle) + ")";
}

template class UnitPolarPoint<float, position_rows::PointWithPolarOfUnit>;
template class UnitPolarPoint<Ref<RealValue>, position_rows::PointWithPolarOfUnitVar>;

// --- Random walkable point ---

CL_TYPE(PositionValue::RandomMoveableInRange,
        "CommonAI.Zone.ZoneEditor.EventTrigger.PositionValue+RandomMoveableInRange",
        PositionValue) {
  t.Attr<DescAttribute>("相对范围内随机可移动点", "功能");
  CL_FIELDS(t, SrcPosition, Radius);
  t.Member("SrcPosition").Attr<DescAttribute>("参照位置");
  t.Member("Radius").Attr<DescAttribute>("半径");
}

PositionValue::RandomMoveableInRange::RandomMoveableInRange()
    : SrcPosition(Origin()), Radius(New<RealValue::VALUE>(20.0f)) {}

Ref<Vector2> PositionValue::RandomMoveableInRange::GetValue(IEditorValueAdapter& adapter,
                                                            const EventArguments& args) {
  const Ref<Vector2> src = Eval(SrcPosition, adapter, args, "SrcPosition");
  if (src == nullptr) return nullptr;
  const float radius = Eval(Radius, adapter, args, "Radius");
  Instance::InstanceZone* zone = adapter.ZoneAPI();
  // By this point the source and the radius have been evaluated, so any random draws they make
  // happen even when there is no path finder to search with.
  if (zone == nullptr || zone->PathFinder() == nullptr) return nullptr;
  // The source vector is only read here, so a stored position stays put, unlike with the offset
  // kinds.
  const auto* cell = zone->PathFinder()->FindNearRandomMoveableNode(*zone->RandomN(), src->x,
                                                                    src->y, radius, false);
  // The cell's position is copied out, so a caller that moves the result does not shift the
  // terrain cell.
  return cell != nullptr ? New<Vector2>(cell->PosX(), cell->PosY()) : nullptr;
}

Str PositionValue::RandomMoveableInRange::ToString() const {
  return Str("相对于位置:") + Text(SrcPosition) + "半径:" + Text(Radius) + "范围内随机可移动点";
}

// The PointWith names are aliases of template instances, so each form is entered as a type of its
// own, next to the family's base.
void RegisterPositionKinds(CommonLang::CodeModule& module) {
  module.Add<PositionValue, PositionValue::VALUE, PositionValue::PositionOfUnit,
             PositionValue::CenterOfFlag, PositionValue::RandomPointInFlag,
             PositionValue::PointWithOffset, PositionValue::PointWithOffsetVar,
             PositionValue::PointWithPolarOffset, PositionValue::PointWithPolarOffsetVar,
             PositionValue::PointWithPolarOfUnit, PositionValue::PointWithPolarOfUnitVar,
             PositionValue::RandomMoveableInRange>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
