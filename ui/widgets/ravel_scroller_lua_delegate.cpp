/*
 * Feeds a scroll list from a Lua table, spreading the elements over cells of ElementPreCell each
 * and handing every LuaScript in a cell view its element through a hook. The list asks for a cell
 * count, then for each cell's size and view; GetCellView obtains the view, adds missing children
 * when IsCloneChild is set, and fills it through UpdateCellView. Element indexes are counted from
 * 0 on this side and from 1 in the table. SetElements, AddItem and RemoveItem each end in Recount,
 * which refreshes the cached count that UpdateCellView tests against.
 */
#include "ui/widgets/ravel_scroller_lua_delegate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "frame/lua_script.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_table_view.h"
#include "ui/widgets/ravel_scroller_delegate.h"

namespace RavelScrollerLists {

// Makes the first `count` children active and the rest inactive, copying child 0 for those
// missing. With one child and a count of 3, child 0 is activated and two copies follow; with five
// children and a count of 3, children 3 and 4 are switched off. A parent without children is left
// alone, as there is nothing to copy.
void CheckAndCloneChild(Platform::Engine::Transform* parent, int32_t count) {
  if (parent == nullptr || parent->ChildCount() == 0) return;
  const Platform::Engine::Handle<Platform::Engine::Transform> model = parent->GetChild(0);
  const int32_t total = std::max(parent->ChildCount(), count);
  for (int32_t i = 0; i < total; ++i) {
    // ChildCount is read again on each pass because the copies made below are added under the same
    // parent.
    if (i < parent->ChildCount()) {
      parent->GetChild(i)->GetSceneObject().SetActive(i < count);
      continue;
    }
    if (!model) return;
    parent->GetSceneObject().GetRuntime().Instantiate(model->GetSceneObject(), parent);
  }
}

Platform::Scroller::ScrollerCellView* CreateCellViewCopy(
    const Platform::Engine::Handle<Platform::Scroller::ScrollerCellView>& prefab,
    Platform::Engine::Transform& parent) {
  if (!prefab) return nullptr;
  const Platform::Engine::Handle<Platform::Engine::SceneObject> made =
      prefab->GetSceneObject().GetRuntime().Instantiate(prefab->GetSceneObject(), &parent);
  if (!made) return nullptr;
  made->GetTransform().SetParent(&parent);
  // Position and rotation are reset relative to the parent; the copy's scale is not touched here.
  made->GetTransform().SetLocalPosition({0, 0, 0});
  made->GetTransform().SetLocalEulerAngles({0, 0, 0});
  return made->GetComponent<Platform::Scroller::ScrollerCellView>().Get();
}

// Division rounded up, so a partly filled last cell still counts: 7 elements at 3 per cell give (7
// + 2) / 3 = 3 cells, and 6 give 8 / 3 = 2.
int32_t CellsFor(int32_t count, int32_t perCell) {
  if (count <= 0) return 0;
  if (perCell <= 0) return 0;  // no element fits a cell of none
  return (count + perCell - 1) / perCell;
}

}  // namespace RavelScrollerLists

namespace {

// The cell view's scripts, in hierarchy order, inactive ones included.
std::vector<Platform::Engine::Handle<LuaScript>> RavelLuaScriptsOf(
    Platform::Scroller::ScrollerCellView& cellView) {
  return cellView.GetSceneObject().GetComponentsInChildren<LuaScript>(true);
}

}  // namespace

std::shared_ptr<RavelScrollerLuaDelegate> RavelScrollerLuaDelegate::create() {
  return std::make_shared<RavelScrollerLuaDelegate>();
}

void RavelScrollerLuaDelegate::SetElements(LuaRef elements) {
  // An unset reference skips the type test and clears the collection. The test comes before the
  // assignment, so a refused value leaves the old table and count in place, and the probe is
  // popped before the throw to keep the Lua stack balanced.
  if (elements.IsValid()) {
    lua_State* L = elements.Push();
    const bool table = lua_type(L, -1) == LUA_TTABLE;
    lua_pop(L, 1);
    if (!table) throw Platform::Lua::LuaError("RavelScrollerLuaDelegate.Elements takes a table");
  }
  _elements = std::move(elements);
  Recount();
}

int32_t RavelScrollerLuaDelegate::Length() const {
  if (!_elements.IsValid()) return 0;
  return Platform::Lua::LuaTableView(_elements).Length();
}

