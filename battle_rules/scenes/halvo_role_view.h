#pragma once

// HalvoRoleView: the player who owns a formation, as the server describes
// it. A record of the message codec and cloneable.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace HalvoCommon {

class HalvoRoleView : public CommonLang::Object,
                      public CommonLang::IExternalizable,
                      public CommonLang::ICloneable {
  CL_REFLECT(HalvoRoleView)
  HalvoRoleView() = default;

  int64_t ID = 0;  // player id
  CommonLang::Str Name;
  CommonLang::Str IconName;
  CommonLang::Str IconNameFrame;
  CommonLang::Str GuildName;
  int32_t Level = 0;
  int32_t VIPLevel = 0;
  int32_t CombatPower = 0;
  int32_t ServerID = 0;
  int32_t GroupId = 0;

  // Every field, GroupId included.
  CommonLang::Ref<HalvoRoleView> CloneHalvoRoleView() const;
  CommonLang::Ref<CommonLang::Object> Clone() const override;
  // ID, Name and CombatPower run together.
  CommonLang::Str ToString() const override;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  // All or nothing: a failed read leaves the view as it was.
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
