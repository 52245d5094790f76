#pragma once

// Game::Util::ArrayTools: empty native arrays and lists a script makes to
// hand to native calls that fill them. Arrays have a fixed length of nulls
// or zeros (a negative length gives none); lists start empty. Scripts see
// both as native containers they read and write through.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"

namespace Platform::Lua {
class LuaTypeRegistry;
}

namespace Game::Util {

class ArrayTools {
 public:
  static std::shared_ptr<std::vector<CommonLang::Ref<CommonLang::Object>>> CreateArray(int32_t length);
  static std::shared_ptr<std::vector<int32_t>> CreateIntArray(int32_t length);
  static std::shared_ptr<std::vector<int64_t>> CreateLongArray(int32_t length);
  static CommonLang::Ref<CommonLang::List<int32_t>> CreateIntList();
  static CommonLang::Ref<CommonLang::List<int64_t>> CreateLongList();
  static CommonLang::Ref<CommonLang::List<std::string>> CreateStringList();
};

}  // namespace Game::Util

// Scripts reach ArrayTools as "Game.Util.ArrayTools".
void RegisterUiArrayToolsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
