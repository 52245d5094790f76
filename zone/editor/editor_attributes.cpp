/*
 * Registers the editor annotations for reflection and packs colours into single 32-bit numbers.
 * Both FromARGB overloads first bring their components into 0..255, then share one packing step.
 * The named colours are built through the integer overload.
 */
#include "zone/editor/editor_attributes.h"

#include <algorithm>
#include <cmath>

#include "base/lang/numeric.h"

namespace CommonAI::Zone::ZoneEditor {

// These registrations list no fields; what an attribute carries, such as a template type, is read
// from the C++ object.
CL_TYPE(TemplateIDAttribute, "CommonAI.Zone.ZoneEditor.TemplateIDAttribute", Attribute) {}
CL_TYPE(TemplatesIDAttribute, "CommonAI.Zone.ZoneEditor.TemplatesIDAttribute", Attribute) {}
CL_TYPE(TemplateLevelAttribute, "CommonAI.Zone.ZoneEditor.TemplateLevelAttribute", Attribute) {}
CL_TYPE(ResourceIDAttribute, "CommonAI.Zone.ZoneEditor.ResourceIDAttribute", Attribute) {}
CL_TYPE(SceneObjectIDAttribute, "CommonAI.Zone.ZoneEditor.SceneObjectIDAttribute", Attribute) {}
CL_TYPE(SceneEventIDAttribute, "CommonAI.Zone.ZoneEditor.SceneEventIDAttribute", Attribute) {}
CL_TYPE(SceneVarIDAttribute, "CommonAI.Zone.ZoneEditor.SceneVarIDAttribute", Attribute) {}
CL_TYPE(LocalVarIDAttribute, "CommonAI.Zone.ZoneEditor.LocalVarIDAttribute", Attribute) {}
CL_TYPE(SceneScriptIDAttribute, "CommonAI.Zone.ZoneEditor.SceneScriptIDAttribute", Attribute) {}
CL_TYPE(UnitEventIDAttribute, "CommonAI.Zone.ZoneEditor.UnitEventIDAttribute", Attribute) {}
CL_TYPE(ObjectMemberNameAttribute, "CommonAI.Zone.ZoneEditor.ObjectMemberNameAttribute", Attribute) {}
CL_TYPE(LocalizationTextAttribute, "CommonAI.Zone.ZoneEditor.LocalizationTextAttribute", Attribute) {}
CL_TYPE(QuestIDAttribute, "CommonAI.Zone.ZoneEditor.QuestIDAttribute", Attribute) {}
CL_TYPE(ColorValueAttribute, "CommonAI.Zone.ZoneEditor.ColorValueAttribute", Attribute) {}
CL_TYPE(UnitTriggerEventTypeAttribute, "CommonAI.Zone.ZoneEditor.UnitTriggerEventTypeAttribute", Attribute) {}
CL_TYPE(EventTriggerDescAttribute, "CommonAI.Zone.ZoneEditor.EventTriggerDescAttribute", Attribute) {}

namespace {

// Expects each component in 0..255, which both callers ensure; a larger one would spill into its
// neighbour's bits. The shifts are done unsigned so that a high alpha does not overflow a signed
// value.
int32_t Pack(int32_t a, int32_t r, int32_t g, int32_t b) {
  // The packing wraps into the sign bit for opaque colours.
  const uint32_t v = (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
                     (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
  // Opaque green is 0xFF00FF00, which comes out as -16711936, so packed colours can't be ordered
  // or tested by sign.
  return static_cast<int32_t>(v);
}

int32_t Clamp255(int32_t v) { return std::clamp(v, 0, 255); }

// Clamping before the conversion keeps huge or infinite inputs within range. The fraction is
// dropped, not rounded: 0.5 scales to 127.5 and gives 127.
int32_t Unit255(float v) {
  const float scaled = std::clamp(v * 255.0f, 0.0f, 255.0f);
  return CommonLang::TruncToS32(scaled);  // NaN gives 0
}

}  // namespace

// The argument type picks the scale: four integer 1s give 0x01010101, nearly transparent, while
// four 1.0f values give opaque white.
int32_t ColorValueAttribute::FromARGB(int32_t a, int32_t r, int32_t g, int32_t b) {
  return Pack(Clamp255(a), Clamp255(r), Clamp255(g), Clamp255(b));
}

int32_t ColorValueAttribute::FromARGB(float a, float r, float g, float b) {
  return Pack(Unit255(a), Unit255(r), Unit255(g), Unit255(b));
}

// Integer literals select the 0..255 overload, alpha first; 255 there makes each of these colours
// opaque.
const int32_t ColorValueAttribute::COLOR_GREEN = ColorValueAttribute::FromARGB(255, 0, 255, 0);
const int32_t ColorValueAttribute::COLOR_LIGHT_GREEN = ColorValueAttribute::FromARGB(255, 128, 255, 128);
const int32_t ColorValueAttribute::COLOR_DARK_GRAY = ColorValueAttribute::FromARGB(255, 64, 64, 64);
const int32_t ColorValueAttribute::COLOR_RED = ColorValueAttribute::FromARGB(255, 255, 0, 0);
const int32_t ColorValueAttribute::COLOR_LIGHT_BLUE = ColorValueAttribute::FromARGB(255, 128, 128, 255);

}  // namespace CommonAI::Zone::ZoneEditor
