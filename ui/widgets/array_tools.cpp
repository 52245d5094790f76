/*
 * Makes the empty containers and binds their makers for scripts. The three array makers share one
 * template that checks the length, while the list makers just create a new list. No state is kept,
 * so each call gives a fresh container owned through the returned pointer.
 */
#include "ui/widgets/array_tools.h"

#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace Game::Util {

namespace {

// A length of 3 gives three value-initialised elements, and 0 gives an empty array, which is not
// the same as the null returned for a negative length.
template <class E>
std::shared_ptr<std::vector<E>> ArrayToolsOfLength(int32_t length) {
  // Must come before the cast: -1 turned into size_t becomes the largest size, and the vector
  // constructor would throw.
  if (length < 0) return nullptr;
  return std::make_shared<std::vector<E>>(static_cast<size_t>(length));
}

}  // namespace

std::shared_ptr<std::vector<CommonLang::Ref<CommonLang::Object>>> ArrayTools::CreateArray(int32_t length) {
  return ArrayToolsOfLength<CommonLang::Ref<CommonLang::Object>>(length);
}

std::shared_ptr<std::vector<int32_t>> ArrayTools::CreateIntArray(int32_t length) {
  return ArrayToolsOfLength<int32_t>(length);
}

std::shared_ptr<std::vector<int64_t>> ArrayTools::CreateLongArray(int32_t length) {
  return ArrayToolsOfLength<int64_t>(length);
}

CommonLang::Ref<CommonLang::List<int32_t>> ArrayTools::CreateIntList() {
  return CommonLang::New<CommonLang::List<int32_t>>();
}

CommonLang::Ref<CommonLang::List<int64_t>> ArrayTools::CreateLongList() {
  return CommonLang::New<CommonLang::List<int64_t>>();
}

CommonLang::Ref<CommonLang::List<std::string>> ArrayTools::CreateStringList() {
  return CommonLang::New<CommonLang::List<std::string>>();
}

}  // namespace Game::Util

namespace {

// The quoted names are what scripts call, so renaming a C++ function leaves scripts working as
// long as its string stays.
Platform::Lua::ClassBinder<Game::Util::ArrayTools> ArrayToolsLuaBinder() {
  using A = Game::Util::ArrayTools;
  Platform::Lua::ClassBinder<A> b("ArrayTools");
  b.Static("CreateArray", &A::CreateArray, {"length"})
      .Static("CreateIntArray", &A::CreateIntArray, {"length"})
      .Static("CreateLongArray", &A::CreateLongArray, {"length"})
      .Static("CreateIntList", &A::CreateIntList)
      .Static("CreateLongList", &A::CreateLongList)
      .Static("CreateStringList", &A::CreateStringList);
  return b;
}

}  // namespace

void RegisterUiArrayToolsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.Util.ArrayTools", &ArrayToolsLuaBinder);
}
