/*
 * Describes RavelScrollerLuaDelegate to the script layer and registers it with its three hook
 * types. The binder maps script names to the delegate's fields and methods, with small lambdas
 * where the C++ side takes references, since a script may pass nil. Nil is treated by argument: a
 * missing list raises an error, while a missing parent or cell view makes the call do nothing.
 */
#include "ui/widgets/ravel_scroller_lua_types.h"

#include <utility>

#include "platform/engine/transform.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/scroller/scroller.h"
#include "ui/widgets/ravel_scroller_lua_delegate.h"

namespace {

using Platform::Lua::ClassBinder;
using Platform::Lua::LuaRef;
using Platform::Scroller::Scroller;
using Platform::Scroller::ScrollerCellView;

// The scroll list's calls need a list; a script passing nil gets an error.
Scroller& RavelLuaListOf(Scroller* list) {
  if (list == nullptr) throw Platform::Lua::LuaError("a scroll list is required");
  return *list;
}

// Elements is bound as a property rather than a field so that a script's assignment goes through
// SetElements, with its table check and recount. The plain fields are written directly, so a
// change to ElementPreCell takes effect the next time the list asks for cells or updates one.
ClassBinder<RavelScrollerLuaDelegate> RavelLuaDelegateBinder() {
  using D = RavelScrollerLuaDelegate;
  ClassBinder<D> b("RavelScrollerLuaDelegate");
  // The names in braces are those given to the script side and differ from the C++ ones in places:
  // `dataIndex` there is `cellIndex` here, and the script's `cellIndex` is `cellViewIndex`.
  b.Static("create", &D::create)
      .Static("checkAndCloneChild", &D::checkAndCloneChild, {"parent", "count"})
      .Field("ElementPreCell", &D::ElementPreCell)
      .Field("IsCloneChild", &D::IsCloneChild)
      .Field("CellPrefab", &D::CellPrefab)
      .Field("CellSize", &D::CellSize)
      .Field("OnElementUpdate", &D::OnElementUpdate)
      .Field("OnElementRemove", &D::OnElementRemove)
      .Property(
          "Elements", [](const D& d) -> const LuaRef& { return d.GetElements(); },
          [](D& d, LuaRef elements) { d.SetElements(std::move(elements)); })
      .Method("GetNumberOfCells",
              [](D& d, Scroller* list) { return d.GetNumberOfCells(RavelLuaListOf(list)); },
              {"scroller"})
      .Method("GetCellViewSize",
              [](D& d, Scroller* list, int32_t cellIndex) {
                // The delegate ignores the list for this call, yet a nil list still raises the
                // error, because the reference has to be formed first.
                return d.GetCellViewSize(RavelLuaListOf(list), cellIndex);
              },
              {"scroller", "dataIndex"})
      .Method("GetCellView",
              [](D& d, Scroller* list, int32_t cellIndex, int32_t cellViewIndex) {
                return d.GetCellView(RavelLuaListOf(list), cellIndex, cellViewIndex);
              },
              {"scroller", "dataIndex", "cellIndex"})
      .Method("CreateCellView",
              [](D& d, Scroller* list, Platform::Engine::Transform* parent) -> ScrollerCellView* {
                // Tested before the list, so a nil parent returns nil even when the list is nil
                // too.
                if (parent == nullptr) return nullptr;
                return d.CreateCellView(RavelLuaListOf(list), *parent);
              },
              {"scroller", "parent"})
      .Method("UpdateCellView",
              [](D& d, ScrollerCellView* view, int32_t index) {
                if (view != nullptr) d.UpdateCellView(*view, index);
              },
              {"cellView", "index"})
      .Method("RemoveCellView", &D::RemoveCellView, {"cellView", "index"})
      .Method("AddItem", &D::AddItem, {"data"})
      .Method("RemoveItem", &D::RemoveItem, {"index"})
      .Method("GetItemCount", &D::GetItemCount);
  return b;
}

}  // namespace

void RegisterUiListLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The binder is passed as a function, not as a built object, under the same name the binder
  // gives itself.
  registry.AddBinder("RavelScrollerLuaDelegate", &RavelLuaDelegateBinder);
  // Each std::function type held by a bound field is registered as a hook type; a new callback
  // signature on the delegate needs its own entry here.
  registry.AddHook<RavelScrollerLuaDelegate::DelegateCellSize>(
      "RavelScrollerLuaDelegate::DelegateCellSize");
  registry.AddHook<RavelScrollerLuaDelegate::DelegateOnElementUpdate>(
      "RavelScrollerLuaDelegate::DelegateOnElementUpdate");
  registry.AddHook<RavelScrollerLuaDelegate::DelegateOnElementRemove>(
      "RavelScrollerLuaDelegate::DelegateOnElementRemove");
}
