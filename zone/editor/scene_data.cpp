/*
 * Registers the scene type, finds the regions where players start, gathers the scene's
 * serial-numbered records and streams its header. The two start region lookups walk the same lists
 * in the same order and differ only in how they treat repeats. The serial list is a cache guarded
 * by mSerialLock, while the other methods here take no lock.
 */
#include "zone/editor/scene_data.h"

#include <string>

#include "base/binding/desc_attributes.h"
#include "base/binding/message_type_attribute.h"
#include "base/binding/property_util.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/player_start_ability_data.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::New;

CL_TYPE(SceneData, "CommonAI.Zone.ZoneEditor.SceneData", CommonLang::IExternalizable,
        ITemplateData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4300);
  t.Attr<CommonLang::TableClassAttribute>("ID");
  // EditorPath is overloaded as getter and setter, so the casts are needed to pick one function
  // for each role.
  t.Property("EditorPath", static_cast<Str (SceneData::*)() const>(&SceneData::EditorPath),
             static_cast<void (SceneData::*)(const Str&)>(&SceneData::EditorPath))
      .Attr<CommonLang::XmlSerializableAttribute>(CommonLang::XmlSerializableProperty::Mark);
  CL_FIELDS(t, ID, FileName, BGM, TotalTimeLimitSEC, ResourceProperty, Name, Desc, Attributes,
            Terrain, MaxPlayer, MaxUnit, RemoveUnitOnDisconnect, ClientSyncRange,
            LogicCoordinateDimensionSize, ViewCoordinateDimensionSize, DefaultUnitLevel, Points,
            Regions, Decorations, Units, Items, Areas, Abilities, Script, Events, EnvironmentVars,
            Properties);
  t.Member("Name").Attr<LocalizationTextAttribute>();
  t.Member("Desc").Attr<LocalizationTextAttribute>();
  t.Member("DefaultUnitLevel").Attr<TemplateLevelAttribute>();
  t.Member("Script").Attr<SceneScriptIDAttribute>();
  t.Property("TemplateID", &SceneData::TemplateID);
}

// The factory is asked once for each scene, at construction, so the factory in place at that
// moment decides the class of the property block.
SceneData::SceneData() : Properties(TemplateManager::Factory().CreateSceneProperties()) {}

Ref<HashMap<int32_t, Ref<RegionData>>> SceneData::GetStartRegions() const {
  auto map = New<HashMap<int32_t, Ref<RegionData>>>();
  if (Regions == nullptr) return map;
  for (const auto& region : *Regions) {
    if (region == nullptr || region->Abilities == nullptr) continue;
    // A null ability fails the cast and is passed over. If regions A and B both carry a start for
    // force 1, the map ends as 1 → B.
    for (const auto& a : *region->Abilities)
      if (auto start = std::dynamic_pointer_cast<PlayerStartAbilityData>(a))
        map->Put(start->START_Force, region);
  }
  return map;
}

// With the same A and B this returns both, and a region carrying two starts appears twice. Callers
// must therefore allow for repeats.
Ref<List<Ref<RegionData>>> SceneData::GetStartRegionsList() const {
  auto list = New<List<Ref<RegionData>>>();
  if (Regions == nullptr) return list;
  for (const auto& region : *Regions) {
    if (region == nullptr || region->Abilities == nullptr) continue;
    for (const auto& a : *region->Abilities)
      if (std::dynamic_pointer_cast<PlayerStartAbilityData>(a) != nullptr) list->Add(region);
  }
  return list;
}

Ref<List<Ref<ISNData>>> SceneData::GetSerialDatas() {
  // The lock is held for the whole gathering, so a second thread waits and then gets the finished
  // list. The mutex is not recursive: nothing run during the gathering may call this method on the
  // same scene.
  std::lock_guard<std::mutex> guard(mSerialLock);
  if (serial_datas == nullptr) {
    auto found = New<List<Ref<ISNData>>>();
    CommonLang::PropertyUtil::CollectFieldTypeValues<ISNData>(
        CommonLang::Dyn(std::static_pointer_cast<CommonLang::Object>(RefOf(this))), *found);
    // The member is set only after the gathering is complete, so an exception leaves it null and
    // the next call starts again. Records added to the scene later do not enter the kept list.
    serial_datas = std::move(found);
  }
  return serial_datas;
}

Str SceneData::ToString() const {
  return Name + std::string_view("(" + std::to_string(ID) + ")");
}

void SceneData::WriteExternal(IOutputStream& output) {
  output.PutS32(ID);
  output.PutUTF(BGM);
  output.PutS32(TotalTimeLimitSEC);
  output.PutUTF(Name);
  output.PutS32(MaxPlayer);
  output.PutS32(MaxUnit);
  output.PutF32(LogicCoordinateDimensionSize);
  output.PutF32(ViewCoordinateDimensionSize);
  output.PutF32(ClientSyncRange);
  output.PutExt(Properties);
}

void SceneData::ReadExternal(IInputStream& input) {
  ID = input.GetS32();
  BGM = input.GetUTF();
  TotalTimeLimitSEC = input.GetS32();
  Name = input.GetUTF();
  MaxPlayer = input.GetS32();
  MaxUnit = input.GetS32();
  LogicCoordinateDimensionSize = input.GetF32();
  ViewCoordinateDimensionSize = input.GetF32();
  ClientSyncRange = input.GetF32();
  // The block made by the constructor is handed in as the target, so the reading side needs a
  // factory whose block class matches the one written.
  Properties = input.GetExt(Properties);
}

void SceneData::ReadExternalByClient(IInputStream& input) {
  ReadExternal(input);
}

}  // namespace CommonAI::Zone::ZoneEditor
