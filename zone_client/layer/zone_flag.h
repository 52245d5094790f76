#pragma once

// ZoneFlag and the editor flag kinds: the client's mirrors of objects placed
// in a scene by the editor (spawn points, regions, way points, decorations,
// areas). A flag sits in its layer like any layer object. A blockable
// decoration writes its shape into the layer's terrain; an area binds
// itself to the terrain cells it covers, so the layer's GetArea finds it.
//
// OnInit needs the layer's terrain (InitTerrain); nothing here runs it.
// Threading: the thread that steps the layer.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/vector_shapes.h"
#include "zone/editor/area_data.h"
#include "zone/editor/decoration_data.h"
#include "zone/editor/item_data.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/editor/scene_object_data.h"
#include "zone/editor/unit_data.h"
#include "zone_client/layer/zone_layer_object.h"

namespace CommonAIClient {

class ZoneFlag : public ZoneLayerObject {
 public:
  // Name, Enable, Tag and the position come from `data`.
  ZoneFlag(const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneObjectData>& data, ZoneLayer& layer);
  ~ZoneFlag() override = default;

  const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneObjectData>& EditorData() const noexcept { return data; }
  const CommonLang::Str& Name() const noexcept { return mName; }
  void Name(const CommonLang::Str& value) { mName = value; }
  bool Enable() const noexcept { return mEnable; }
  void Enable(bool value) noexcept { mEnable = value; }
  const CommonLang::Str& Tag() const noexcept { return mTag; }
  void Tag(const CommonLang::Str& value) { mTag = value; }

  // Called once the flag's layer has its terrain.
  virtual void OnInit() {}

 private:
  CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneObjectData> data;
  CommonLang::Str mName;
  bool mEnable;
  CommonLang::Str mTag;
};

// A flag kind that keeps its typed record.
template <class D>
class ZoneTypedFlag : public ZoneFlag {
 public:
  ZoneTypedFlag(const CommonLang::Ref<D>& data, ZoneLayer& layer) : ZoneFlag(data, layer), mData(data) {}
  const CommonLang::Ref<D>& Data() const noexcept { return mData; }

 private:
  CommonLang::Ref<D> mData;
};

class ZoneEditorUnit : public ZoneTypedFlag<CommonAI::Zone::ZoneEditor::UnitData> {
 public:
  using ZoneTypedFlag::ZoneTypedFlag;
};

class ZoneEditorItem : public ZoneTypedFlag<CommonAI::Zone::ZoneEditor::ItemData> {
 public:
  using ZoneTypedFlag::ZoneTypedFlag;
};

class ZoneEditorRegion : public ZoneTypedFlag<CommonAI::Zone::ZoneEditor::RegionData> {
 public:
  using ZoneTypedFlag::ZoneTypedFlag;
};

class ZoneEditorPoint : public ZoneTypedFlag<CommonAI::Zone::ZoneEditor::PointData> {
 public:
  using ZoneTypedFlag::ZoneTypedFlag;
};

class ZoneEditorDecoration : public ZoneTypedFlag<CommonAI::Zone::ZoneEditor::DecorationData> {
 public:
  using Shape = CommonAI::Zone::ZoneEditor::DecorationData::Shape;
  // Applied to each terrain cell of the shape.
  using CellAction = std::function<void(int32_t bx, int32_t by)>;

  ZoneEditorDecoration(const CommonLang::Ref<CommonAI::Zone::ZoneEditor::DecorationData>& data, ZoneLayer& layer);

  float W() const noexcept { return mW; }
  float H() const noexcept { return mH; }
  const CommonLang::Vector::Rectangle& BoundingBox() const noexcept { return mBoundingBox; }

  // Writes the block for the current Enable state.
  void OnInit() override { DecorationChanged(); }
  // Enabled: the shape's cells take the block value; disabled: they get
  // back the scene's unaltered values. Only for a blockable decoration.
  void DecorationChanged();
  // Applies `action` to each cell of the shape, then lets the path finder
  // take the changes in; nothing on a shared terrain.
  void FillTerrain(const CellAction& action);
  // True iff the enabled, blocking shape covers the cell of (x, y).
  bool TouchBlock(float x, float y) const;

 private:
  // The cells of the shape; stops when `cell` answers true.
  bool forEachCell(const std::function<bool(int32_t bx, int32_t by)>& cell) const;

  float mW;
  float mH;
  CommonLang::Vector::Rectangle mBoundingBox;
  // The strip's ends.
  float mX0 = 0, mY0 = 0, mX1 = 0, mY1 = 0;
};

class ZoneEditorArea : public ZoneTypedFlag<CommonAI::Zone::ZoneEditor::AreaData> {
 public:
  ZoneEditorArea(const CommonLang::Ref<CommonAI::Zone::ZoneEditor::AreaData>& data, ZoneLayer& layer);

  float W() const noexcept { return mW; }
  float H() const noexcept { return mH; }
  int32_t CurrentMapNodeValue() const noexcept { return mCurrentMapNodeValue; }

  // Binds this area to the connected cells of its value under it.
  void OnInit() override;

 private:
  float mW;
  float mH;
  int32_t mCurrentMapNodeValue = 0;
};

}  // namespace CommonAIClient
