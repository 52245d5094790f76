/*
 * Registers the item record for reflection, builds it, copies it deeply and moves it to and from
 * the binary form. Construction fills the two buff lists and takes Properties from the installed
 * factory, so that factory has to be in place before an item is made, cloned or read. Clone starts
 * from such a fresh item and replaces its starting objects with copies of the source's.
 * WriteExternal and ReadExternal form a positional pair: both walk the same fields in the same
 * order.
 */
#include "zone/data/item_template.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/ext/c_utils.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone {

using CommonLang::CUtils;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

namespace {

// An effect is optional on an item, so none stays none. The copy is a separate record but keeps
// the source's serial number.
Ref<LaunchEffect> CloneEffect(const Ref<LaunchEffect>& e) {
  return e != nullptr ? e->CloneLaunchEffect() : nullptr;
}

// Copies the list and the records in it, so adding to or editing a clone's buffs leaves the shared
// template alone.
Ref<List<Ref<LaunchBuff>>> CloneBuffs(const Ref<List<Ref<LaunchBuff>>>& list) {
  return detail::CloneEach(list, [](const LaunchBuff& b) { return b.CloneLaunchBuff(); });
}

}  // namespace

CL_TYPE(ItemTemplate, "CommonAI.Zone.ItemTemplate", ITemplateData, CommonLang::ICloneable,
        CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4007);
  // The shop flags are listed here, so reflection sees them although Clone and the binary form
  // leave them out. A field added to the class needs an entry here as well as in Clone,
  // WriteExternal and ReadExternal.
  CL_FIELDS(t, ID, Name, IconName, UseCoolDownTimeMS, Pickable, PickTimeMS, RemoveOnFinishPick,
            GotCoolDownTimeMS, DropForAll, PlayerOnly, GotOnUse, DropMoneyMin, DropMoneyMax,
            GotEffect, GotEffectSelf, DropEffect, FileName, BodySize, ClientVisible, LifeTimeMS,
            UseEffect, UseSpell, UseSummon, UseBuffs, EquipBuffs, MaxStackCount, HoldingLimit,
            IsInventoryUseable, IsDuplicateInventory, SyncToServer, UseInProgressTimeMS,
            BuyCostMoney, SellGotMoney, Properties);
  // Members are named by string here, which the compiler does not check: renaming the field means
  // changing the string too.
  t.Member("Name").Attr<ZoneEditor::LocalizationTextAttribute>();
  t.Member("FileName").Attr<ZoneEditor::ResourceIDAttribute>();
  // The path lives in a private member behind a virtual getter and setter, so it is registered as
  // a property and not in the field list. The casts pick one overload each, as both are called
  // EditorPath.
  t.Property("EditorPath", static_cast<Str (ItemTemplate::*)() const>(&ItemTemplate::EditorPath),
             static_cast<void (ItemTemplate::*)(const Str&)>(&ItemTemplate::EditorPath))
      .Attr<CommonLang::XmlSerializableAttribute>(CommonLang::XmlSerializableProperty::Mark);
}

// Both lists start empty, not none, so a new item can be given buffs straight away. The effects,
// the spell and the summon start as none.
ItemTemplate::ItemTemplate()
    : UseBuffs(New<List<Ref<LaunchBuff>>>()),
      EquipBuffs(New<List<Ref<LaunchBuff>>>()),
      Properties(TemplateManager::Factory().CreateItemProperties()) {}

// Delegates first, so the lists and Properties exist, then replaces the default ID of 0.
ItemTemplate::ItemTemplate(int32_t id) : ItemTemplate() {
  ID = id;
}

// The copy keeps the same ID, so it still answers TemplateID() as its source does and is not a
// distinct entry by id. Plain values are assigned, while referenced records are cloned so that the
// two items share none of them.
Ref<CommonLang::Object> ItemTemplate::Clone() const {
  auto ret = New<ItemTemplate>();
  ret->ID = ID;
  ret->Name = Name;
  ret->IconName = IconName;
  ret->UseCoolDownTimeMS = UseCoolDownTimeMS;
  ret->Pickable = Pickable;
  ret->PickTimeMS = PickTimeMS;
  ret->RemoveOnFinishPick = RemoveOnFinishPick;
  ret->GotCoolDownTimeMS = GotCoolDownTimeMS;
  ret->DropForAll = DropForAll;
  ret->PlayerOnly = PlayerOnly;
  ret->GotOnUse = GotOnUse;
  ret->DropMoneyMin = DropMoneyMin;
  ret->DropMoneyMax = DropMoneyMax;
  ret->GotEffect = CloneEffect(GotEffect);
  ret->GotEffectSelf = CloneEffect(GotEffectSelf);
  ret->DropEffect = CloneEffect(DropEffect);
  ret->FileName = FileName;
  ret->BodySize = BodySize;
  ret->ClientVisible = ClientVisible;
  ret->LifeTimeMS = LifeTimeMS;
  ret->UseEffect = CloneEffect(UseEffect);
  ret->UseSpell = UseSpell != nullptr ? UseSpell->CloneLaunchSpell() : nullptr;
  ret->UseSummon = UseSummon != nullptr ? UseSummon->CloneSummonUnit() : nullptr;
  // Replaces the empty list that the constructor made.
  ret->UseBuffs = CloneBuffs(UseBuffs);
  ret->EquipBuffs = CloneBuffs(EquipBuffs);
  ret->MaxStackCount = MaxStackCount;
  ret->HoldingLimit = HoldingLimit;
  ret->IsInventoryUseable = IsInventoryUseable;
  ret->IsDuplicateInventory = IsDuplicateInventory;
  ret->SyncToServer = SyncToServer;
  ret->UseInProgressTimeMS = UseInProgressTimeMS;
  // BuyCostMoney and SellGotMoney stay false, kept for result parity.
  ret->Properties = CUtils::TryClone(Properties);
  ret->mEditorPath = mEditorPath;
  return ret;
}

