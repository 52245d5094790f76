#pragma once

// RenderBase: the engine component every battle render object derives
// from (the unit views and the spell views). It links the object to the
// battle view that owns it, answers facing, layer and visibility
// questions, and keeps the ids of the sounds it started so they pause,
// resume and stop with it. The effect object treats units and spells
// alike through this type.
//
// Creation records the engine instance id (Awake); a kind that overrides
// Awake or OnDestroy calls these ones too. OnDestroy sets IsDestroy.
//
// Threading: main thread only; the audio callbacks come from the view's
// sound component during its per-step update.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/placement.h"

class BaseBattleObject;

namespace Platform::Engine {
class ComponentRegistry;
class Transform;
}  // namespace Platform::Engine

enum class FaceToEnum : int32_t { Right = 0, Left = 1 };

class RenderBase : public Platform::Engine::Behaviour {
 public:
  // Abstract; a kind registers it first (RegisterOnce<RenderBase>()).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  static inline const Platform::Engine::Vector3 VFaceRight{1, 1, 1};
  static inline const Platform::Engine::Vector3 VFaceLeft{-1, 1, 1};
  static constexpr int32_t DegreeX = 80;
  static constexpr int32_t DegreeY = 45;

  // ---- virtual operations, in slot order ----
  virtual bool IsPause() const { return mIsPause; }
  // Stores the flag, then pauses (true) or resumes (false) every sound of
  // this object.
  virtual void IsPause(bool value);
  virtual void SetBattleObject(BaseBattleObject* battleObject);
  virtual FaceToEnum Face() const = 0;
  virtual void StartFeature(float z) { featureZ = z; }
  virtual void FinishFeature() { featureZ = 0; }
  // Local scale = VFaceLeft × s for any facing but Right, else
  // VFaceRight × s; s = scale, or 1 when scale is 0.
  virtual void FaceTo(FaceToEnum faceToEnum, float scale);
  virtual float X() const = 0;
  virtual float Y() const = 0;
  virtual float Z() const = 0;
  virtual float Direction() const = 0;
  virtual bool IsValid() const = 0;
  virtual void ToForeGround() {}
  virtual void ToBackGround() {}

  BaseBattleObject* BattleObject() const noexcept { return battleObject; }
  // True when this object's layer is the battle host root's layer.
  bool IsVisible() const;
  // False once IsDestroy is set, else whether the object is active in the
  // scene hierarchy.
  bool IsActive() const;
  void SetLayer(int32_t layer);
  static void SetLayer(Platform::Engine::Transform& transform, int32_t layer);
  // 0 without a view or while it is in the background, else 1.
  float SoundVolume() const;

  // Nothing when the view has no sound component.
  void PlaySound(const std::string& soundPath, bool isLoop, float speed);
  void PlayAudioFinished(int32_t instanceId);
  void PauseSound();
  void ResumeSound();
  // Ids leave the list only when the sound component reports them ended.
  void StopSound();

  const std::vector<int32_t>& AllAudioInstanceId() const noexcept { return allAudioInstanceId; }

  BaseBattleObject* battleObject = nullptr;
  bool mIsPause = false;
  int32_t instanceId = 0;
  // Set once the object is torn down or removed by the engine.
  bool IsDestroy = false;
  float featureZ = 0;
  std::vector<int32_t> allAudioInstanceId;

 protected:
  RenderBase() = default;
  void Awake() override;
  void OnDestroy() override;

 private:
  enum class SoundOp { Pause, Resume, Stop };
  void ForEachSound(SoundOp op);
};
