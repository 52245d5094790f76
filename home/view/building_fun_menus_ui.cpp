/*
 * Finds the child RewardsTrans on creation unless the handle is already set.
 */
#include "home/view/building_fun_menus_ui.h"

#include "platform/engine/transform.h"

void BuildingFunMenusUI::OnCreate() {
  LifecycleComp::OnCreate();
  if (!RewardsTrans) RewardsTrans = GetTransform().Find("RewardsTrans");
}
