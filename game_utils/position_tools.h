#pragma once

// PositionTools: places UI over the world. Each conversion gives the local
// position, in the UI manager's bottom layer (UIManagerPort::BottomLayer),
// of the point that lies on the screen where the given point is drawn, so
// a UI element placed there covers it. Screen points are mapped through
// the UI camera (UIManagerPort::uiCamera; without one the UI is an overlay
// and screen pixels are its world x and y); map points are projected by
// the map camera (MapCameraPort), battle points by the battle camera
// (BattleCameraPort).
//
// REQUIRES: the bottom layer, and the map or battle camera a conversion
// uses, exist; a missing one throws CommonLang::NullReferenceException.
//
// Threading: main thread only.

#include "platform/engine/placement.h"
#include "platform/engine/transform.h"

class PositionTools {
 public:
  using Transform = Platform::Engine::Transform;
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;

  PositionTools() = delete;

  // The bottom-layer point that the screen point (x, y; z ignored) casts
  // onto through the UI camera; (0, 0) when it casts onto none.
  static Vector2 ScreenPosToUILocalPos(const Vector3& screenPos);
  // The world position of a UI object, through the UI camera.
  static Vector2 UITransformToUILocalPos(const Transform& transform);
  // A map world point, through the map camera.
  static Vector2 MapWorldPosToUILocalPos(float wx, float wy, float wz);
  // The world position of a map object, through the map camera.
  static Vector2 MapUITransformToUILocalPos(const Transform& transform);
  // The world position of a map object moved by the padding, through the
  // map camera.
  static Vector2 MapTransformToUILocalPos(const Transform& transform, float transPaddingX,
                                          float transPaddingY, float transPaddingZ);
  // The world position of a battle object, through the battle camera.
  static Vector2 BattleUITransformToUILocalPos(const Transform& transform);
};
