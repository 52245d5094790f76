/*
 * Places a tip box by its target and lays out its three-piece frame around the arrow. While
 * isFollow is set, each Update runs CheckTarget, which picks the edge and the arrow's percentage
 * along it, then Reset, which turns these two values into anchors and offsets. Visibility is
 * separate: the box stays active at alpha 0 while Update counts the wait. Presses arrive through
 * relays that set clickSelf, which Update reads to tell a press on the box from one elsewhere.
 */
#include "ui/widgets/ui_pos_fit.h"

#include <algorithm>

#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

void UIPosFitPress::OnPointerDown(const Platform::Engine::PointerEvent& /*event*/) {
  const auto calls = onPress;  // a call may add listeners
  for (const auto& call : calls)
    if (call) call();
}

// Null when the object has a plain transform; the cast is then tried again at the next call.
UIPosFit::Rect* UIPosFit::Rt() {
  if (!_rt) _rt = HandleOf(dynamic_cast<Rect*>(&GetTransform()));
  return _rt.Get();
}

// The result is cached, and the walk is repeated only while the handle is empty. The walk stops at
// the first ancestor with the name, even if that one is no rect, and the result is then null.
UIPosFit::Rect* UIPosFit::Root() {
  if (_root) return _root.Get();
  for (Handle<Platform::Engine::Transform> t = GetTransform().GetParent(); t; t = t->GetParent()) {
    if (t->GetSceneObject().GetName() != "TopLayer") continue;
    _root = HandleOf(dynamic_cast<Rect*>(t.Get()));
    break;
  }
  return _root.Get();
}

void UIPosFit::Awake() {
  group = GetSceneObject().GetComponent<Platform::Engine::CanvasGroup>();
  if (!group) group = GetSceneObject().AddComponent<Platform::Engine::CanvasGroup>();
}

// A following box waits far off until CheckTarget gives it a real position; a box without
// targetFollow keeps its place, since nothing would move it back.
void UIPosFit::ParkAway() {
  if (targetFollow) GetTransform().SetPosition({999, 999, 999});
}

void UIPosFit::Start() {
  ParkAway();
  SetShowState(false);
  Reset();
  for (const Handle<Rect>& piece : {block1, block2, arrow})
    if (piece) ListenForPress(&piece->GetSceneObject(), true);
  InitSelf();
}

void UIPosFit::OnEnable() {
  ParkAway();
  SetShowState(false);
}

void UIPosFit::OnDisable() {
  SetShowState(false);
}

// Either state restarts the wait count. Hiding goes through alpha and not through SetActive,
// because Update must keep running to end the wait.
void UIPosFit::SetShowState(bool isShowFinish) {
  showFinish = isShowFinish;
  showTime = 0;
  if (group) group->SetAlpha(isShowFinish ? 1.0f : 0.0f);
}

void UIPosFit::InitSelf() {
  for (const auto& object : selfObjects)
    if (object) ListenForPress(object.Get(), false);
}

// Each call appends one more listener to the object's relay. The listener holds a handle, not a
// bare pointer, because the relay sits on another object and may outlive this component.
void UIPosFit::ListenForPress(Platform::Engine::SceneObject* object, bool runClickCallBack) {
  Handle<UIPosFitPress> press = object->GetComponent<UIPosFitPress>();
  if (!press) press = object->AddComponent<UIPosFitPress>();
  const Handle<UIPosFit> self = HandleOf(this);
  press->onPress.push_back([self, runClickCallBack] {
    if (!self) return;
    self->clickSelf = true;
    if (runClickCallBack && self->clickCallBack) self->clickCallBack();
  });
}

void UIPosFit::Update() {
  // The box appears in the Update after the one that reaches waitTime: with frames of 0.02 s and a
  // wait of 0.05 s, showTime goes 0.02, 0.04, 0.06 and the fourth Update shows it.
  if (!showFinish) {
    if (showTime < waitTime)
      showTime += GetSceneObject().GetRuntime().DeltaTime();
    else
      SetShowState(true);
  }
  if (isFollow) {
    CheckTarget();
    Reset();
    if (container && Rt() != nullptr) {
      const Vector2 size{Rt()->GetRect().width, Rt()->GetRect().height};
      // On a side edge Reset turns the container by -90 degrees, so its width runs along the box's
      // height and the two sizes swap: a box of 200 by 120 needs a container of 120 by 200.
      const bool across = lastT == Top || lastT == Bottom;
      container->SetSizeDelta(across ? size : Vector2{size.y, size.x});
    }
  }
  if (!isSelfControl) return;
  using Platform::Engine::Input;
  if (Input::GetMouseButtonDown(0)) {
    // The mark holds until the button is released, so a press on the box or on one of selfObjects
    // does not close it.
    if (clickSelf) return;
    if (isDestroy)
      GetSceneObject().GetRuntime().Destroy(&GetSceneObject());
    else
      GetSceneObject().SetActive(false);
  }
  if (Input::GetMouseButtonUp(0)) clickSelf = false;
}