RavelScrollerLuaDelegate::LuaRef RavelScrollerLuaDelegate::At(int32_t index) const {
  if (!_elements.IsValid() || index < 0) return {};
  // Lua sequences start at 1, so element 0 is read from slot 1.
  return Platform::Lua::LuaTableView(_elements).TableAt(index + 1);
}

int32_t RavelScrollerLuaDelegate::GetNumberOfCells(Scroller& /*scroller*/) {
  return RavelScrollerLists::CellsFor(Length(), ElementPreCell);
}

float RavelScrollerLuaDelegate::GetCellViewSize(Scroller& /*scroller*/, int32_t cellIndex) {
  // The element at the cell's own index, as the scripts' grids expect.
  if (!CellSize) return 0;
  return CellSize(At(cellIndex));
}

RavelScrollerLuaDelegate::CellView* RavelScrollerLuaDelegate::GetCellView(
    Scroller& scroller, int32_t cellIndex, int32_t /*cellViewIndex*/) {
  if (!CellPrefab) return nullptr;
  CellView& view = scroller.GetCellView(CellPrefab->GetSceneObject());
  // Must run before UpdateCellView, which collects the scripts found under the view: a child added
  // later would get no element in this pass.
  if (IsCloneChild) RavelScrollerLists::CheckAndCloneChild(&view.GetTransform(), ElementPreCell);
  UpdateCellView(view, cellIndex);
  return &view;
}

RavelScrollerLuaDelegate::CellView* RavelScrollerLuaDelegate::CreateCellView(
    Scroller& /*scroller*/, Platform::Engine::Transform& parent) {
  return RavelScrollerLists::CreateCellViewCopy(CellPrefab, parent);
}

void RavelScrollerLuaDelegate::UpdateCellView(CellView& cellView, int32_t cellIndex) {
  if (!OnElementUpdate) return;
  const auto scripts = RavelLuaScriptsOf(cellView);
  for (size_t k = 0; k < scripts.size(); ++k) {
    // Script k of a cell shows element cellIndex * ElementPreCell + k; with 3 per cell, script 1
    // of cell 2 gets element 7. The product is taken in 64 bits so that it cannot overflow before
    // the range test.
    const int64_t e = static_cast<int64_t>(cellIndex) * ElementPreCell + static_cast<int64_t>(k);
    // Past the last element the hook is still called, with an empty reference, so a script in a
    // partly filled cell learns that it has nothing to show.
    const LuaRef element = e >= 0 && e < _element_count ? At(static_cast<int32_t>(e)) : LuaRef{};
    OnElementUpdate(scripts[k].Get(), element, &cellView);
  }
}

void RavelScrollerLuaDelegate::RemoveCellView(CellView* cellView, int32_t index) {
  if (!OnElementRemove || cellView == nullptr) return;
  const auto scripts = RavelLuaScriptsOf(*cellView);
  if (index < 0 || static_cast<size_t>(index) >= scripts.size()) return;
  OnElementRemove(scripts[static_cast<size_t>(index)].Get(), cellView);
}

void RavelScrollerLuaDelegate::AddItem(LuaRef data) {
  if (!_elements.IsValid()) return;
  {
    auto lock = _elements.Lock();
    lua_State* L = _elements.Push();
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
    if (data.IsEmpty())
      lua_pushnil(L);
    else
      data.Push();
    // The table now lies below the pushed value, hence -2, and the call pops the value. An empty
    // `data` stores nil at n + 1, which adds no element.
    lua_rawseti(L, -2, n + 1);
    lua_pop(L, 1);
  }
  Recount();
}

void RavelScrollerLuaDelegate::RemoveItem(int32_t index) {
  if (!_elements.IsValid() || index < 0 || index >= Length()) return;
  {
    auto lock = _elements.Lock();
    lua_State* L = _elements.Push();
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
    // As table.remove: the later elements move down one.
    for (lua_Integer i = index + 1; i < n; ++i) {
      lua_rawgeti(L, -1, i + 1);
      lua_rawseti(L, -2, i);
    }
    lua_pushnil(L);
    lua_rawseti(L, -2, n);
    lua_pop(L, 1);
  }
  Recount();
}

void RavelScrollerLuaDelegate::checkAndCloneChild(Platform::Engine::Transform* parent,
                                                  int32_t count) {
  RavelScrollerLists::CheckAndCloneChild(parent, count);
}