// Name and ID with no space between them: a Name of "Potion" with ID 7 gives "Potion(7)".
Str ItemTemplate::ToString() const {
  return Str(Name.str() + "(" + std::to_string(ID) + ")");
}

// This method adds no field names or tags of its own, so position alone tells the fields apart.
// Moving, adding or dropping a line changes the format and needs the same change in ReadExternal.
void ItemTemplate::WriteExternal(IOutputStream& output) {
  output.PutUTF(mEditorPath);
  output.PutS32(ID);
  output.PutUTF(Name);
  output.PutUTF(IconName);
  output.PutBool(Pickable);
  output.PutS32(PickTimeMS);
  output.PutBool(RemoveOnFinishPick);
  output.PutS32(GotCoolDownTimeMS);
  output.PutBool(DropForAll);
  output.PutBool(PlayerOnly);
  output.PutBool(GotOnUse);
  output.PutS32(DropMoneyMin);
  output.PutS32(DropMoneyMax);
  output.PutExt(GotEffect);
  output.PutExt(GotEffectSelf);
  output.PutExt(DropEffect);
  output.PutUTF(FileName);
  output.PutF32(BodySize);
  output.PutBool(ClientVisible);
  output.PutS32(LifeTimeMS);
  output.PutExt(UseEffect);
  output.PutExt(UseSpell);
  output.PutExt(UseSummon);
  detail::PutRecordList(output, UseBuffs);
  detail::PutRecordList(output, EquipBuffs);
  output.PutS32(MaxStackCount);
  output.PutS32(HoldingLimit);
  output.PutBool(IsInventoryUseable);
  // Written here, after IsInventoryUseable, and not in declaration order.
  output.PutS32(UseCoolDownTimeMS);
  output.PutBool(IsDuplicateInventory);
  output.PutBool(SyncToServer);
  output.PutS32(UseInProgressTimeMS);
  output.PutExt(Properties);
}

// Overwrites the fields in the order WriteExternal put them. The shop flags are not in the stream
// and keep whatever value the record had.
void ItemTemplate::ReadExternal(IInputStream& input) {
  mEditorPath = input.GetUTF();
  ID = input.GetS32();
  Name = input.GetUTF();
  IconName = input.GetUTF();
  Pickable = input.GetBool();
  PickTimeMS = input.GetS32();
  RemoveOnFinishPick = input.GetBool();
  GotCoolDownTimeMS = input.GetS32();
  DropForAll = input.GetBool();
  PlayerOnly = input.GetBool();
  GotOnUse = input.GetBool();
  DropMoneyMin = input.GetS32();
  DropMoneyMax = input.GetS32();
  GotEffect = input.GetExt<LaunchEffect>();
  GotEffectSelf = input.GetExt<LaunchEffect>();
  DropEffect = input.GetExt<LaunchEffect>();
  FileName = input.GetUTF();
  BodySize = input.GetF32();
  ClientVisible = input.GetBool();
  LifeTimeMS = input.GetS32();
  UseEffect = input.GetExt<LaunchEffect>();
  UseSpell = input.GetExt<LaunchSpell>();
  UseSummon = input.GetExt<SummonUnit>();
  UseBuffs = detail::GetRecordList<LaunchBuff>(input);
  EquipBuffs = detail::GetRecordList<LaunchBuff>(input);
  MaxStackCount = input.GetS32();
  HoldingLimit = input.GetS32();
  IsInventoryUseable = input.GetBool();
  // Read between IsInventoryUseable and IsDuplicateInventory to match the writer. Taking it in
  // declaration order, right after IconName, would shift the fields that follow.
  UseCoolDownTimeMS = input.GetS32();
  IsDuplicateInventory = input.GetBool();
  SyncToServer = input.GetBool();
  UseInProgressTimeMS = input.GetS32();
  // Hands over the current Properties, which the constructor took from the factory, because the
  // declared type is only an interface; the effects, spell and summon above name a concrete class
  // instead.
  Properties = input.GetExt(Properties);
}

}  // namespace CommonAI::Zone
