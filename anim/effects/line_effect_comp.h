/*
 * Fits a line effect to the common effect component interface, so that callers can treat it like
 * the other kinds. Play accepts the request without starting anything, and the frame step is
 * empty. Both Destroy and the engine's own teardown raise the same destroyed flag, which IsDestroy
 * reports.
 */
#pragma once

// LineEffectComp: wraps a line renderer; it shows as soon as it exists and
// is never playing.
//
// Threading: main thread only.

#include <memory>

#include "anim/effects/client_effect_comp.h"

class LineEffectRes;

class LineEffectComp final : public IClientEffectComp {
 public:
  bool IsDestroy() const override { return isDestroy; }
  bool IsPlaying() const override { return false; }
  std::shared_ptr<AClientEffectRes> Res() const override;
  void SetRes(std::shared_ptr<AClientEffectRes> value) override;

  void OnInit() override {}
  void SetSortingOrder(const std::string& sortingLayer, int32_t order) override;
  void SetLifePlayCount(int32_t) override {}
  void SetLifeTime(float) override {}
  bool Play(bool) override { return true; }
  // With an empty OnUpdate no finish comes from the frame step, so stopping is what tells
  // listeners the effect has ended.
  void Stop() override { CallPlayFinished(); }
  void OnUpdate() override {}
  void StopAndClear() override;
  void Destroy() override { isDestroy = true; }
  bool EnableRender(bool enable) override;
  void ResetEffectComp() override;
  EffectCompHandle Copy(Platform::Engine::Transform* parent) override;
  void SetTimeScale(float) override {}

 protected:
  void MarkEngineDestroyed() override { isDestroy = true; }

 private:
  bool isDestroy = false;
  std::shared_ptr<LineEffectRes> effectRes;
};
