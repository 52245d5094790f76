#pragma once

// UIAdaptScreenSafeArea: keeps a form's content inside the screen's safe
// area. The form is stretched over its layer; its direct child "Container"
// is fitted to the safe area the UI manager measured (UIManagerPort), or,
// with the notch check, made a column of the design width (1080 canvas
// units) centred on the screen between the two strips. A form without a
// "Container" child is only stretched.
//
// The form's rectangle and the container are found on first use and kept;
// a missing container is looked for again on the next use.
//
// Threading: main thread only.

#include "platform/engine/component.h"
#include "platform/engine/rect_transform.h"

class UIAdaptScreenSafeArea : public Platform::Engine::Behaviour {
 public:
  using RectTransform = Platform::Engine::RectTransform;

  // The design width of a form, in canvas units.
  static constexpr float kDesignWidth = 1080;

  // Stretches the form, then fits its container (when it has one).
  // Throws CommonLang::InvalidCastException when the form's transform is
  // not a UI rectangle.
  void StartAdapt(bool checkNotch);
  // Makes `_rectTrans` fill its parent: anchors (0, 0) and (1, 1), anchored
  // position and size delta zero.
  static void InitAnchor(RectTransform& _rectTrans);
  // Fits `_rectTrans`, stretched as InitAnchor leaves it, to the safe area.
  static void AdaptAnchorsValue(RectTransform& _rectTrans, bool checkNotch);

  // The form's own rectangle.
  RectTransform* RectTrans_UI();
  // The child "Container" as a rectangle; null while there is none.
  RectTransform* RectTrans_Container();

 private:
  Platform::Engine::Handle<RectTransform> rectTrans_UI;
  Platform::Engine::Handle<Platform::Engine::Transform> trans_Container;
  Platform::Engine::Handle<RectTransform> rectTrans_Container;
};
