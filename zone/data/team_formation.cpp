/*
 * Registers the formation record and its enum for reflection and gives the record its text, copy
 * and binary forms.
 */
#include "zone/data/team_formation.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/composite_format.h"

namespace CommonAI::Zone {

CL_ENUM(TeamFormation::Formation, "CommonAI.Zone.TeamFormation+Formation", Random, Square, Round,
        Cycle, Beehive) {}

CL_TYPE(TeamFormation, "CommonAI.Zone.TeamFormation", CommonLang::IExternalizable,
        CommonLang::ICloneable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x410a);
  CL_FIELDS(t, TFormation, SpacingSize, SquareEachRowCount);
  // Computed from TFormation, so it is neither copied nor written to the stream.
  t.Property("IsSquare", &TeamFormation::IsSquare);
}

Str TeamFormation::ToString() const {
  return CommonLang::Format("阵型:{0}", {TFormation});
}

Ref<CommonLang::Object> TeamFormation::Clone() const {
  return CloneTeamFormation();
}

// Copies by hand: a field added to the class but not here would keep its default in every copy.
Ref<TeamFormation> TeamFormation::CloneTeamFormation() const {
  auto copy = CommonLang::New<TeamFormation>();
  copy->TFormation = TFormation;
  copy->SpacingSize = SpacingSize;
  copy->SquareEachRowCount = SquareEachRowCount;
  return copy;
}

// No tags or version are written, so ReadExternal must take the same fields in the same order;
// Beehive, for instance, goes out as 4.
void TeamFormation::WriteExternal(IOutputStream& output) {
  output.PutU8(static_cast<uint8_t>(TFormation));
  output.PutF32(SpacingSize);
  output.PutS32(SquareEachRowCount);
}

void TeamFormation::ReadExternal(IInputStream& input) {
  // A byte that names no formation is kept as it is.
  TFormation = static_cast<Formation>(input.GetU8());
  SpacingSize = input.GetF32();
  SquareEachRowCount = input.GetS32();
}

}  // namespace CommonAI::Zone
