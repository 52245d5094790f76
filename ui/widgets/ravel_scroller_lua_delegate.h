#pragma once

// RavelScrollerLuaDelegate: the scroll-list data source of the script
// layer. It works as RavelScrollerDelegate with a script table as the
// collection (its sequence 1..#t are the elements) and the LuaScript
// components of a cell view as its view components. AddItem and
// RemoveItem change the script's own table.
//
// Threading: main thread only (the script state's thread).

#include <cstdint>
#include <functional>

#include "platform/engine/engine_object.h"
#include "platform/lua/lua_state.h"
#include "platform/scroller/scroller.h"

class LuaScript;

class RavelScrollerLuaDelegate : public Platform::Scroller::IScrollerDelegate {
 public:
  using Scroller = Platform::Scroller::Scroller;
  using CellView = Platform::Scroller::ScrollerCellView;
  using LuaRef = Platform::Lua::LuaRef;
  using DelegateCellSize = std::function<float(const LuaRef&)>;
  using DelegateOnElementUpdate = std::function<void(LuaScript*, const LuaRef&, CellView*)>;
  using DelegateOnElementRemove = std::function<void(LuaScript*, CellView*)>;

  static std::shared_ptr<RavelScrollerLuaDelegate> create();

  int32_t ElementPreCell = 1;
  bool IsCloneChild = false;
  Platform::Engine::Handle<CellView> CellPrefab;
  DelegateCellSize CellSize;
  DelegateOnElementUpdate OnElementUpdate;
  DelegateOnElementRemove OnElementRemove;

  // The table itself (nil when unset).
  const LuaRef& GetElements() const noexcept { return _elements; }
  // A table or nil; anything else is refused with LuaError.
  void SetElements(LuaRef elements);

  int32_t GetNumberOfCells(Scroller& scroller) override;
  float GetCellViewSize(Scroller& scroller, int32_t cellIndex) override;
  CellView* GetCellView(Scroller& scroller, int32_t cellIndex, int32_t cellViewIndex) override;
  CellView* CreateCellView(Scroller& scroller, Platform::Engine::Transform& parent) override;
  void UpdateCellView(CellView& cellView, int32_t cellIndex) override;
  // The `index`-th script of the cell view gets OnElementRemove; an index
  // outside its scripts calls nothing.
  void RemoveCellView(CellView* cellView, int32_t index);

  // Appends a table; nothing without a collection.
  void AddItem(LuaRef data);
  void RemoveItem(int32_t index);
  int32_t GetItemCount() const noexcept { return _element_count; }

  static void checkAndCloneChild(Platform::Engine::Transform* parent, int32_t count);

 private:
  int32_t Length() const;
  // Element `index` (from 0); an empty reference when there is none.
  LuaRef At(int32_t index) const;
  void Recount() { _element_count = Length(); }

  LuaRef _elements;
  int32_t _element_count = 0;
};
