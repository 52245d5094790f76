/*
 * Registers the decoration record and its shape enum, sets the default blocking colour, and
 * converts the record to and from the binary stream. The base object's fields come first and the
 * ability list last. WriteExternal and ReadExternal form a pair with no field names between them,
 * so a change to one needs the same change in the other.
 */
#include "zone/editor/decoration_data.h"

#include <algorithm>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/record_io_internal.h"
#include "zone/editor/editor_attributes.h"

namespace CommonAI::Zone::ZoneEditor {

CL_ENUM(DecorationData::Shape, "CommonAI.Zone.ZoneEditor.DecorationData+Shape", RECTANGLE, ROUND,
        STRIP) {}

CL_TYPE(DecorationData, "CommonAI.Zone.ZoneEditor.DecorationData", SceneObjectData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4303);
  // This list has Direction before AnimName while the stream has them the other way round, so it
  // can't serve as a guide to the binary layout.
  CL_FIELDS(t, RegionType, W, H, Height, StripDirection, Blockable, BlockValue, GridSizeW,
            GridSizeH, ResourceID, ResourceID_Enabled, ResourceID_Disabled, Direction, AnimName,
            Scale, SoundAmbient, Abilities);
  t.Member("BlockValue").Attr<ColorValueAttribute>();
  t.Member("ResourceID").Attr<ResourceIDAttribute>();
  t.Member("ResourceID_Enabled").Attr<ResourceIDAttribute>();
  t.Member("ResourceID_Disabled").Attr<ResourceIDAttribute>();
  t.Member("SoundAmbient").Attr<ResourceIDAttribute>();
  // Computed from RegionType, so it has no place in the stream.
  t.Property("ShapDirectionality", &DecorationData::ShapDirectionality);
}

DecorationData::DecorationData() : BlockValue(ColorValueAttribute::COLOR_GREEN) {}

// A round shape ignores H: W 10 and H 30 give 5 for ROUND but 15 for RECTANGLE or STRIP.
float DecorationData::Radius() const {
  return RegionType == Shape::ROUND ? W / 2 : std::max(W, H) / 2;
}

void DecorationData::WriteExternal(IOutputStream& output) {
  SceneObjectData::WriteExternal(output);
  // The enum's number goes into the stream, so renumbering Shape would change the meaning of data
  // already written.
  output.PutS32(static_cast<int32_t>(RegionType));
  output.PutF32(W);
  output.PutF32(H);
  output.PutF32(Height);
  output.PutF32(StripDirection);
  output.PutBool(Blockable);
  output.PutS32(BlockValue);
  output.PutF32(GridSizeW);
  output.PutF32(GridSizeH);
  output.PutUTF(ResourceID);
  output.PutUTF(ResourceID_Enabled);
  output.PutUTF(ResourceID_Disabled);
  output.PutUTF(AnimName);
  output.PutF32(Direction);
  output.PutF32(Scale);
  output.PutUTF(SoundAmbient);
  Zone::detail::PutRecordList(output, Abilities);
}

void DecorationData::ReadExternal(IInputStream& input) {
  SceneObjectData::ReadExternal(input);
  RegionType = static_cast<Shape>(input.GetS32());
  W = input.GetF32();
  H = input.GetF32();
  Height = input.GetF32();
  StripDirection = input.GetF32();
  Blockable = input.GetBool();
  BlockValue = input.GetS32();
  GridSizeW = input.GetF32();
  GridSizeH = input.GetF32();
  ResourceID = input.GetUTF();
  ResourceID_Enabled = input.GetUTF();
  ResourceID_Disabled = input.GetUTF();
  // A text is due here, not the float of Direction; swapping the two reads would misread both and
  // everything after them.
  AnimName = input.GetUTF();
  Direction = input.GetF32();
  Scale = input.GetF32();
  SoundAmbient = input.GetUTF();
  Abilities = Zone::detail::GetAnyRecordList<DecorationAbilityData>(input);
}

}  // namespace CommonAI::Zone::ZoneEditor
