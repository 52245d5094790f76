#pragma once

// Native values in scripts.
//
// Objects (CommonLang::Object held by Ref) appear as userdata holding a
// weak handle: the script never keeps an object alive, and once it is
// gone every use of the handle raises "destroyed object". An object that
// a member read or call hands out and that nothing else holds (a new
// position, a new list) is owned by its handle instead. Boxed value
// records are copies the userdata owns. Two handles of one object are
// equal. An object pushed again mostly comes back as the handle it had (a
// state keeps the few hundred it handed out last), which spares making a
// new one; when it does is the same on every run, but only `==` is
// promised.
//
// Members reach scripts only through the type's registered description:
// `obj.Name` reads a field or property, `obj.Name = v` writes a settable
// one, `obj:Name(...)` calls a method, chosen among same-named methods by
// the number of arguments. Members of base types are found too. A state
// looks a name up once per type and keeps what it found (not what it did
// not find), so later uses of the name cost one table lookup; reading a
// method gives the same function each time.
//
// Lists and one-dimensional arrays are sequences as tables are: `#list`
// and `list.Count` give the element count, `list[i]` (i from 1 to #list)
// reads an element (nil past the end) and `list[i] = v` replaces one (v
// never nil, but for a list of strings), so ipairs walks them.

#include <exception>
#include <string>
#include <vector>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/lang/object.h"

struct lua_State;

namespace Platform::Lua {

// What one outermost call of a battle state did, heard while it ran (set
// LuaCore::watch): the fields of native objects it read, with the values
// they gave, and how many functions Lua called in it, its own included.
// Field reads and handle comparisons are the only calls that change
// nothing; a call that made no other, allocated nothing and wrote nothing
// outside its own registers would answer the same again while no script
// code runs in the state and the fields hold their values.
struct CallWatch {
  struct FieldRead {
    CommonLang::WeakRef<CommonLang::Object> owner;
    const CommonLang::Object* object = nullptr;
    const CommonLang::MemberMeta* field = nullptr;
    CommonLang::Dyn value;
  };
  std::vector<FieldRead> reads;
  int calls = 0;       // counted by the state's hook
  int sideFree = 0;    // of those, field reads and comparisons
  bool other = false;  // a native use that is not a plain field read

  void Clear() noexcept {
    reads.clear();
    calls = sideFree = 0;
    other = false;
  }
  // True when the call made no other call than its own and those that
  // change nothing.
  bool OnlyReads() const noexcept { return !other && calls == sideFree + 1; }
  // True when every field read would give its value again now.
  bool ReadsHold() const;
};

// Sets up the metatable of native handles in L. Once per state.
void InstallObjectBinding(lua_State* L);

// Pushes a native handle; nil for null.
void PushObject(lua_State* L, const CommonLang::Ref<CommonLang::Object>& obj);
// Pushes a native handle that owns the object when the caller's reference
// was its only holder (`onlyHolder`: a new object a bound function hands
// out, whose weak handle would be dead at once), else a weak one as
// PushObject.
void PushSharedObject(lua_State* L, const CommonLang::Ref<CommonLang::Object>& obj, bool onlyHolder);
// Pushes a dynamic value: nil, boolean, integer, number, string, or a
// native handle.
void PushDyn(lua_State* L, const CommonLang::Dyn& value);

// True when the value at `idx` is a native handle (alive or not).
bool IsNativeHandle(lua_State* L, int idx);
// The object of the native handle at `idx`; null when the value is no
// handle or its object is gone.
CommonLang::Ref<CommonLang::Object> ToObject(lua_State* L, int idx);

// Converts the value at `idx` into a value of `type` for argument `argNo`
// of `funcName`; raises a Lua error when it does not fit (a number with a
// fraction for an integer, out of range, wrong kind, destroyed object).
// Only inside a function Lua called.
CommonLang::Dyn CheckValue(lua_State* L, int idx, const CommonLang::TypeMeta& type,
                           const char* funcName, int argNo);

// The text a native failure becomes in a script: "Kind: message" for the
// library's own errors (the cause of an invocation failure rather than the
// wrapper), the plain message otherwise.
std::string DescribeNativeError(const std::exception& e);

// Raises `message` as a Lua error. Never returns.
[[noreturn]] void RaiseError(lua_State* L, const std::string& message);

// Runs the body of a function Lua called; a native exception becomes a
// Lua error instead of unwinding through the interpreter. Lua's own error
// signal is no std::exception and passes through untouched.
template <class F>
int NativeGuard(lua_State* L, F&& body) {
  std::string message;
  try {
    return body();
  } catch (const std::exception& e) {
    message = DescribeNativeError(e);
  }
  RaiseError(L, message);
}

}  // namespace Platform::Lua
