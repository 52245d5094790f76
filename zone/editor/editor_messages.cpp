/*
 * Registers each message class with the reflection layer under its full type name, together with
 * the fields it exposes, and implements the few message methods that hold logic. The header only
 * declares the records; the registrations here supply the names and field lists the binding works
 * from. The colour helpers at the end turn a packed 32-bit colour into four floats and back, with
 * ByteOf and Pack serving both component orders.
 */
#include "zone/editor/editor_messages.h"

#include "base/lang/numeric.h"

namespace CommonAI::Zone::ZoneEditor {

CL_TYPE(RspEditorState, "CommonAI.Zone.ZoneEditor.RspEditorState") {
  CL_FIELDS(t, State);
  // Registered as a constant beside the field list because it belongs to the class and is no part
  // of a record's own data.
  t.Const("STATE_SUCCEED", RspEditorState::STATE_SUCCEED);
}
CL_TYPE(RspTerrainBrushChanged, "CommonAI.Zone.ZoneEditor.RspTerrainBrushChanged") {
  CL_FIELDS(t, Size);
}
CL_TYPE(RspOnObjectSelected, "CommonAI.Zone.ZoneEditor.RspOnObjectSelected") {
  CL_FIELDS(t, Name, Selected);
}
CL_TYPE(RspObjectPositionChanged, "CommonAI.Zone.ZoneEditor.RspObjectPositionChanged") {
  CL_FIELDS(t, Name, x, y);
}
CL_TYPE(RspObjectSizeChanged, "CommonAI.Zone.ZoneEditor.RspObjectSizeChanged") {
  CL_FIELDS(t, Name, x, y);
}
CL_TYPE(RspObjectDirectionChanged, "CommonAI.Zone.ZoneEditor.RspObjectDirectionChanged") {
  CL_FIELDS(t, Name, dir);
}
CL_TYPE(RspPointLinkChanged, "CommonAI.Zone.ZoneEditor.RspPointLinkChanged") {
  CL_FIELDS(t, SrcPointName, DstPointName);
}
CL_TYPE(RspZoneFlagChanged, "CommonAI.Zone.ZoneEditor.RspZoneFlagChanged") {
  CL_FIELDS(t, SceneX, SceneY, Flag);
  t.Constructor<int32_t, int32_t, int32_t>();
}
CL_TYPE(RspZoneFlagBathChanged, "CommonAI.Zone.ZoneEditor.RspZoneFlagBathChanged") {
  CL_FIELDS(t, Flags);
}
CL_TYPE(RspCameraChanged, "CommonAI.Zone.ZoneEditor.RspCameraChanged") {
  CL_FIELDS(t, X, Y, W, H);
}

CL_TYPE(MsgSetScene, "CommonAI.Zone.ZoneEditor.MsgSetScene") {
  CL_FIELDS(t, ProjectName, FileName, ResourceDir, ResourceProperty, Data);
}
CL_TYPE(MsgPutUnit, "CommonAI.Zone.ZoneEditor.MsgPutUnit") {
  CL_FIELDS(t, Data, UnitData);
}
CL_TYPE(MsgPutItem, "CommonAI.Zone.ZoneEditor.MsgPutItem") {
  CL_FIELDS(t, Data, Item);
}
CL_TYPE(MsgPutPoint, "CommonAI.Zone.ZoneEditor.MsgPutPoint") {
  CL_FIELDS(t, Data);
}
CL_TYPE(MsgPutRegion, "CommonAI.Zone.ZoneEditor.MsgPutRegion") {
  CL_FIELDS(t, Data);
}
CL_TYPE(MsgPutDecoration, "CommonAI.Zone.ZoneEditor.MsgPutDecoration") {
  CL_FIELDS(t, Data);
}
CL_TYPE(MsgPutArea, "CommonAI.Zone.ZoneEditor.MsgPutArea") {
  CL_FIELDS(t, Data);
}
CL_TYPE(MsgRemoveObject, "CommonAI.Zone.ZoneEditor.MsgRemoveObject") {
  CL_FIELDS(t, Name);
}
CL_TYPE(MsgRenameObject, "CommonAI.Zone.ZoneEditor.MsgRenameObject") {
  CL_FIELDS(t, SrcName, DstName);
}
CL_TYPE(MsgSelectObject, "CommonAI.Zone.ZoneEditor.MsgSelectObject") {
  CL_FIELDS(t, Name, IsLocateCamera);
}
CL_TYPE(MsgShowTerrain, "CommonAI.Zone.ZoneEditor.MsgShowTerrain") {
  CL_FIELDS(t, Show);
}
CL_TYPE(MsgLocateCamera, "CommonAI.Zone.ZoneEditor.MsgLocateCamera") {
  CL_FIELDS(t, X, Y);
}
// The '+' sets the nested type apart from its outer class in the registered name, where '.'
// separates namespaces.
CL_ENUM(MsgSetTerrainBrush::BrushType, "CommonAI.Zone.ZoneEditor.MsgSetTerrainBrush+BrushType",
        Round, Rectangle) {}
CL_TYPE(MsgSetTerrainBrush, "CommonAI.Zone.ZoneEditor.MsgSetTerrainBrush") {
  CL_FIELDS(t, ARGB, Size, Brush);
}
CL_TYPE(MsgSetEditorMode, "CommonAI.Zone.ZoneEditor.MsgSetEditorMode") {
  CL_FIELDS(t, Mode);
  t.Const("MODE_OBJECT", MsgSetEditorMode::MODE_OBJECT);
  t.Const("MODE_TERRAIN", MsgSetEditorMode::MODE_TERRAIN);
}

// An object of another class makes the cast null and so compares unequal instead of throwing.
bool RspZoneFlagChanged::Equals(const Object& other) const {
  const auto* o = dynamic_cast<const RspZoneFlagChanged*>(&other);
  return o != nullptr && o->SceneX == SceneX && o->SceneY == SceneY && o->Flag == Flag;
}

namespace {

// Converting to unsigned first makes the shift fill with zeros; the mask then keeps one byte, so
// the result lies between 0 and 1. For 0x7F00FF00, shift 24 gives 127 / 255, about 0.498, and
// shift 8 gives 1.
float ByteOf(int32_t argb, int shift) {
  return static_cast<float>((static_cast<uint32_t>(argb) >> shift) & 0xFFu) / 255.0f;
}

int32_t Pack(float a, float r, float g, float b) {
  using CommonLang::WrapAdd;
  using CommonLang::WrapMul;
  // Each component is truncated on its own; out-of-range values are not
  // clamped, so they spill into the neighbouring bytes as the sums wrap.
  const int32_t ia = CommonLang::TruncToS32(a * 255.0f);
  const int32_t ir = CommonLang::TruncToS32(r * 255.0f);
  const int32_t ig = CommonLang::TruncToS32(g * 255.0f);
  const int32_t ib = CommonLang::TruncToS32(b * 255.0f);
  // Wrapping arithmetic is needed even for components within 0 to 1: an alpha of 1 gives 255 ·
  // 2^24 = 4278190080, which does not fit a signed 32-bit integer and wraps to -16777216, the bit
  // pattern 0xFF000000.
  return WrapAdd(WrapAdd(WrapMul(ia, 1 << 24), WrapMul(ir, 1 << 16)),
                 WrapAdd(WrapMul(ig, 1 << 8), ib));
}

}  // namespace

std::array<float, 4> MsgSetTerrainBrush::ToARGB_F(int32_t argb) {
  return {ByteOf(argb, 24), ByteOf(argb, 16), ByteOf(argb, 8), ByteOf(argb, 0)};
}

int32_t MsgSetTerrainBrush::FromARGB_F(const std::array<float, 4>& argb) {
  return Pack(argb[0], argb[1], argb[2], argb[3]);
}

std::array<float, 4> MsgSetTerrainBrush::ToRGBA_F(int32_t argb) {
  return {ByteOf(argb, 16), ByteOf(argb, 8), ByteOf(argb, 0), ByteOf(argb, 24)};
}

// Alpha comes last in this order, so index 3 is handed to Pack first.
int32_t MsgSetTerrainBrush::FromRGBA_F(const std::array<float, 4>& rgba) {
  return Pack(rgba[3], rgba[0], rgba[1], rgba[2]);
}

}  // namespace CommonAI::Zone::ZoneEditor
