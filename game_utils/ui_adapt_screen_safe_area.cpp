/*
 * Sets the anchors and offsets of a form and its container in one pass, driven by StartAdapt. Both
 * rectangles are first stretched over their parents, and the container is then narrowed with
 * values read from UIManagerPort, so those must be measured beforehand.
 */
#include "game_utils/ui_adapt_screen_safe_area.h"

#include "game_utils/ports/ui_manager_port.h"
#include "game_utils/transform_helper.h"

void UIAdaptScreenSafeArea::StartAdapt(bool checkNotch) {
  if (RectTransform* form = RectTrans_UI()) InitAnchor(*form);
  if (RectTransform* container = RectTrans_Container()) {
    // This must come first: without the notch check AdaptAnchorsValue writes anchors only and
    // relies on the zero offsets left here.
    InitAnchor(*container);
    AdaptAnchorsValue(*container, checkNotch);
  }
}

void UIAdaptScreenSafeArea::InitAnchor(RectTransform& _rectTrans) {
  _rectTrans.SetAnchorMin({0, 0});
  _rectTrans.SetAnchorMax({1, 1});
  _rectTrans.SetAnchoredPosition({0, 0});
  _rectTrans.SetSizeDelta({0, 0});
}

void UIAdaptScreenSafeArea::AdaptAnchorsValue(RectTransform& _rectTrans, bool checkNotch) {
  _rectTrans.SetAnchorMin(UIManagerPort::AdaptAnchorMin);
  _rectTrans.SetAnchorMax(UIManagerPort::AdaptAnchorMax);
  if (!checkNotch) return;
  _rectTrans.SetAnchorMin({0.5f, 0});
  _rectTrans.SetAnchorMax({0.5f, 1});
  // Offsets count from the anchors, so they are set after them. With both anchors at x 0.5, the
  // edges lie at -540 and 540.
  _rectTrans.SetOffsetMin({-kDesignWidth / 2, UIManagerPort::AdaptOffsetBottom});
  _rectTrans.SetOffsetMax({kDesignWidth / 2, -UIManagerPort::AdaptOffsetTop});
}

UIAdaptScreenSafeArea::RectTransform* UIAdaptScreenSafeArea::RectTrans_UI() {
  if (!rectTrans_UI)
    rectTrans_UI = Platform::Engine::HandleOf(TransformHelper::RectTransform(&GetTransform()));
  return rectTrans_UI.Get();
}

UIAdaptScreenSafeArea::RectTransform* UIAdaptScreenSafeArea::RectTrans_Container() {
  if (!rectTrans_Container) {
    trans_Container = GetTransform().Find("Container");
    if (!trans_Container) return nullptr;
    rectTrans_Container =
        Platform::Engine::HandleOf(TransformHelper::RectTransform(trans_Container.Get()));
  }
  return rectTrans_Container.Get();
}
