#pragma once

// ItemTemplate: an item: how it lies on the ground and is picked up, what
// happens when it is obtained or used (effects, a spell, a summon, buffs),
// the buffs it gives while carried, and how it stacks in an inventory. The
// catalogue keeps item templates by id; they are shared and read-only once
// loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/properties.h"
#include "zone/data/template_data.h"

namespace CommonAI::Zone {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class LaunchBuff;
class LaunchEffect;
class LaunchSpell;
class SummonUnit;

class ItemTemplate : public CommonLang::Object,
                     public ITemplateData,
                     public CommonLang::ICloneable,
                     public CommonLang::IExternalizable {
  CL_REFLECT(ItemTemplate)
  // Both take Properties from the installed factory.
  ItemTemplate();
  explicit ItemTemplate(int32_t id);

  int32_t ID = 0;
  Str Name;
  Str IconName;
  int32_t UseCoolDownTimeMS = 0;
  // Picked up by an explicit pick action (then not by walking over it).
  bool Pickable = false;
  int32_t PickTimeMS = 2000;
  bool RemoveOnFinishPick = true;
  // Time after the drop before it can be obtained.
  int32_t GotCoolDownTimeMS = 500;
  // Every force may take it.
  bool DropForAll = false;
  bool PlayerOnly = true;
  // Used at once when obtained.
  bool GotOnUse = true;
  int32_t DropMoneyMin = 0;
  int32_t DropMoneyMax = 0;
  Ref<LaunchEffect> GotEffect;
  Ref<LaunchEffect> GotEffectSelf;
  Ref<LaunchEffect> DropEffect;
  Str FileName;
  // Pick-up radius.
  float BodySize = 1;
  bool ClientVisible = true;
  // Time it lies on the ground.
  int32_t LifeTimeMS = 10000;
  Ref<LaunchEffect> UseEffect;
  Ref<LaunchSpell> UseSpell;
  Ref<SummonUnit> UseSummon;
  Ref<List<Ref<LaunchBuff>>> UseBuffs;
  Ref<List<Ref<LaunchBuff>>> EquipBuffs;
  int32_t MaxStackCount = 100;
  // 0 means no limit.
  int32_t HoldingLimit = 0;
  bool IsInventoryUseable = true;
  bool IsDuplicateInventory = true;
  // Kept by the server (a persistent item).
  bool SyncToServer = false;
  int32_t UseInProgressTimeMS = 0;
  // Shop flags of the XML form; no engine code reads them.
  bool BuyCostMoney = false;
  bool SellGotMoney = false;
  Ref<IItemProperties> Properties;

  int32_t TemplateID() const override { return ID; }
  Str EditorPath() const override { return mEditorPath; }
  void EditorPath(const Str& value) override { mEditorPath = value; }

  // A new ItemTemplate with every field but the two shop flags; effects,
  // spell, summon, buff lists and Properties cloned.
  Ref<CommonLang::Object> Clone() const override;

  Str ToString() const override;
  // Starts with EditorPath; the shop flags are not written.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

 private:
  Str mEditorPath;
};

}  // namespace CommonAI::Zone
