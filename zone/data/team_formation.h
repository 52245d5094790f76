#pragma once

// TeamFormation: how a group of units (a spawn wave) is arranged around its
// centre: the formation, the spacing between units (body radius not
// counted; 0 spaces by the largest body) and, for a square, the units per
// row (0: as many rows as columns).

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::Ref;
using CommonLang::Str;

class TeamFormation : public CommonLang::Object,
                      public CommonLang::IExternalizable,
                      public CommonLang::ICloneable {
  CL_REFLECT(TeamFormation)
  enum class Formation : uint8_t {
    Random = 0,
    Square = 1,
    Round = 2,    // circles radiating from the centre
    Cycle = 3,    // one ring
    Beehive = 4,  // honeycomb
  };
  CL_NESTED_ENUM_DECLARE(Formation);

  Formation TFormation = Formation::Random;
  float SpacingSize = 5.0f;
  int32_t SquareEachRowCount = 0;

  bool IsSquare() const { return TFormation == Formation::Square; }

  // "阵型:" and the formation's name.
  Str ToString() const override;

  Ref<CommonLang::Object> Clone() const override;
  Ref<TeamFormation> CloneTeamFormation() const;

  // The formation as one byte, f32 SpacingSize, s32 SquareEachRowCount.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
