/*
 * Copies, prints and streams the description of a formation's owner. Clone passes through
 * CloneHalvoRoleView to the copy constructor, so a new field is copied without further work, but
 * it must be added by hand to the field list and to both stream methods.
 */
#include "battle_rules/scenes/halvo_role_view.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

CL_TYPE(HalvoRoleView, "HalvoCommon.HalvoRoleView", CommonLang::IExternalizable,
        CommonLang::ICloneable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0113);
  CL_FIELDS(t, ID, Name, IconName, IconNameFrame, GuildName, Level, VIPLevel, CombatPower, ServerID,
            GroupId);
}

Ref<HalvoRoleView> HalvoRoleView::CloneHalvoRoleView() const {
  return New<HalvoRoleView>(*this);
}

Ref<CommonLang::Object> HalvoRoleView::Clone() const {
  return CloneHalvoRoleView();
}

// No separators are added: ID 12, Name Ann and CombatPower 300 give 12Ann300.
Str HalvoRoleView::ToString() const {
  return std::to_string(ID) + std::string(Name.view()) + std::to_string(CombatPower);
}

// The stream holds no field names, so ReadExternal must take the values in exactly this order and
// width.
void HalvoRoleView::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS64(ID);
  output.PutUTF(Name);
  output.PutUTF(IconName);
  output.PutUTF(IconNameFrame);
  output.PutUTF(GuildName);
  output.PutS32(Level);
  output.PutS32(VIPLevel);
  output.PutS32(CombatPower);
  output.PutS32(ServerID);
  output.PutS32(GroupId);
}

void HalvoRoleView::ReadExternal(CommonLang::IInputStream& input) {
  // Reads into a local view and assigns it at the end, so an exception from the stream never
  // reaches this object's fields.
  HalvoRoleView read;
  read.ID = input.GetS64();
  read.Name = input.GetUTF();
  read.IconName = input.GetUTF();
  read.IconNameFrame = input.GetUTF();
  read.GuildName = input.GetUTF();
  read.Level = input.GetS32();
  read.VIPLevel = input.GetS32();
  read.CombatPower = input.GetS32();
  read.ServerID = input.GetS32();
  read.GroupId = input.GetS32();
  *this = read;
}

}  // namespace HalvoCommon
