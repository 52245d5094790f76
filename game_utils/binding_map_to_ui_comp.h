#pragma once

// BindingMapToUIComp: keeps a UI element (this component's object, placed
// in the bottom UI layer) over an object of the map, every frame, with
// offsets that follow the map camera's zoom: with the camera's
// orthographic size `size` and d = size − baseMapCameraHeight,
// - the map object's world position is moved by targetPadding, whose y,
//   when not 0, grows to y + d × y;
// - the element sits d × baseChangeScale below the projected point, and,
//   with a paddingHeight, paddingHeight + d × baseChangeScale × (−0.4)
//   above that.
// The element shows (local scale baseScale) while both isValid and
// isEnable are set and is hidden by a zero local scale otherwise, never
// by deactivation, so its object keeps running.
//
// Threading: main thread only.

#include "base/lang/object.h"
#include "game_utils/c_vector.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/transform.h"

class BindingMapToUIComp : public Platform::Engine::Behaviour {
 public:
  using Camera = Platform::Engine::Camera;
  using Transform = Platform::Engine::Transform;
  template <class T>
  using Handle = Platform::Engine::Handle<T>;

  // The map object followed; empty while unbound.
  Handle<Transform> _mapTrans;
  // The camera whose orthographic size drives the zoom corrections.
  Handle<Camera> mapCamera;
  bool isEnable = true;
  Platform::Engine::Vector3 baseScale;
  // The orthographic size at which no zoom correction applies.
  float baseMapCameraHeight = 0;
  // UI units the element moves down per unit of size above the base.
  float baseChangeScale = 0;
  // The last vertical zoom correction.
  float orthographicHeight = 0;
  // An extra vertical offset in UI units; 0 for none.
  float paddingHeight = 0;
  // Added to the map object's world position before projection.
  CommonLang::Ref<CVector3> targetPadding = CommonLang::New<CVector3>();
  bool isValid = true;

  // True when `comp` is set and not destroyed.
  static bool IsAlive(const BindingMapToUIComp* comp) noexcept {
    return comp != nullptr && !comp->IsDestroyed();
  }
  // The object's component, added when it has none; empty for a missing
  // or destroyed transform.
  static Handle<BindingMapToUIComp> AddBindingMapToUIComp(const Handle<Transform>& transform);

  // Follows `mapTrans` with the zoom of `mapCamera`, shown at the scale
  // (scaleX, scaleY, scaleZ); places the element at once.
  void BindingMapTrans(const Handle<Camera>& mapCamera, const Handle<Transform>& mapTrans,
                       float scaleX, float scaleY, float scaleZ, bool isEnable);
  void SetBaseCameraHeight(float cameraHeight, float changeScale);
  void SetPaddingHeight(float paddingHeight);
  void SetTargetPadding(float px, float py, float pz);
  // Puts the binding in or out of force: placed and shown (when enabled)
  // or hidden. On a destroyed component it only clears isValid.
  void SetValid(bool valid);
  // Shows (placed) or hides the element; the flag is kept on a destroyed
  // component too.
  void RenderEnabled(bool enabled);
  // Unbinds, drops both paddings and hides.
  void Clear();
  // Places the element over the map object (see the top comment). Nothing
  // while this component, the map object or the camera is missing or
  // destroyed. REQUIRES: the map camera of PositionTools and the bottom
  // layer exist.
  void SyncPosition();
  // Destroys the element's object at the end of the frame, when this
  // component is alive.
  void MyDestroy();

 protected:
  // A copy (Runtime::Instantiate) takes every field, with a padding of its
  // own.
  void CloneInto(Component& copy) const override;
  void Update() override;

 private:
  // Shown (placed, scale baseScale) iff isValid and isEnable, else hidden.
  void ApplyShown();
};
