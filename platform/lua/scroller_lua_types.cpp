/*
 * Exposes the scroll list's two component types to Lua. Each binder function describes one class:
 * its Lua name, its base binder and the members scripts can use. RegisterScrollerLuaTypes hands
 * the registry the binder functions themselves, not finished binders.
 */
#include "platform/lua/scroller_lua_types.h"

#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/scroller/scroller.h"

namespace Platform::Lua {

namespace {

ClassBinder<Scroller::ScrollerCellView> ScrollerCellViewBinder() {
  using Scroller::ScrollerCellView;
  ClassBinder<ScrollerCellView> b("ScrollerCellView");
  b.Base(EngineBehaviourBinder())
      .Field("dataIndex", &ScrollerCellView::dataIndex)
      .Field("cellIndex", &ScrollerCellView::cellIndex)
      .Field("active", &ScrollerCellView::active);
  return b;
}

ClassBinder<Scroller::Scroller> ScrollerBinder() {
  using Scroller::Scroller;
  ClassBinder<Scroller> b("Scroller");
  // ReloadData is bound twice because a member pointer carries no default argument: the lambda
  // covers the call without arguments, which goes to factor 0, the top. NormalizedScrollPosition,
  // ScrollSize and NumberOfCells are given a getter only.
  b.Base(EngineBehaviourBinder())
      .Field("spacing", &Scroller::spacing)
      .Method("ReloadData", [](Scroller& s) { s.ReloadData(); })
      .Method("ReloadData", &Scroller::ReloadData, {"scrollPositionFactor"})
      .Method("RefreshActiveCellViews", &Scroller::RefreshActiveCellViews)
      .Property("ScrollPosition", &Scroller::GetScrollPosition, &Scroller::SetScrollPosition)
      .Property("NormalizedScrollPosition", &Scroller::GetNormalizedScrollPosition)
      .Property("ScrollSize", &Scroller::ScrollSize)
      .Property("NumberOfCells", &Scroller::NumberOfCells);
  return b;
}

}  // namespace

void RegisterScrollerLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("package: scroller", "", &ScrollerBinder);
  registry.AddBinder("package: cell view", "", &ScrollerCellViewBinder);
}

}  // namespace Platform::Lua
