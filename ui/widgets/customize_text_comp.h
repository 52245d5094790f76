#pragma once

// CustomizeTextComp: outline, shadow copy and vertical gradients for the
// text label on its object, done by rewriting the label's mesh (every glyph
// quad grows by the outline width, its texture rectangle travels with each
// vertex in texture sets 1 and 2, shadow vertices carry -1 in set 3.x) and
// drawn by the shader "Customize/TextEffect".
//
// A gradient whose vertices all lie at one height colours them with its
// start (position 0), so a one-line flat mesh never divides by zero.
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/text.h"

namespace Platform::Engine {
class ComponentRegistry;
}

// A colour gradient: keys by position 0 to 1, blended linearly, clamped
// to the end keys outside them. Without keys it is opaque white.
struct TextColorGradient {
  struct Key {
    Platform::Engine::Color color{1, 1, 1, 1};
    float time = 0;
  };
  std::vector<Key> colorKeys;  // in position order

  Platform::Engine::Color Evaluate(float time) const;
  // The first key's colour (opaque white without keys).
  Platform::Engine::Color FirstColor() const;
};

class CustomizeTextComp : public Platform::Engine::Behaviour, public Platform::Engine::IMeshModifier {
 public:
  using Color = Platform::Engine::Color;
  using Vector2 = Platform::Engine::Vector2;
  using UIVertex = Platform::Engine::UIVertex;

  static constexpr const char* sOutlineShader = "Customize/TextEffect";

  bool bUseTextGradient = false;
  TextColorGradient textGradient;
  Color outlineColor{1, 1, 1, 1};
  float outlineWidth = 0;
  bool bUseShadow = false;
  bool bShadowAlphaStand = false;
  bool bUseShadowGradient = false;
  TextColorGradient shadowGradient;
  Color shadowOutlineColor{1, 1, 1, 1};
  Vector2 shadowOutlineOffset;
  float shadowOutlineWidth = 0;
  int32_t iMatHash = 0;
  bool bSetPreviewCanvas = false;

  // Each setter stores the value and refreshes when the graphic exists.
  void SetBUseTextGradient(bool value);
  void SetTextGradient(const TextColorGradient& value);
  void SetOutlineColor(const Color& value);
  void SetOutlineWidth(float value);
  void SetBUseShadow(bool value);
  void SetBShadowAlphaStand(bool value);
  void SetBUseShadowGradient(bool value);
  void SetShadowGradient(const TextColorGradient& value);
  void SetShadowOutlineColor(const Color& value);
  void SetShadowOutlineOffset(const Vector2& value);
  void SetShadowOutlineWidth(float value);

  bool CheckShader();
  void SetShaderChannels();
  void SetShaderParams();
  void _Refresh();

  void ModifyMesh(std::vector<UIVertex>& vertices) override;

  // The steps of the mesh rewrite one at a time; ModifyMesh gives what
  // they give in the order the rewrite runs them, in one pass.
  static void ApplyOutline(std::vector<UIVertex>& list, float width);
  void ApplyShadow(std::vector<UIVertex>& list, Platform::Engine::Color32 shadow) const;
  static void ApplyGradient(std::vector<UIVertex>& list, const TextColorGradient& gradient);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Platform::Engine::Text* Graphic() const;
};

// Registers CustomizeTextComp and NumToPicTools.
void RegisterUiTextWidgetsComponents(Platform::Engine::ComponentRegistry& registry);
