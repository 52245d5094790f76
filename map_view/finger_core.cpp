/*
 * Turns polled touches into begin, move and end calls for one finger or two. PollFrame picks the
 * path by touch count and hands the sample to the matching private method, which asks a range
 * callback before it accepts a gesture. m_fingerData and m_twoFingering remember an accepted
 * gesture between frames, and the end methods use them to stay silent when nothing was begun.
 */
#include "map_view/finger_core.h"

#include <cmath>

#include "base/math/math_wrapper.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/screen.h"

using Platform::Engine::Input;
using Platform::Engine::TouchPhase;

namespace {

// The pixel limit applies to each axis by itself; the squared limit is a distance of 0.00001, so
// almost any pinch movement counts.
constexpr float kFingerCoreSamePixels = 3;
constexpr float kFingerCoreSameSquared = 1e-10f;

float FingerCoreSquared(const FingerCore::Vector2& a, const FingerCore::Vector2& b) noexcept {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

const FingerCore::FingerData FingerCore::FingerData::Default{};

// From (100, 100), a point at (103, 103) is still the same, while (103.5, 100) differs. Samples
// from PollFrame carry id 1 and Default carries -1, so a stored sample never passes for Default,
// even at (0, 0).
bool FingerCore::FingerData::IsDiff(const FingerData& other) const noexcept {
  return FingerID != other.FingerID || std::fabs(Point.x - other.Point.x) > kFingerCoreSamePixels ||
         std::fabs(Point.y - other.Point.y) > kFingerCoreSamePixels;
}

float FingerCore::TwoFingerData::SqrMagnitude() const noexcept {
  return FingerCoreSquared(Point1, Point2);
}

float FingerCore::TwoFingerData::Magnitude() const noexcept {
  return static_cast<float>(CommonLang::MathSqrt(SqrMagnitude()));
}

int32_t FingerCore::TwoFingerData::Angle() const noexcept {
  return TransformHelper::ToAngle({Point1.x - Point2.x, Point1.y - Point2.y});
}

bool FingerCore::TwoFingerData::IsDiff(const TwoFingerData& other) const noexcept {
  return FingerCoreSquared(Point1, other.Point1) >= kFingerCoreSameSquared ||
         FingerCoreSquared(Point2, other.Point2) >= kFingerCoreSameSquared;
}

// Positive when the fingers are farther apart than in the other sample: points 50 pixels apart
// against 40 give 10.
float FingerCore::TwoFingerData::CompareMagnitude(const TwoFingerData& other) const noexcept {
  return IsDiff(other) ? Magnitude() - other.Magnitude() : 0.0f;
}

float FingerCore::TwoFingerData::CompareAngle(const TwoFingerData& other) const noexcept {
  return IsDiff(other) ? static_cast<float>(Angle() - other.Angle()) : 0.0f;
}

FingerCore::FingerCore(IOneFingerHandler* oneFingerHandler, ITwoFingerHandler* twoFingerHandler)
    : m_oneFingerhandler(oneFingerHandler), m_twoFingerHandler(twoFingerHandler) {}

FingerCore::FingerCore(OneFingerEvent* oneFingerEvent, TwoFingerEvent* twoFingerEvent)
    : m_oneFingerEvent(oneFingerEvent), m_twoFingerEvent(twoFingerEvent) {}

void FingerCore::DisableTouch(bool disable) {
  m_disableTouch = disable;
  // Forgetting the sample also silences the later lift, since OneFingerEnd ignores a default one.
  if (disable) m_fingerData = FingerData::Default;
}

void FingerCore::PollFrame() {
  if (m_disableTouch) return;
  const int32_t count = Input::TouchCount();
  if (count <= 0) return;
  if (count == 1) {
    // This check matters to OneFingerMove, which uses the event set without a test when there is
    // no handler.
    if (m_oneFingerhandler == nullptr && m_oneFingerEvent == nullptr) return;
    const Platform::Engine::Touch touch = Input::GetTouch(0);
    // The platform's own finger id is not used; a fixed id keeps samples comparable by position.
    const FingerData data{PcFingerID, touch.position};
    switch (touch.phase) {
      case TouchPhase::Began:
        OneFingerBegin(data);
        break;
      case TouchPhase::Moved:
        OneFingerMove(data);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        OneFingerEnd(data);
        break;
      case TouchPhase::Stationary:
        break;
    }
    return;
  }
  m_fingerData = FingerData::Default;  // a second finger ends it unheard
  if (m_twoFingerHandler == nullptr && m_twoFingerEvent == nullptr) return;
  const Platform::Engine::Touch first = Input::GetTouch(0);
  const Platform::Engine::Touch second = Input::GetTouch(1);
  const TwoFingerData data{first.position, second.position};
  const auto either = [&](TouchPhase a, TouchPhase b) {
    return first.phase == a || first.phase == b || second.phase == a || second.phase == b;
  };
  // These tests are separate, not alternatives: if one finger begins while the other moves, both
  // calls go out in the same frame, in the order begin, move, end.
  if (either(TouchPhase::Began, TouchPhase::Began)) TwoFingerBegin(data);
  if (either(TouchPhase::Moved, TouchPhase::Moved)) TwoFingerMove(data);
  if (either(TouchPhase::Ended, TouchPhase::Canceled)) TwoFingerEnd(data);
}

void FingerCore::OneFingerBegin(const FingerData& data) {
  // A gesture still running keeps its first sample; a second begin is ignored.
  if (!m_fingerData.IsDefault()) return;
  m_draged = false;
  // The sample is stored before the callback runs, so CurrentFinger is already right inside it. A
  // refused range stores nothing.
  if (m_oneFingerhandler != nullptr && m_oneFingerhandler->OneFingerTouchRange(data.Point)) {
    m_fingerData = data;
    m_oneFingerhandler->OneFingerBegin(data);
  }
  if (m_oneFingerEvent != nullptr && m_oneFingerEvent->OneFingerTouchRange &&
      m_oneFingerEvent->OneFingerTouchRange(data.Point)) {
    m_fingerData = data;
    if (m_oneFingerEvent->OneFingerBegin) m_oneFingerEvent->OneFingerBegin(data);
  }
}

void FingerCore::OneFingerMove(const FingerData& data) {
  bool inRange;
  if (m_oneFingerhandler != nullptr)
    inRange = m_oneFingerhandler->OneFingerTouchRange(data.Point);
  else
    inRange = m_oneFingerEvent->OneFingerTouchRange && m_oneFingerEvent->OneFingerTouchRange(data.Point);
  // The comparison is with the sample that began the gesture, which moves never replace. A finger
  // that drifts off and comes back within 3 pixels of the start therefore sends no call there.
  if (!inRange || !data.IsDiff(m_fingerData)) return;
  m_draged = true;
  if (m_oneFingerhandler != nullptr) m_oneFingerhandler->OneFingerMoving(data);
  if (m_oneFingerEvent != nullptr && m_oneFingerEvent->OneFingerMoving)
    m_oneFingerEvent->OneFingerMoving(data);
}

void FingerCore::OneFingerEnd(const FingerData& data) {
  if (m_fingerData.IsDefault()) return;
  if (m_oneFingerhandler != nullptr) m_oneFingerhandler->OneFingerEnd(data);
  if (m_oneFingerEvent != nullptr && m_oneFingerEvent->OneFingerEnd)
    m_oneFingerEvent->OneFingerEnd(data);
  // Cleared after the callbacks, so they can still read where the gesture began.
  m_fingerData = FingerData::Default;
}

// Decides for the whole pinch: later moves and the end look only at m_twoFingering and do not ask
// the range again.
void FingerCore::TwoFingerBegin(const TwoFingerData& data) {
  if (m_twoFingerHandler != nullptr) {
    m_twoFingering = m_twoFingerHandler->TwoFingerTouchRange(data);
    if (m_twoFingering) {
      m_twoFingerHandler->TwoFingerBegin(data);
      return;
    }
  }
  // Reached when the handler is absent or refused. The event set's answer then replaces the flag,
  // and an unset range callback counts as a refusal.
  if (m_twoFingerEvent != nullptr) {
    m_twoFingering =
        m_twoFingerEvent->TwoFingerTouchRange && m_twoFingerEvent->TwoFingerTouchRange(data);
    if (m_twoFingering && m_twoFingerEvent->TwoFingerBegin) m_twoFingerEvent->TwoFingerBegin(data);
  } else {
    m_twoFingering = false;
  }
}

void FingerCore::TwoFingerMove(const TwoFingerData& data) {
  if (!m_twoFingering) return;
  if (m_twoFingerHandler != nullptr) m_twoFingerHandler->TwoFingerMoving(data);
  if (m_twoFingerEvent != nullptr && m_twoFingerEvent->TwoFingerMoving)
    m_twoFingerEvent->TwoFingerMoving(data);
}

void FingerCore::TwoFingerEnd(const TwoFingerData& data) {
  if (m_twoFingering) {
    if (m_twoFingerHandler != nullptr) m_twoFingerHandler->TwoFingerEnd(data);
    if (m_twoFingerEvent != nullptr && m_twoFingerEvent->TwoFingerEnd)
      m_twoFingerEvent->TwoFingerEnd(data);
  }
  // Cleared when either finger lifts, so the next pinch needs a new begin.
  m_twoFingering = false;
}
