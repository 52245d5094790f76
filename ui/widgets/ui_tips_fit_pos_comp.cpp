/*
 * Fits a tip panel beside a target rect. BindParam takes the target, measures target, parent and
 * tip, and calls StartFit, which finds the target's centre, picks a side if none was given, shifts
 * the tip off the target and poses the arrow. All positions share tipsScreenPos, which is
 * rewritten step by step, so the order inside StartFit matters. Update is independent of the fit:
 * it closes the form on a press that the bound object's trigger has not marked in isClickObj.
 */
#include "ui/widgets/ui_tips_fit_pos_comp.h"

#include "platform/engine/camera.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_utility.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/ui_event_trigger.h"

namespace Game::UI::Tools::Comp {
namespace {

using Platform::Engine::RectTransform;

RectTransform* TipsFitAsRect(Platform::Engine::Transform* transform) {
  return dynamic_cast<RectTransform*>(transform);
}

// Pivot and both anchors are the same point, so position is the distance from that edge point of
// the parent to the same point of the arrow, whatever the size of either.
void TipsFitPoseArrow(RectTransform& arrow, float rotationZ, Platform::Engine::Vector2 pivot,
                      Platform::Engine::Vector2 position) {
  arrow.SetLocalEulerAngles({0, 0, rotationZ});
  arrow.SetPivot(pivot);
  arrow.SetAnchorMin(pivot);
  arrow.SetAnchorMax(pivot);
  arrow.SetAnchoredPosition(position);
}

bool TipsFitPrimaryDown() {
  using Platform::Engine::Input;
  if (Input::GetMouseButtonDown(0)) return true;
  for (int32_t i = 0; i < Input::TouchCount(); ++i)
    if (Input::GetTouch(i).phase == Platform::Engine::TouchPhase::Began) return true;
  return false;
}

bool TipsFitPrimaryUp() {
  using Platform::Engine::Input;
  if (Input::GetMouseButtonUp(0)) return true;
  for (int32_t i = 0; i < Input::TouchCount(); ++i) {
    const auto phase = Input::GetTouch(i).phase;
    // A cancelled touch counts as a release too; otherwise isClickObj would stay set and the next
    // press elsewhere would not close the tip.
    if (phase == Platform::Engine::TouchPhase::Ended || phase == Platform::Engine::TouchPhase::Canceled)
      return true;
  }
  return false;
}

}  // namespace

void UITipsFitPosComp::Awake() {
  rectTrans = Platform::Engine::HandleOf(TipsFitAsRect(&GetSceneObject().GetTransform()));
}

void UITipsFitPosComp::BindClickObj(Platform::Engine::SceneObject* bindObj) {
  const auto trigger = UIEventTrigger::Get(bindObj);
  if (!trigger) return;
  auto self = Platform::Engine::HandleOf(this);
  // The handler stays on the other object's trigger after this component is gone, so it checks the
  // handle before it writes.
  trigger->onPointerDown = [self](const UIEventTrigger::PointerEventData&, Platform::Engine::SceneObject*) {
    if (self) self->isClickObj = true;
  };
}

void UITipsFitPosComp::BindRectangleByTransform(Platform::Engine::Transform* transform) {
  if (transform == nullptr) return;
  rectTrans_Rectangle = Platform::Engine::HandleOf(TipsFitAsRect(transform));
}

// A null target changes nothing. If the tip, its parent or the target is no rect, the method stops
// before the fit and fitCallback does not run.
void UITipsFitPosComp::BindParam(Platform::Engine::Transform* target, int32_t type, float offsetX, float offsetY) {
  if (target == nullptr) return;
  targetTrans = Platform::Engine::HandleOf(target);
  arrowType = type;
  offsetPosX = offsetX;
  offsetPosY = offsetY;
  // Covers a bind that comes before Awake has filled the rect.
  if (!rectTrans) rectTrans = Platform::Engine::HandleOf(TipsFitAsRect(&GetSceneObject().GetTransform()));
  const auto parent = GetSceneObject().GetTransform().GetParent();
  rectTrans_Parent = Platform::Engine::HandleOf(TipsFitAsRect(parent.Get()));
  if (rectTrans_Parent) {
    // The parent is stretched over its own parent before it is measured below, so the sixths come
    // from the full area.
    rectTrans_Parent->SetAnchorMin({0, 0});
    rectTrans_Parent->SetAnchorMax({1, 1});
    rectTrans_Parent->SetAnchoredPosition({0, 0});
    rectTrans_Parent->SetSizeDelta({0, 0});
  }
  rectTrans_Target = Platform::Engine::HandleOf(TipsFitAsRect(target));
  if (!rectTrans || !rectTrans_Parent || !rectTrans_Target) return;
  const auto targetRect = rectTrans_Target->GetRect();
  const auto scale = target->GetLocalScale();
  targetWidth = targetRect.width * scale.x;
  targetHeight = targetRect.height * scale.y;
  targetHalfWidth = targetWidth / 2;
  targetHalfHeight = targetHeight / 2;
  const auto parentRect = rectTrans_Parent->GetRect();
  screenSixthWidth = parentRect.width / 6;
  screenSixthHeight = parentRect.height / 6;
  // The tip's content may have just changed; without the rebuild the half sizes could come from
  // the old layout.
  Platform::Engine::LayoutUtility::ForceRebuildLayoutImmediate(*rectTrans);
  const auto own = rectTrans->GetRect();
  halfWidth = own.width / 2;
  halfHeight = own.height / 2;
  StartFit();
  if (fitCallback) fitCallback();
}

// A bound camera and rectangle take precedence over the UI camera and the bottom layer. The same
// camera must serve both conversions, or the local point would not match the target.
void UITipsFitPosComp::RefreshTipsScreenPos() {
  if (!targetTrans) return;
  UIManager* manager = UIManager::Instance();
  Platform::Engine::Camera* camera = bindCamera ? bindCamera.Get() : nullptr;
  if (camera == nullptr && manager != nullptr) camera = manager->UICamera().Get();
  RectTransform* space = rectTrans_Rectangle ? rectTrans_Rectangle.Get() : nullptr;
  if (space == nullptr && manager != nullptr) space = manager->BottomLayer().Get();
  if (space == nullptr) return;
  const auto screen = Platform::Engine::RectUtility::WorldToScreenPoint(camera, targetTrans->GetPosition());
  if (const auto local = Platform::Engine::RectUtility::ScreenPointToLocalPointInRectangle(*space, screen, camera))
    tipsScreenPos = *local;
}

// A target above the centre gets the tip below it, any other gets it above, and without room there
// the tip goes to the side facing the centre. With h 540, y 100, a target half height of 50 and a
// tip height of 600, the lower edge would be at -550, past -540, so x decides: 1 (left) from 0
// upwards, else 0. The choice is stored, so later fits keep it until -1 is set again.
void UITipsFitPosComp::CheckArrowType() {
  const float y = tipsScreenPos.y;
  const float tipHeight = rectTrans ? rectTrans->GetRect().height : 0;
  const float h = screenSixthHeight * 3;
  bool room;
  if (y > 0) {
    arrowType = 2;
    room = !(y - targetHalfHeight - tipHeight <= -h);
  } else {
    arrowType = 3;
    room = !(y + targetHalfHeight + tipHeight > h);
  }
  if (!room) arrowType = tipsScreenPos.x >= 0 ? 1 : 0;
}

void UITipsFitPosComp::StartFit() {
  if (!rectTrans || !rectTrans_Parent || !rectTrans_Target) return;
  RefreshTipsScreenPos();
  const auto pivot = rectTrans_Target->GetPivot();
  // Moves the point from the target's pivot to its centre: with a pivot x of 0 and a width of 100
  // it shifts by 50.
  tipsScreenPos.x += (0.5f - pivot.x) * targetWidth;
  tipsScreenPos.y += (0.5f - pivot.y) * targetHeight;
  if (arrowType == -1) CheckArrowType();
  // The edge correction holds for this fit only: kept in the stored
  // offset it would be added again by every re-fit and walk the tip away.
  float fitOffsetX = offsetPosX;
  if (arrowType == 2 || arrowType == 3) {
    const float c = tipsScreenPos.x;
    const float l = screenSixthWidth * 3;
    // Brings an overlapping edge to 20 inside the border. With c 900, halfWidth 200 and l 960 the
    // correction is -160, so the tip's centre lands at 740 and its right edge at 940. offsetPosX
    // is not part of this test and is added on top.
    if (c + halfWidth > l) fitOffsetX += l - c - halfWidth - 20;
    else if (c - halfWidth <= -l) fitOffsetX += -l - c + halfWidth + 20;
  }
  tipsScreenPos.x += fitOffsetX;
  tipsScreenPos.y += offsetPosY;
  RectTransform* arrow = arrowRectTrans ? arrowRectTrans.Get() : nullptr;
  // The tip moves by both half sizes so that the edges touch, and the arrow moves against the
  // sideways shift to stay on the target: the -160 above becomes an arrowOffset of 160, and 740 +
  // 160 is 900 again. A type outside 0 to 3 leaves the tip over the target and the arrow as it
  // was.
  switch (arrowType) {
    case 0:
      tipsScreenPos.x += halfWidth + targetHalfWidth;
      arrowOffset = -offsetPosY;
      if (arrow != nullptr) TipsFitPoseArrow(*arrow, 90, {0, 0.5f}, {2.5f, arrowOffset});
      break;
    case 1:
      tipsScreenPos.x -= halfWidth + targetHalfWidth;
      arrowOffset = -offsetPosY;
      if (arrow != nullptr) TipsFitPoseArrow(*arrow, -90, {1, 0.5f}, {0, arrowOffset});
      break;
    case 2:
      tipsScreenPos.y -= halfHeight + targetHalfHeight;
      arrowOffset = -fitOffsetX;
      if (arrow != nullptr) TipsFitPoseArrow(*arrow, 0, {0.5f, 1}, {arrowOffset, 8});
      break;
    case 3:
      tipsScreenPos.y += halfHeight + targetHalfHeight;
      arrowOffset = -fitOffsetX;
      if (arrow != nullptr) TipsFitPoseArrow(*arrow, -180, {0.5f, 0}, {arrowOffset, 13});
      break;
    default:
      break;
  }
  rectTrans->SetAnchoredPosition(tipsScreenPos);
}

// Same pose as for a tip below its target, with a caller's offset. arrowOffset is not updated, and
// the next StartFit with a type from 0 to 3 overwrites the pose.
void UITipsFitPosComp::SetTopArrowAnchoredPos(float offset) {
  if (arrowRectTrans) TipsFitPoseArrow(*arrowRectTrans, 0, {0.5f, 1}, {offset, 8});
}

void UITipsFitPosComp::Update() {
  if (IsDestroy) return;
  // The trigger must have set the mark before this runs, or a press on the bound object counts as
  // one elsewhere. An empty uiKey closes nothing.
  if (TipsFitPrimaryDown() && !isClickObj) {
    if (!uiKey.empty())
      if (UIManager* manager = UIManager::Instance()) manager->CloseForm(uiKey, false);
    return;
  }
  if (TipsFitPrimaryUp()) isClickObj = false;
}

// IsDestroy makes Update a no-op from here on, and clearing fitCallback releases whatever it
// captured.
void UITipsFitPosComp::OnDestroy() {
  IsDestroy = true;
  targetTrans = {};
  offsetPosX = 0;
  offsetPosY = 0;
  arrowOffset = 0;
  uiKey.clear();
  isClickObj = false;
  fitCallback = nullptr;
  bindCamera = {};
  arrowType = -1;
}

}  // namespace Game::UI::Tools::Comp
