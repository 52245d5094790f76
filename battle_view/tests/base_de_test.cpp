/*
 * Checks what the view wrappers derive from the zone objects behind them: the facing, the side's
 * face used near a quarter turn, the position and the rotation. Zone units and spells are made
 * through the WrapperTest fixture, with force 0 as our side and 1 as theirs, and handed to a
 * wrapper's Init before the wrapper is read. GetDirectionZeroFace is static and is asked with the
 * zone object itself.
 */
#include "battle_view/base_de.h"

#include <gtest/gtest.h>

#include "battle_view/spell_de.h"
#include "battle_view/tests/wrapper_fixture.h"
#include "battle_view/unit_de.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

namespace BattleViewTesting {
namespace {

using Motion = CommonAI::Zone::SpellTemplate::MotionType;

class BaseDETest : public WrapperTest {};

TEST_F(BaseDETest, FaceToFollowsTheDirectionBands) {
  enum Kind { kOurUnit, kTheirUnit, kSpell };
  // 1.575 lies just past a quarter turn (1.5708). There a unit takes the face of its side, 0 for
  // ours and 1 for theirs, while a spell already faces 1; further out, as at 1.6, units of both
  // sides face 1 too. The bands are the same for negative directions.
  const struct {
    Kind kind;
    float direction;
    int32_t expected;
  } rows[] = {
      {kOurUnit, 1.575f, 0},   {kTheirUnit, 1.575f, 1}, {kOurUnit, 1.6f, 1},    {kTheirUnit, 1.6f, 1},
      {kSpell, 1.6f, 1},       {kOurUnit, -1.575f, 0},  {kTheirUnit, -1.575f, 1}, {kTheirUnit, 1.57f, 0},
      {kOurUnit, -1.58f, 1},   {kSpell, 1.575f, 1},     {kSpell, 1.5705f, 0},   {kSpell, -1.5705f, 0},
      {kSpell, -1.575f, 1},    {kTheirUnit, 0.0f, 0},
  };
  uint32_t id = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << row.kind << " at " << row.direction);
    ++id;
    Ref<BaseDE> de;
    if (row.kind == kSpell) {
      auto spell = AddSpell(id, Spell(Motion::Straight), 0, 0, 0);
      spell->Direction(row.direction);
      auto s = New<SpellDE>();
      s->Init(spell);
      de = s;
    } else {
      auto unit = AddUnit(id, row.kind == kTheirUnit ? 1 : 0);
      unit->SetDirection(row.direction, false);
      auto u = New<UnitDE>();
      u->Init(unit);
      de = u;
    }
    EXPECT_EQ(de->FaceTo(), row.expected);
  }
}

TEST_F(BaseDETest, ZeroFaceFollowsSpellsBackToTheirUnit) {
  auto theirs = AddUnit(1, 1);
  auto ours = AddUnit(2, 0);
  auto shot = AddSpell(10, Spell(Motion::Straight, 77), 0, 0, 0, 1);
  // The answer takes two hops here: spell 11 to spell 10 to unit 1, whose side gives 1.
  auto split = AddSpell(11, Spell(Motion::Straight, 78), 0, 0, 0, 10);  // sent by the spell above
  auto ourShot = AddSpell(12, Spell(Motion::Straight, 79), 0, 0, 0, 2);
  auto none = AddSpell(13, Spell(Motion::Straight, 80), 0, 0, 0, 0);
  EXPECT_EQ(BaseDE::GetDirectionZeroFace(theirs.get()), 1);
  EXPECT_EQ(BaseDE::GetDirectionZeroFace(ours.get()), 0);
  EXPECT_EQ(BaseDE::GetDirectionZeroFace(shot.get()), 1);
  EXPECT_EQ(BaseDE::GetDirectionZeroFace(split.get()), 1);
  EXPECT_EQ(BaseDE::GetDirectionZeroFace(ourShot.get()), 0);
  EXPECT_EQ(BaseDE::GetDirectionZeroFace(none.get()), 0);
  EXPECT_EQ(BaseDE::GetDirectionZeroFace(nullptr), 0);
}

TEST_F(BaseDETest, PlacementComesFromTheZoneObject) {
  auto unit = AddUnit(1);
  unit->ForceSyncPos(6, 8);
  unit->SetDirection(0.5f, false);
  unit->Z(1.5f);
  auto de = New<UnitDE>();
  de->Init(unit);
  // The zone's Z of 1.5 becomes the height, and its second coordinate 8 comes out as 12 with and
  // without the squeeze.
  EXPECT_EQ(de->Position(), (BaseDE::Vector3{15, 1.5f, 12}));  // the default squeeze pins X
  de->AspectScale = 1;
  EXPECT_EQ(de->Position(), (BaseDE::Vector3{6, 1.5f, 12}));
  EXPECT_EQ(de->position, (BaseDE::Vector3{6, 1.5f, 12}));
  // Radians become degrees with a quarter turn added: 0.5 gives about 28.65 + 90 = 118.65.
  EXPECT_FLOAT_EQ(de->Rotate().y, 0.5f * 57.295776f + 90);
  EXPECT_FLOAT_EQ(de->EulerY(), de->Rotate().y);
}

}  // namespace
}  // namespace BattleViewTesting
