/*
 * Registers a placed item's type for reflection and moves it to and from the binary stream. The
 * base class's part goes first in both directions, and the methods must stay in step because only
 * values are written, without field names.
 */
#include "zone/editor/item_data.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/item_template.h"
#include "zone/data/record_io_internal.h"
#include "zone/editor/editor_attributes.h"

namespace CommonAI::Zone::ZoneEditor {

CL_TYPE(ItemData, "CommonAI.Zone.ZoneEditor.ItemData", SceneObjectData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4305);
  CL_FIELDS(t, ItemTemplateID, Force, Direction, Abilities);
  t.Member("ItemTemplateID").Attr<TemplateIDAttribute>(&ItemTemplate::StaticType());
}

void ItemData::WriteExternal(IOutputStream& output) {
  SceneObjectData::WriteExternal(output);
  output.PutS32(ItemTemplateID);
  output.PutU8(Force);
  output.PutF32(Direction);
  Zone::detail::PutRecordList(output, Abilities);
}

void ItemData::ReadExternal(IInputStream& input) {
  SceneObjectData::ReadExternal(input);
  ItemTemplateID = input.GetS32();
  Force = input.GetU8();
  Direction = input.GetF32();
  // Entries are read by their own type id, so subclasses of ItemAbilityData keep their class.
  Abilities = Zone::detail::GetAnyRecordList<ItemAbilityData>(input);
}

}  // namespace CommonAI::Zone::ZoneEditor
