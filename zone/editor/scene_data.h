#pragma once

// SceneData: one scene (a level, a battle map) as the editor stores it: its
// header (id, resources, limits, scales), its terrain, the objects placed
// in it, its abilities, scripted events and environment variables, and the
// game's property block.
//
// The binary form carries only the header and the property block; the
// rest travels in the XML form.
//
// Threading: the catalogue's scenes are shared and read-only once loaded.
// ZoneData and GetSerialDatas build their caches once, under a lock, and
// may be asked from several threads.

#include <cstdint>
#include <mutex>

#include "base/binding/type_builder.h"
#include "base/containers/hash_map.h"
#include "base/io/externalizable.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/isn_data.h"
#include "zone/data/properties.h"
#include "zone/data/template_data.h"
#include "zone/data/zone_var.h"
#include "zone/editor/ability_data.h"
#include "zone/editor/area_data.h"
#include "zone/editor/decoration_data.h"
#include "zone/editor/item_data.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/editor/terrain_data.h"
#include "zone/editor/unit_data.h"
#include "zone/editor/zone_event.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::Array;
using CommonLang::HashMap;

class SceneData : public CommonLang::Object,
                  public CommonLang::IExternalizable,
                  public ITemplateData {
  CL_REFLECT(SceneData)
  // A default terrain, empty lists, and the installed factory's property
  // block.
  SceneData();

  int32_t ID = 0;
  Str FileName;
  Str BGM;
  int32_t TotalTimeLimitSEC = 0;  // 0: no time limit
  Str ResourceProperty;
  Str Name;
  Str Desc;
  Ref<Array<Str>> Attributes;
  Ref<TerrainData> Terrain = CommonLang::New<TerrainData>();
  int32_t MaxPlayer = 10;
  int32_t MaxUnit = 10000;
  bool RemoveUnitOnDisconnect = false;
  float ClientSyncRange = 20.0f;
  // Scale of logic distances and speeds, and of view positions.
  float LogicCoordinateDimensionSize = 1.0f;
  float ViewCoordinateDimensionSize = 1.0f;
  int32_t DefaultUnitLevel = 0;
  Ref<List<Ref<PointData>>> Points = CommonLang::New<List<Ref<PointData>>>();
  Ref<List<Ref<RegionData>>> Regions = CommonLang::New<List<Ref<RegionData>>>();
  Ref<List<Ref<DecorationData>>> Decorations = CommonLang::New<List<Ref<DecorationData>>>();
  Ref<List<Ref<UnitData>>> Units = CommonLang::New<List<Ref<UnitData>>>();
  Ref<List<Ref<ItemData>>> Items = CommonLang::New<List<Ref<ItemData>>>();
  Ref<List<Ref<AreaData>>> Areas = CommonLang::New<List<Ref<AreaData>>>();
  Ref<List<Ref<SceneAbilityData>>> Abilities = CommonLang::New<List<Ref<SceneAbilityData>>>();
  Str Script;
  Ref<List<Ref<ZoneEvent>>> Events = CommonLang::New<List<Ref<ZoneEvent>>>();
  Ref<List<Ref<ZoneVar>>> EnvironmentVars = CommonLang::New<List<Ref<ZoneVar>>>();
  Ref<ISceneProperties> Properties;

  // ---- ITemplateData ----
  int32_t TemplateID() const override { return ID; }
  int32_t GetID() const { return ID; }
  Str EditorPath() const override { return mEditorPath; }
  void EditorPath(const Str& value) override { mEditorPath = value; }

  // The terrain's zone info (shared; zones copy it before changing it).
  Ref<ZoneInfo> ZoneData() { return Terrain->ZoneData(); }
  void SetTerrain(const Ref<ZoneInfo>& zoneinfo) { Terrain->SetTerrain(zoneinfo); }

  // Force → the region where its players start: for every region in order
  // and every player start it carries, a later region of the same force
  // replaces an earlier one.
  Ref<HashMap<int32_t, Ref<RegionData>>> GetStartRegions() const;
  // Each region once for every player start it carries, in the same order.
  Ref<List<Ref<RegionData>>> GetStartRegionsList() const;

  // The first scene ability that is a T, or null.
  template <class T>
  Ref<T> GetAbilityOf() const {
    if (Abilities == nullptr) return nullptr;
    for (const auto& a : *Abilities)
      if (auto hit = std::dynamic_pointer_cast<T>(a)) return hit;
    return nullptr;
  }

  // Every serial-numbered record reached from the scene's fields, gathered
  // on the first call and kept; later calls return the same list.
  Ref<List<Ref<ISNData>>> GetSerialDatas();

  // Name + "(" + ID + ")".
  Str ToString() const override;

  // The header: s32 ID, UTF BGM, s32 TotalTimeLimitSEC, UTF Name, s32
  // MaxPlayer, s32 MaxUnit, f32 LogicCoordinateDimensionSize, f32
  // ViewCoordinateDimensionSize, f32 ClientSyncRange, then Properties as a
  // tagged record.
  void WriteExternal(IOutputStream& output) override;
  // Reads the header; Properties is read into the block the scene holds
  // (the id 0 leaves it none; an id of another class fails).
  void ReadExternal(IInputStream& input) override;
  // The same as ReadExternal.
  void ReadExternalByClient(IInputStream& input);

 private:
  Str mEditorPath;
  std::mutex mSerialLock;
  Ref<List<Ref<ISNData>>> serial_datas;
};

}  // namespace CommonAI::Zone::ZoneEditor
