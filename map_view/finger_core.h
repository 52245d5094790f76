#pragma once

// FingerCore: the touch poller of the map objects' touch core (and of the
// battle map's touch camera). Once a step it reads the platform's touches
// and turns them into one-finger calls (begin, moving, end) and
// two-finger calls (begin, moving, end) on a handler object, on a set of
// callbacks, or on both.
//
// One touch is a one-finger gesture; its sample is finger 1 at touch 0's
// position. Moves within 3 pixels of the sample that began the gesture
// are not forwarded. A second touch drops the one-finger gesture without
// an end call and pinches with touches 0 and 1.
//
// Screen points are pixels from the screen's lower left. Handlers and
// event sets are not owned.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "platform/engine/placement.h"

class FingerCore {
 public:
  using Vector2 = Platform::Engine::Vector2;

  static constexpr int32_t PcFingerID = 1;

  struct FingerData {
    int32_t FingerID = -1;
    Vector2 Point{0, 0};

    static const FingerData Default;

    // True when the finger ids differ or a coordinate differs by more
    // than 3 pixels.
    bool IsDiff(const FingerData& other) const noexcept;
    // Not different from Default.
    bool IsDefault() const noexcept { return !IsDiff(Default); }
  };

  struct TwoFingerData {
    Vector2 Point1{0, 0};
    Vector2 Point2{0, 0};

    // The distance between the points.
    float Magnitude() const noexcept;
    float SqrMagnitude() const noexcept;
    // The angle of Point1 - Point2 in whole degrees.
    int32_t Angle() const noexcept;
    // True when either point lies at a squared distance of at least 1e-10
    // from the other's.
    bool IsDiff(const TwoFingerData& other) const noexcept;
    // 0 when not IsDiff, else this value minus the other's.
    float CompareMagnitude(const TwoFingerData& other) const noexcept;
    float CompareAngle(const TwoFingerData& other) const noexcept;
  };

  // Callbacks; each may be unset.
  struct OneFingerEvent {
    std::function<bool(Vector2)> OneFingerTouchRange;
    std::function<void(FingerData)> OneFingerBegin;
    std::function<void(FingerData)> OneFingerMoving;
    std::function<void(FingerData)> OneFingerEnd;
  };

  struct TwoFingerEvent {
    std::function<bool(TwoFingerData)> TwoFingerTouchRange;
    std::function<void(TwoFingerData)> TwoFingerBegin;
    std::function<void(TwoFingerData)> TwoFingerMoving;
    std::function<void(TwoFingerData)> TwoFingerEnd;
    std::function<bool(Vector2)> PcScrollRange;
    std::function<void(float)> PcScroll;
  };

  class IOneFingerHandler {
   public:
    virtual ~IOneFingerHandler() = default;
    virtual bool OneFingerTouchRange(Vector2 screenPoint) = 0;
    virtual void OneFingerBegin(FingerData data) = 0;
    virtual void OneFingerMoving(FingerData data) = 0;
    virtual void OneFingerEnd(FingerData data) = 0;
  };

  class ITwoFingerHandler {
   public:
    virtual ~ITwoFingerHandler() = default;
    virtual bool TwoFingerTouchRange(TwoFingerData data) = 0;
    virtual void TwoFingerBegin(TwoFingerData data) = 0;
    virtual void TwoFingerMoving(TwoFingerData data) = 0;
    virtual void TwoFingerEnd(TwoFingerData data) = 0;
    virtual bool PcScrollRange(Vector2 screenPoint) = 0;
    virtual void PcScroll(float scroll) = 0;
  };

  FingerCore(IOneFingerHandler* oneFingerHandler, ITwoFingerHandler* twoFingerHandler);
  FingerCore(OneFingerEvent* oneFingerEvent, TwoFingerEvent* twoFingerEvent);

  // One polling step over Input's touches of this frame.
  void PollFrame();
  // Turns polling off (a begun one-finger gesture is dropped without an
  // end call) or on.
  void DisableTouch(bool disable);
  // The current one-finger gesture has moved.
  bool Draged() const noexcept { return m_draged; }
  // The sample that began the current one-finger gesture; Default when
  // none.
  const FingerData& CurrentFinger() const noexcept { return m_fingerData; }
  // A pinch was accepted and runs.
  bool TwoFingering() const noexcept { return m_twoFingering; }

 private:
  void OneFingerBegin(const FingerData& data);
  // With event sets only, their range callback gates moves.
  void OneFingerMove(const FingerData& data);
  void OneFingerEnd(const FingerData& data);
  void TwoFingerBegin(const TwoFingerData& data);
  void TwoFingerMove(const TwoFingerData& data);
  void TwoFingerEnd(const TwoFingerData& data);

  IOneFingerHandler* m_oneFingerhandler = nullptr;
  ITwoFingerHandler* m_twoFingerHandler = nullptr;
  bool m_disableTouch = false;
  FingerData m_fingerData;
  bool m_twoFingering = false;
  bool m_draged = false;
  OneFingerEvent* m_oneFingerEvent = nullptr;
  TwoFingerEvent* m_twoFingerEvent = nullptr;
};
