#pragma once

// The messages between the scene editor and a zone embedded in it as a
// plug-in. Each is a plain record of public fields that travels as the
// Base64 text of its XML form (EditorMessageDecoder). Rsp* go from the zone
// to the editor, Msg* from the editor to the zone.

#include <array>
#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/item_template.h"
#include "zone/data/unit_info.h"
#include "zone/data/zone_info.h"
#include "zone/editor/area_data.h"
#include "zone/editor/decoration_data.h"
#include "zone/editor/item_data.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/editor/unit_data.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::List;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::Str;

// ---- From the zone to the editor ----

class RspEditorState : public Object {
  CL_REFLECT(RspEditorState)
  static constexpr int32_t STATE_SUCCEED = 1;
  int32_t State = STATE_SUCCEED;
};

class RspTerrainBrushChanged : public Object {
  CL_REFLECT(RspTerrainBrushChanged)
  int32_t Size = 1;
};

class RspOnObjectSelected : public Object {
  CL_REFLECT(RspOnObjectSelected)
  Str Name;
  bool Selected = false;
};

class RspObjectPositionChanged : public Object {
  CL_REFLECT(RspObjectPositionChanged)
  Str Name;
  float x = 0;
  float y = 0;
};

class RspObjectSizeChanged : public Object {
  CL_REFLECT(RspObjectSizeChanged)
  Str Name;
  float x = 0;
  float y = 0;
};

class RspObjectDirectionChanged : public Object {
  CL_REFLECT(RspObjectDirectionChanged)
  Str Name;
  float dir = 0;
};

class RspPointLinkChanged : public Object {
  CL_REFLECT(RspPointLinkChanged)
  Str SrcPointName;
  Str DstPointName;
};

class RspZoneFlagChanged : public Object {
  CL_REFLECT(RspZoneFlagChanged)
  RspZoneFlagChanged() = default;
  RspZoneFlagChanged(int32_t x, int32_t y, int32_t flag) : SceneX(x), SceneY(y), Flag(flag) {}
  int32_t SceneX = 0;
  int32_t SceneY = 0;
  int32_t Flag = 0;
  // Equal iff all three fields are; the hash stays the object's own.
  bool Equals(const Object& other) const override;
};

class RspZoneFlagBathChanged : public Object {
  CL_REFLECT(RspZoneFlagBathChanged)
  Ref<List<Ref<RspZoneFlagChanged>>> Flags = CommonLang::New<List<Ref<RspZoneFlagChanged>>>();
};

class RspCameraChanged : public Object {
  CL_REFLECT(RspCameraChanged)
  float X = 0;
  float Y = 0;
  float W = 0;
  float H = 0;
};

// ---- From the editor to the zone ----

class MsgSetScene : public Object {
  CL_REFLECT(MsgSetScene)
  Str ProjectName;
  Str FileName;
  Str ResourceDir;
  Str ResourceProperty;
  Ref<ZoneInfo> Data;
};

class MsgPutUnit : public Object {
  CL_REFLECT(MsgPutUnit)
  Ref<ZoneEditor::UnitData> Data;
  // The placed unit's template (the field shares its class's name).
  Ref<UnitInfo> UnitData;
};

class MsgPutItem : public Object {
  CL_REFLECT(MsgPutItem)
  Ref<ItemData> Data;
  Ref<ItemTemplate> Item;
};

class MsgPutPoint : public Object {
  CL_REFLECT(MsgPutPoint)
  Ref<PointData> Data;
};

class MsgPutRegion : public Object {
  CL_REFLECT(MsgPutRegion)
  Ref<RegionData> Data;
};

class MsgPutDecoration : public Object {
  CL_REFLECT(MsgPutDecoration)
  Ref<DecorationData> Data;
};

class MsgPutArea : public Object {
  CL_REFLECT(MsgPutArea)
  Ref<AreaData> Data;
};

class MsgRemoveObject : public Object {
  CL_REFLECT(MsgRemoveObject)
  Str Name;
};

class MsgRenameObject : public Object {
  CL_REFLECT(MsgRenameObject)
  Str SrcName;
  Str DstName;
};

class MsgSelectObject : public Object {
  CL_REFLECT(MsgSelectObject)
  Str Name;
  bool IsLocateCamera = false;
};

class MsgShowTerrain : public Object {
  CL_REFLECT(MsgShowTerrain)
  bool Show = false;
};

class MsgLocateCamera : public Object {
  CL_REFLECT(MsgLocateCamera)
  float X = 0;
  float Y = 0;
};

class MsgSetTerrainBrush : public Object {
  CL_REFLECT(MsgSetTerrainBrush)
  enum class BrushType : int32_t { Round = 0, Rectangle = 1 };
  CL_NESTED_ENUM_DECLARE(BrushType);

  int32_t ARGB = 0x7F00FF00;
  int32_t Size = 1;
  BrushType Brush = BrushType::Round;

  // [a, r, g, b], each byte of `argb` divided by 255.
  static std::array<float, 4> ToARGB_F(int32_t argb);
  // From [a, r, g, b]: each times 255, truncated, packed as
  // a·2^24 + r·2^16 + g·2^8 + b without clamping (wrapping as 32 bits).
  static int32_t FromARGB_F(const std::array<float, 4>& argb);
  // [r, g, b, a], each byte divided by 255.
  static std::array<float, 4> ToRGBA_F(int32_t argb);
  // From [r, g, b, a], packed as FromARGB_F packs [a, r, g, b].
  static int32_t FromRGBA_F(const std::array<float, 4>& rgba);
};

class MsgSetEditorMode : public Object {
  CL_REFLECT(MsgSetEditorMode)
  static constexpr int32_t MODE_OBJECT = 0;
  static constexpr int32_t MODE_TERRAIN = 1;
  int32_t Mode = MODE_OBJECT;
};

}  // namespace CommonAI::Zone::ZoneEditor
