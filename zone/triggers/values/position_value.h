#pragma once

// PositionValue: the value family of event-script expressions that yield
// Ref<Vector::Vector2>, or null for no position. Its kinds are nested in
// it. The offset kinds come in pairs whose operands are plain reals or
// real expressions (the Var form); each pair is one shape filled from two
// rows.
//
// The offset kinds move the position object their source yields and
// return it, so a source that reads a stored position moves that stored
// position.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "base/math/vector2.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class RealValue;
class UnitValue;
class FlagValue;

// The source moved by (OffsetX, OffsetY); the offsets are read after the
// source, X first, and not at all without a source.
template <class Operand, class Row>
class OffsetPoint;
// The source moved by Radius toward Angle degrees (0 along +X, growing
// toward +Y); read in the order source, Angle, Radius.
template <class Operand, class Row>
class PolarPoint;
// A new position at the unit moved by Radius toward Angle degrees turned
// by the unit's facing; read in the order unit, Angle, Radius.
template <class Operand, class Row>
class UnitPolarPoint;

namespace position_rows {
struct PointWithOffset;
struct PointWithOffsetVar;
struct PointWithPolarOffset;
struct PointWithPolarOffsetVar;
struct PointWithPolarOfUnit;
struct PointWithPolarOfUnitVar;
}  // namespace position_rows

class PositionValue : public AbstractValue<CommonLang::Ref<CommonLang::Vector::Vector2>> {
  CL_REFLECT(PositionValue)

  class VALUE;
  class PositionOfUnit;
  class CenterOfFlag;
  class RandomPointInFlag;
  using PointWithOffset = OffsetPoint<float, position_rows::PointWithOffset>;
  using PointWithOffsetVar =
      OffsetPoint<CommonLang::Ref<RealValue>, position_rows::PointWithOffsetVar>;
  using PointWithPolarOffset = PolarPoint<float, position_rows::PointWithPolarOffset>;
  using PointWithPolarOffsetVar =
      PolarPoint<CommonLang::Ref<RealValue>, position_rows::PointWithPolarOffsetVar>;
  using PointWithPolarOfUnit = UnitPolarPoint<float, position_rows::PointWithPolarOfUnit>;
  using PointWithPolarOfUnitVar =
      UnitPolarPoint<CommonLang::Ref<RealValue>, position_rows::PointWithPolarOfUnitVar>;
  class RandomMoveableInRange;

 protected:
  PositionValue() = default;
};

class PositionValue::VALUE : public PositionValue {
  CL_REFLECT(VALUE)
  VALUE() = default;
  VALUE(float x, float y) : X(x), Y(y) {}

  float X = 0.0f;

  float Y = 0.0f;

  CommonLang::Ref<CommonLang::Vector::Vector2> GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class PositionValue::PositionOfUnit : public PositionValue {
  CL_REFLECT(PositionOfUnit)
  PositionOfUnit();

  CommonLang::Ref<UnitValue> Unit;

  CommonLang::Ref<CommonLang::Vector::Vector2> GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class PositionValue::CenterOfFlag : public PositionValue {
  CL_REFLECT(CenterOfFlag)
  CenterOfFlag();

  CommonLang::Ref<FlagValue> Flag;

  CommonLang::Ref<CommonLang::Vector::Vector2> GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// A point of the flag drawn with the zone's random source.
class PositionValue::RandomPointInFlag : public PositionValue {
  CL_REFLECT(RandomPointInFlag)
  RandomPointInFlag();

  CommonLang::Ref<FlagValue> Flag;

  CommonLang::Ref<CommonLang::Vector::Vector2> GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

template <class Operand, class Row>
class OffsetPoint : public PositionValue {
  CL_REFLECT(OffsetPoint)
  OffsetPoint();

  CommonLang::Ref<PositionValue> SrcPosition;
  Operand OffsetX;
  Operand OffsetY;

  CommonLang::Ref<CommonLang::Vector::Vector2> GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

template <class Operand, class Row>
class PolarPoint : public PositionValue {
  CL_REFLECT(PolarPoint)
  PolarPoint();

  CommonLang::Ref<PositionValue> SrcPosition;
  Operand Radius;
  Operand Angle;

  CommonLang::Ref<CommonLang::Vector::Vector2> GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

template <class Operand, class Row>
class UnitPolarPoint : public PositionValue {
  CL_REFLECT(UnitPolarPoint)
  UnitPolarPoint();

  CommonLang::Ref<UnitValue> SrcUnit;
  Operand Radius;
  Operand Angle;

  CommonLang::Ref<CommonLang::Vector::Vector2> GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The centre of a walkable terrain cell near the source, searched from a
// start cell drawn with the zone's random source (two draws); null
// without a source, a terrain or a walkable cell.
class PositionValue::RandomMoveableInRange : public PositionValue {
  CL_REFLECT(RandomMoveableInRange)
  RandomMoveableInRange();

  CommonLang::Ref<PositionValue> SrcPosition;
  CommonLang::Ref<RealValue> Radius;

  CommonLang::Ref<CommonLang::Vector::Vector2> GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterPositionKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
