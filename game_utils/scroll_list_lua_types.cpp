/*
 * Builds the script binding for the recycling scroll list and hands it to the registry with the
 * two handler types. RegisterScrollListLuaTypes is the entry point. It passes ScrollListBinder as
 * a function, and that function describes the class on a local binder and returns it by value. No
 * state is kept here, so the script-side names exist only as the string literals below, and
 * scripts depend on their exact spelling.
 */
#include "game_utils/scroll_list_lua_types.h"

#include <cstdint>
#include <utility>

#include "game_utils/un_change_size_infinity_scroll.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::Lua::ClassBinder;
using ScrollList = UnChangeSizeInfinityScroll;

// Plain member pointers expose list operations unchanged; lambdas appear where the script
// signature differs from the member's, as with the static lookups that take a scene object.
ClassBinder<ScrollList> ScrollListBinder() {
  ClassBinder<ScrollList> b("UnChangeSizeInfinityScroll");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Constant("ScrollForce_Vertical", ScrollList::ScrollForce_Vertical)
      .Constant("ScrollForce_Horizontal", ScrollList::ScrollForce_Horizontal)
      .Constant("JumpToFirst", ScrollList::JumpToFirst)
      .Constant("JumpToLast", ScrollList::JumpToLast)
      .Constant("JumpToKeep", ScrollList::JumpToKeep)
      .Static("Get", [](const SceneObject& o) { return o.GetComponent<ScrollList>(); },
              {"gameObject"})
      .Static("Add", [](SceneObject& o) { return o.AddComponent<ScrollList>(); }, {"gameObject"})
      .Property("ScrollView", [](ScrollList& s) { return s.ScrollView(); })
      .Field("Spacing", &ScrollList::Spacing)
      .Field("HandlerSetItemInfo", &ScrollList::HandlerSetItemInfo)
      .Field("HandlerDeleteItemAsync", &ScrollList::HandlerDeleteItemAsync)
      .Property("DataCount", &ScrollList::DataCount, &ScrollList::SetDataCount)
      .Property("NeedEnableScroll", &ScrollList::NeedEnableScroll)
      .Property("ScrollForce", &ScrollList::ScrollForce, &ScrollList::SetScrollForce)
      .Method("Set", &ScrollList::Set, {"itemPrefab", "childSize", "sethandler", "lineCount"})
      .Method("ChangeScrollViewSize", &ScrollList::ChangeScrollViewSize, {"refresh"})
      .Method("ReloadData", &ScrollList::ReloadData, {"totalDatas", "keepPos"})
      .Method("ReloadDataAsync", &ScrollList::ReloadDataAsync,
              {"totalDatas", "callback", "jumpStyle"})
      .Method("ReloadDataAsync",
              [](ScrollList& s, int32_t totalDatas, ScrollList::Callback callback) {
                // Two-argument form of the name bound just above with three: it fills in
                // JumpToFirst as the jump style. The callback arrives by value, so it can be moved
                // on.
                s.ReloadDataAsync(totalDatas, std::move(callback), ScrollList::JumpToFirst);
              },
              {"totalDatas", "callback"})
      .Method("JumpToIndex", &ScrollList::JumpToIndex, {"index"})
      .Method("JumpToIndexAsync", &ScrollList::JumpToIndexAsync,
              {"index", "time", "finishCallback"})
      .Method("ToFirst", &ScrollList::ToFirst)
      .Method("ToLast", &ScrollList::ToLast)
      .Method("RefreshView", &ScrollList::RefreshView, {"dataCount"})
      .Method("UpdateItem", &ScrollList::UpdateItem, {"index"})
      .Method("DeleteItem", &ScrollList::DeleteItem, {"index"})
      .Method("OnDeleteAnimationPlayingCallback", &ScrollList::OnDeleteAnimationPlayingCallback,
              {"transIndex", "interval"})
      .Method("OnAsyncDeleteItemCallback", &ScrollList::OnAsyncDeleteItemCallback, {"transIndex"})
      .Method("SetItemInfo", &ScrollList::SetItemInfo, {"transform", "valueIndex"});
  // The chained calls above configured b in place and their result was dropped, so b itself
  // carries every entry.
  return b;
}

}  // namespace

void RegisterScrollListLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // This name matches the one given to the binder's constructor; change both together.
  registry.AddBinder("UnChangeSizeInfinityScroll", &ScrollListBinder);
  // The template argument selects the C++ handler type and the string is its registered name.
  // Nothing ties the two at compile time, so renaming the type leaves the string as it was.
  registry.AddHook<ScrollList::SetItemInfoHandler>(
      "UnChangeSizeInfinityScroll::SetItemInfoHandler");
  registry.AddHook<ScrollList::DeleteItemAsyncHandler>(
      "UnChangeSizeInfinityScroll::DeleteItemAsyncHandler");
}
