// Decodes arbitrary bytes as a message body through the protocol id
// registry, the way a received frame is read. The first byte chooses the
// namespace (its low bits) and how the id is given: as an index into the
// namespace's id table (two bytes, so every class is in reach), or, with
// bit 7 set, as the raw 32-bit id (four bytes, little-endian; unknown and
// class-less ids included). The rest is the body. A body that decodes is
// serialized, decoded again and serialized again: our own bytes must read
// back, and the second pass must give the same bytes. Then a script's view
// of the message reads every field by name, lists element by element:
// a field the class has must read without an error, as its kind.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>
#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "net/lua_pb_view.h"
#include "net/net_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/pb_registry.h"

namespace {

[[noreturn]] void PbRegistryFuzzFail(const char* what, const std::string& type) {
  std::fprintf(stderr, "pb_registry_fuzzer: %s (%s)\n", what, type.c_str());
  std::abort();
}

// One script state for the whole run, with the protocol views bound and
// three helpers the walk calls protected: a view's field, a list's
// length, a list's element.
struct PbFuzzScripts {
  PbFuzzScripts() {
    Platform::Lua::LuaTypeRegistry registry;
    RegisterNetLuaTypes(registry);
    registry.RegisterAll(state.State());
    state.DoString("function PbFuzzGet(v, k) return v[k] end\n"
                   "function PbFuzzLen(l) return #l end\n",
                   "pb_registry_fuzzer");
  }
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

// Calls the global `helper` with the two values below the top (or the one
// value, for PbFuzzLen) and leaves its result; a raised error is a finding.
void PbFuzzCall(lua_State* L, const char* helper, int args, const std::string& type) {
  lua_getglobal(L, helper);
  lua_insert(L, -1 - args);
  if (lua_pcall(L, args, 1, 0) != LUA_OK) PbRegistryFuzzFail(lua_tostring(L, -1), type);
}

void PbFuzzCheckKind(lua_State* L, const google::protobuf::FieldDescriptor& field, const std::string& type) {
  using Cpp = google::protobuf::FieldDescriptor;
  int want = LUA_TNUMBER;
  if (field.cpp_type() == Cpp::CPPTYPE_BOOL) want = LUA_TBOOLEAN;
  if (field.cpp_type() == Cpp::CPPTYPE_STRING) want = LUA_TSTRING;
  if (field.cpp_type() == Cpp::CPPTYPE_MESSAGE) want = LUA_TUSERDATA;
  const int got = lua_type(L, -1);
  if (got != want && !(want == LUA_TUSERDATA && got == LUA_TNIL))
    PbRegistryFuzzFail(("field " + field.name() + " reads as " + lua_typename(L, got)).c_str(), type);
}

// Reads every field of the view on top of the stack (left there).
void PbFuzzWalk(lua_State* L, const google::protobuf::Descriptor& descriptor, int depth) {
  const std::string& type = descriptor.full_name();
  if (depth > 16) return;
  for (int i = 0; i < descriptor.field_count(); ++i) {
    const google::protobuf::FieldDescriptor& field = *descriptor.field(i);
    lua_pushvalue(L, -1);
    lua_pushstring(L, field.name().c_str());
    PbFuzzCall(L, "PbFuzzGet", 2, type);
    if (field.is_repeated()) {
      lua_pushvalue(L, -1);
      PbFuzzCall(L, "PbFuzzLen", 1, type);
      const lua_Integer count = lua_tointeger(L, -1);
      lua_pop(L, 1);
      for (lua_Integer n = 1; n <= count && n <= 64; ++n) {
        lua_pushvalue(L, -1);
        lua_pushinteger(L, n);
        PbFuzzCall(L, "PbFuzzGet", 2, type);
        PbFuzzCheckKind(L, field, type);
        if (lua_type(L, -1) == LUA_TUSERDATA) PbFuzzWalk(L, *field.message_type(), depth + 1);
        lua_pop(L, 1);
      }
    } else {
      PbFuzzCheckKind(L, field, type);
      if (lua_type(L, -1) == LUA_TUSERDATA) PbFuzzWalk(L, *field.message_type(), depth + 1);
    }
    lua_pop(L, 1);
  }
  lua_pushvalue(L, -1);
  lua_pushstring(L, "PbFuzzNoSuchField");
  PbFuzzCall(L, "PbFuzzGet", 2, type);
  if (!lua_isnil(L, -1)) PbRegistryFuzzFail("an unknown name reads a value", type);
  lua_pop(L, 1);
}

void PbFuzzReadInScript(google::protobuf::Message& message) {
  static PbFuzzScripts scripts;
  auto lock = scripts.state.Lock();
  lua_State* L = scripts.state.State().Raw();
  const int top = lua_gettop(L);
  LuaPbView::PushBorrowed(L, message, nullptr);
  if (LuaPbView::ToMessage(L, -1) != &message) PbRegistryFuzzFail("the view stands for another message", "");
  PbFuzzWalk(L, *message.GetDescriptor(), 0);
  lua_settop(L, top);
  lua_gc(L, LUA_GCCOLLECT);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A body with a text that is not UTF-8 is refused with a library log line;
  // refusing is the expected outcome, the line is noise.
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const PbRegistry& registry = PbRegistry::Get(kPbNamespaces[data[0] % std::size(kPbNamespaces)]);
  int32_t id = 0;
  size_t head = 0;
  if (data[0] & 0x80) {
    if (size < 5) return 0;
    id = static_cast<int32_t>(uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 |
                              uint32_t(data[4]) << 24);
    head = 5;
  } else {
    const size_t index = (size_t(data[1]) | size_t(data[2]) << 8) % registry.Entries().size();
    id = registry.Entries()[index].id;
    head = 3;
  }
  const std::string_view body(reinterpret_cast<const char*>(data) + head, size - head);

  const std::unique_ptr<google::protobuf::Message> message = registry.Decode(id, body);
  if (!message) {
    if (registry.DescriptorOf(id) == nullptr && registry.PrototypeOf(id) != nullptr)
      PbRegistryFuzzFail("a prototype without a class", std::to_string(id));
    return 0;
  }
  const std::string type = message->GetDescriptor()->full_name();
  if (message->GetDescriptor() != registry.DescriptorOf(id)) PbRegistryFuzzFail("decoded as another class", type);
  const std::string first = message->SerializeAsString();
  if (first.size() != message->ByteSizeLong()) PbRegistryFuzzFail("size and bytes disagree", type);
  const std::unique_ptr<google::protobuf::Message> again = registry.Decode(id, first);
  if (!again) PbRegistryFuzzFail("its own bytes do not decode", type);
  if (again->SerializeAsString() != first) PbRegistryFuzzFail("a second pass changes the bytes", type);
  PbFuzzReadInScript(*message);
  return 0;
}
