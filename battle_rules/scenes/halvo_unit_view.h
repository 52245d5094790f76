#pragma once

// HalvoUnitView: one slot of a formation (a fighting unit, a pet or a
// trigger unit): what the server says about the unit, its battle
// attributes, and a link to the battle unit the scene script creates for
// the slot. A record of the message codec and cloneable; the link is
// neither written nor cloned.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace HalvoCommon {

class HalvoActorProp;
class HalvoUnit;
class HalvoUnitView;

using UnitViewList = CommonLang::List<CommonLang::Ref<HalvoUnitView>>;

class HalvoUnitView : public CommonLang::Object,
                      public CommonLang::IExternalizable,
                      public CommonLang::ICloneable {
  CL_REFLECT(HalvoUnitView)
  HalvoUnitView() = default;

  int32_t TemplateID = 0;
  int32_t BigSkillID = 0;
  CommonLang::Str Name;
  CommonLang::Str IconName;
  int32_t Prof = 0;
  int32_t Type = 0;  // as the server gives it
  int32_t Quality = 0;
  bool IsBoss = false;
  int32_t Level = 0;
  int32_t Index = 0;  // slot in the formation, also the station slot
  int32_t StarLevel = 0;
  int32_t BreakLevel = 0;
  int32_t CurExp = 0;
  int32_t MaxExp = 0;
  CommonLang::Ref<HalvoActorProp> Prop;
  float DropItemScale = 1.0f;
  // 0: the station of the formation's own side; k > 0 home slot k (and the
  // home force); k < 0 visiting slot -k (and the visiting force).
  int32_t EnterFormateIndex = 0;
  // The battle unit of this slot in the running battle. Held, not only
  // linked: a fallen unit leaves the zone, but its slot still reports its
  // statistics to the result and the digest.
  CommonLang::Ref<HalvoUnit> unit;

  // Every record field; Prop cloned (none stays none); no unit link.
  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Ref<HalvoUnitView> CloneHalvoUnitView() const;
  // Clones of every view, in order; a missing list stays missing.
  static CommonLang::Ref<UnitViewList> CloneList(const CommonLang::Ref<UnitViewList>& list);

  // "Unit:  id = .. index = .. level = .. quality = .. starLv = .. skills = ..\n"
  CommonLang::Str ToUnitViewString() const;
  // Index, TemplateID, Level, Quality, StarLevel and the attributes'
  // fingerprint run together: a compact identity of the slot's content.
  CommonLang::Str ToString() const override;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  // All or nothing: a failed read leaves the view as it was.
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
