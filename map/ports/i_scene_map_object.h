#pragma once

// The view objects of the scene maps as the map frame reaches them: the
// home map object (MapHomeObject) and the stage map object
// (StageMapObject), made by the home and stage subsystems. The map driver
// runs their always-running update every frame while a map is in front;
// the map module runs their enter hooks once an enter has finished.
//
// The enter hooks belong to the script layer: an implementation invokes
// its hook when one is set and does nothing otherwise.
//
// Threading: main thread only.

class ISceneMapObject {
 public:
  virtual ~ISceneMapObject() = default;
  // UpdateAways: the update that runs every frame, also outside the game.
  virtual void UpdateAways(float deltaTime) = 0;
  // HandlerEnterMapSuccess / HandlerEnterLocalMapSuccess with the caller's
  // to-foreground flag.
  virtual void EnterMapSuccess(bool toForeGround) = 0;
  virtual void EnterLocalMapSuccess(bool toForeGround) = 0;
};

// The stage map object also hears that the player entered the game.
class IStageSceneMapObject : public ISceneMapObject {
 public:
  virtual void EnterGameSuccess() = 0;
};