// Works in the root's local space, with zero at its centre. targetTowards names the edge of the
// box that carries the arrow, so Bottom means that the box is above the target. targetFollow moves
// the box and wins when both targets are set; targetPoint leaves the box in place and only aims
// the arrow.
void UIPosFit::CheckTarget() {
  Rect* root = Root();
  Rect* box = Rt();
  if (box == nullptr || (!targetFollow && !targetPoint)) return;
  if (root == nullptr) {
    Platform::Engine::EngineLog::Warning("UIPosFit: no TopLayer above " +
                                         GetSceneObject().GetName());
    return;
  }
  const float W = root->GetRect().width;
  const float H = root->GetRect().height;
  const float w = box->GetRect().width;
  const float h = box->GetRect().height;
  const float D = ARROW_DISTANCE;
  if (targetFollow) {
    const Vector3 at = root->InverseTransformPoint(targetFollow->GetPosition());
    const float x = at.x;
    const float y = at.y;
    const float e = x / W + 0.5f;
    const float hs = box->GetSizeDelta().y;  // the side test reads the size delta
    float bx = 0;
    float by = 0;
    // With H 1000, hs 200 and D 50, a y between -250 and 250 puts the box above the target, a y
    // over 300 puts it below, and the rest go beside it.
    if ((y >= 0 && y < H / 2 - hs - D) || (y < 0 && y > D + hs - H / 2)) {
      targetTowards = Bottom;
      ARROW_POSITION = 100 * e;
      // The box shifts against the target's share of the width so that the arrow still meets x.
      // With W 1000, w 271 and x 250, e is 0.75 and bx is 200; the arrow lies 35.5 + 0.75 * 200 =
      // 185.5 from the left edge at 64.5, which is 250 again.
      bx = x + (0.5f - e) * (w - TOTAL);
      if (bx > w / 2 + 40) {
        bx = w / 2 + 40;
        ARROW_POSITION += 0.9f;
      }
      by = y + D + h / 2;
    } else if (y > H / 2 - H / 5) {
      targetTowards = Top;
      ARROW_POSITION = 100 * e;
      bx = x + (0.5f - e) * (w - TOTAL);
      by = y - h / 2 - D;
    } else {
      // Here the share runs downwards, 0 at the top of the root and 1 at its bottom, to match the
      // turned container, whose left end points up.
      const float a = 0.5f - y / H;
      ARROW_POSITION = 100 * a;
      if (x < 0) {
        targetTowards = Left;
        bx = x + w / 2 + D;
      } else {
        targetTowards = Right;
        bx = x - w / 2 - D;
      }
      by = H / 2 - H * a - (0.5f - a) * (h - TOTAL);
    }
    box->SetPosition(root->TransformPoint({bx, by, 0}));
    return;
  }
  const Vector3 point = root->InverseTransformPoint(targetPoint->GetPosition());
  const Vector3 self = root->InverseTransformPoint(box->GetPosition());
  const float dx = point.x - self.x;
  const float dy = point.y - self.y;
  // A point level with the box gets a side edge, and one inside the box counts as Right. With w
  // 271 and dx 50 the arrow goes to 100 * (50 / 200 + 0.5) = 75; values beyond the ends are
  // clamped by Reset.
  if (dy < -h / 2 || dy > h / 2) {
    targetTowards = dy < -h / 2 ? Bottom : Top;
    ARROW_POSITION = 100 * (dx / (w - TOTAL) + 0.5f);
  } else {
    targetTowards = dx < -w / 2 ? Left : Right;
    ARROW_POSITION = 100 * (0.5f - dy / (h - TOTAL));
  }
}

void UIPosFit::Reset() {
  ARROW_POSITION = std::clamp(ARROW_POSITION, 0.0f, 100.0f);
  lastT = targetTowards;
  lastP = ARROW_POSITION;
  // An unknown edge leaves the frame as it was laid out last.
  if (targetTowards < Left || targetTowards > Bottom) return;
  float p = ARROW_POSITION / 100;
  const bool side = targetTowards == Left || targetTowards == Right;
  if (container) {
    container->SetLocalEulerAngles({0, 0, side ? -90.0f : 0.0f});
    const float L = container->GetRect().width;
    if (L >= TOTAL)
      p = 35.5f / L + p * (L - TOTAL) / L;  // the arrow stays 35.5 clear of either end
  }
  // Only two layouts are needed, since the container's turn of -90 degrees carries an upward arrow
  // to the right and a downward one to the left.
  const bool topOrRight = targetTowards == Top || targetTowards == Right;
  auto place = [](const Handle<Rect>& piece, Vector2 anchorMin, Vector2 anchorMax,
                  Vector2 offsetMin, Vector2 offsetMax) {
    if (!piece) return;
    piece->SetAnchorMin(anchorMin);
    piece->SetAnchorMax(anchorMax);
    piece->SetOffsetMin(offsetMin);
    piece->SetOffsetMax(offsetMax);
  };
  // All three pieces are anchored at the same p: block1 ends 19.5 before it, the arrow covers 19.5
  // to each side and block2 starts 19.5 after it, so they meet without a gap at any p.
  if (topOrRight) {
    place(block1, {0, 0}, {p, 1}, {-MARGIN, -Margin_Right_Top}, {-ARROW_HALF, Margin_Right_Bottom});
    place(arrow, {p, 0}, {p, 1}, {-ARROW_HALF, -MARGIN}, {ARROW_HALF, ARROW_HEAD});
    place(block2, {p, 0}, {1, 1}, {ARROW_HALF, -Margin_Left_Top},
          {Margin_Right_Top, Margin_Left_Bottom});
  } else {
    place(block1, {0, 0}, {p, 1}, {-MARGIN, -Margin_Left_Bottom}, {-ARROW_HALF, Margin_Left_Top});
    place(arrow, {p, 0}, {p, 1}, {-ARROW_HALF, -ARROW_HEAD}, {ARROW_HALF, MARGIN});
    place(block2, {p, 0}, {1, 1}, {ARROW_HALF, -Margin_Right_Bottom}, {MARGIN, Margin_Right_Top});
  }
  if (arrow) arrow->SetLocalEulerAngles({0, 0, topOrRight ? 0.0f : 180.0f});
}
