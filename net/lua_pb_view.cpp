#include "net/lua_pb_view.h"

#include <bit>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>
#include <new>
#include <type_traits>
#include <utility>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <lua.hpp>

#include "base/lang/utf.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_object.h"

namespace {

namespace pb = google::protobuf;
using Platform::Lua::LuaError;

// Registry keys (by address).
const char kPbViewMetasKey = 0;   // Descriptor* -> metatable of its views
const char kPbViewMarkKey = 0;    // set in every view metatable
const char kPbFieldCacheKey = 0;  // in every view metatable: its type's PbFieldCache
const char kPbListMetaKey = 0;    // the list proxies' metatable
const char kPbTypeMetaKey = 0;    // the message type tables' metatable
const char kPbNamespacesKey = 0;  // namespace name -> table

// Tables nested deeper than this are refused when building a message.
constexpr int kPbMaxFillDepth = 64;

// What the views of one message tree share: one per top message, however
// often it is pushed, so every view of the tree sees what a write destroys.
struct PbTree {
  std::shared_ptr<const void> keep;  // the owner; null for a bare borrow
  pb::Message* top = nullptr;
  // Messages below the top that views or lists were made of, each with
  // the generation it was entered with; a message leaves when it is
  // destroyed (or emptied for reuse), so its old views read as stale.
  std::unordered_map<const pb::Message*, uint64_t> alive;
  uint64_t nextGeneration = 1;
  bool registered = false;  // in the tree table (a scratch tree is not)

  PbTree() = default;
  PbTree(const PbTree&) = delete;
  PbTree& operator=(const PbTree&) = delete;
  ~PbTree();

  uint64_t Enter(const pb::Message* m) {
    if (m == top) return 0;
    const auto [it, added] = alive.try_emplace(m, nextGeneration);
    if (added) ++nextGeneration;
    return it->second;
  }
  bool IsLive(const pb::Message* m, uint64_t generation) const {
    if (m == top) return true;
    const auto it = alive.find(m);
    return it != alive.end() && it->second == generation;
  }
  // `gone` and everything below it are about to be destroyed or emptied.
  void Forget(const pb::Message& gone) {
    if (alive.empty()) return;
    alive.erase(&gone);
    const pb::Reflection* r = gone.GetReflection();
    std::vector<const pb::FieldDescriptor*> fields;
    r->ListFields(gone, &fields);
    for (const pb::FieldDescriptor* f : fields) {
      if (f->cpp_type() != pb::FieldDescriptor::CPPTYPE_MESSAGE) continue;
      if (f->is_repeated()) {
        for (int i = 0, n = r->FieldSize(gone, f); i < n; ++i) Forget(r->GetRepeatedMessage(gone, f, i));
      } else {
        Forget(r->GetMessage(gone, f));
      }
    }
  }
  // The message elements of `f` in `m` are about to go.
  void ForgetElements(const pb::Message& m, const pb::FieldDescriptor* f) {
    if (alive.empty() || f->cpp_type() != pb::FieldDescriptor::CPPTYPE_MESSAGE) return;
    const pb::Reflection* r = m.GetReflection();
    for (int i = 0, n = r->FieldSize(m, f); i < n; ++i) Forget(r->GetRepeatedMessage(m, f, i));
  }
};

// The live tree of each top message.
struct PbTreeTable {
  std::mutex lock;
  std::unordered_map<const pb::Message*, std::weak_ptr<PbTree>> trees;
};

PbTreeTable& ThePbTrees() {
  static PbTreeTable table;
  return table;
}

PbTree::~PbTree() {
  if (!registered) return;
  PbTreeTable& table = ThePbTrees();
  const std::lock_guard<std::mutex> hold(table.lock);
  const auto it = table.trees.find(top);
  if (it != table.trees.end() && it->second.expired()) table.trees.erase(it);
}

std::shared_ptr<PbTree> PbTreeOf(pb::Message* top, std::shared_ptr<const void> keep) {
  PbTreeTable& table = ThePbTrees();
  const std::lock_guard<std::mutex> hold(table.lock);
  std::weak_ptr<PbTree>& slot = table.trees[top];
  std::shared_ptr<PbTree> tree = slot.lock();
  if (tree == nullptr) {
    tree = std::make_shared<PbTree>();
    tree->top = top;
    tree->registered = true;
    slot = tree;
  }
  if (tree->keep == nullptr) tree->keep = std::move(keep);
  return tree;
}

// How a field reads: its kind, fixed when its type's metatable is made.
struct PbFieldInfo {
  static constexpr int kRepeated = 0;  // below every cpp type
  const pb::FieldDescriptor* field = nullptr;
  int kind = kRepeated;  // kRepeated or the field's cpp type
};

// The fields of one type by the address of their name's string, filled
// as scripts read them. Lua interns strings of up to 40 bytes and the
// type's name table keeps every field name alive, so while the state
// lives such an address names one field, and no other live value has it:
// a hit needs no table lookup, no look at the key's type and none at the
// name's text. Only field names go in, and there are twice as many slots
// as fields, so a probe always ends at the name or at an empty slot.
// Empty slots hold an address no key has (not null, which numbers give).
struct PbFieldCache {
  static constexpr size_t kMaxShortName = 40;
  static constexpr char kEmpty = 0;

  struct Slot {
    const void* name = &kEmpty;
    PbFieldInfo info;
  };

  size_t mask = 0;
  Slot* slots = nullptr;  // mask + 1 of them, in the same userdata

  // The slots a cache of `fields` fields takes.
  static size_t SlotsFor(int fields) { return std::bit_ceil(2 * static_cast<size_t>(fields) + 1); }

  size_t First(const void* name) const {
    const auto p = reinterpret_cast<uintptr_t>(name);
    return static_cast<size_t>((p >> 4) ^ (p >> 10)) & mask;
  }
  const PbFieldInfo* Find(const void* name) const {
    for (size_t i = First(name);; i = (i + 1) & mask) {
      const Slot& slot = slots[i];
      if (slot.name == name) return &slot.info;
      if (slot.name == &kEmpty) return nullptr;
    }
  }
  void Add(const void* name, const PbFieldInfo& info) {
    size_t i = First(name);
    while (slots[i].name != &kEmpty && slots[i].name != name) i = (i + 1) & mask;
    slots[i] = Slot{name, info};
  }
};
static_assert(std::is_trivially_destructible_v<PbFieldCache::Slot>);

struct PbViewBox {
  std::shared_ptr<PbTree> tree;
  pb::Message* message = nullptr;
  const pb::Reflection* reflection = nullptr;  // the message's, kept for the read path
  PbFieldCache* fields = nullptr;              // of its type, kept alive by its metatable
  uint64_t generation = 0;
  bool top = false;  // the tree's top: never stale
};

struct PbListBox {
  std::shared_ptr<PbTree> tree;
  pb::Message* owner = nullptr;
  const pb::FieldDescriptor* field = nullptr;
  uint64_t generation = 0;
};

[[noreturn]] void PbThrowStale() {
  throw LuaError("stale message view: the message it stood for was replaced or cleared; read the field again");
}

// --- boxes ---

PbViewBox* PbToViewBox(lua_State* L, int idx) {
  void* p = lua_touserdata(L, idx);
  if (p == nullptr || !lua_getmetatable(L, idx)) return nullptr;
  const bool isView = lua_rawgetp(L, -1, &kPbViewMarkKey) != LUA_TNIL;
  lua_pop(L, 2);
  return isView ? static_cast<PbViewBox*>(p) : nullptr;
}

PbListBox* PbToListBox(lua_State* L, int idx) {
  void* p = lua_touserdata(L, idx);
  if (p == nullptr || !lua_getmetatable(L, idx)) return nullptr;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kPbListMetaKey);
  const bool isList = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return isList ? static_cast<PbListBox*>(p) : nullptr;
}

// The view at 1 of a metamethod (Lua calls them only for views).
PbViewBox& PbSelfView(lua_State* L) { return *static_cast<PbViewBox*>(lua_touserdata(L, 1)); }

pb::Message& PbLiveMessage(const PbViewBox& box) {
  if (!box.top && !box.tree->IsLive(box.message, box.generation)) PbThrowStale();
  return *box.message;
}

PbListBox& PbSelfList(lua_State* L, const char* method) {
  PbListBox* box = PbToListBox(L, 1);
  if (box == nullptr)
    throw LuaError(std::string("list method '") + method + "' needs its list: call it as list:" + method + "(...)");
  if (!box->tree->IsLive(box->owner, box->generation)) PbThrowStale();
  return *box;
}

template <class Box>
int PbCollect(lua_State* L) {
  static_cast<Box*>(lua_touserdata(L, 1))->~Box();
  return 0;
}

std::string PbFieldName(const pb::FieldDescriptor* field) { return field->full_name(); }

// --- view metatables ---

int PbViewIndex(lua_State* L);
int PbViewNewIndex(lua_State* L);

int PbViewToString(lua_State* L) {
  // The type only: field values stay out of logs.
  luaL_getmetafield(L, 1, "__name");
  return 1;
}

int PbViewEq(lua_State* L) {
  PbViewBox* a = PbToViewBox(L, 1);
  PbViewBox* b = PbToViewBox(L, 2);
  lua_pushboolean(L, a != nullptr && b != nullptr && a->message == b->message ? 1 : 0);
  return 1;
}

// Pushes the metatable of views of `type`, made the first time: its
// __index and __newindex hold the type's field names.
void PbPushViewMeta(lua_State* L, const pb::Descriptor* type) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kPbViewMetasKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kPbViewMetasKey);
  }
  if (lua_rawgetp(L, -1, type) == LUA_TTABLE) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  lua_createtable(L, 0, 9);
  // Field names to each field's read info; the infos and the type's field
  // cache live in one userdata that __index keeps as its second upvalue.
  const int n = type->field_count();
  const size_t slots = PbFieldCache::SlotsFor(n);
  void* block = lua_newuserdatauv(
      L, sizeof(PbFieldCache) + sizeof(PbFieldCache::Slot) * slots + sizeof(PbFieldInfo) * static_cast<size_t>(n), 0);
  auto* cache = new (block) PbFieldCache();
  cache->slots = new (cache + 1) PbFieldCache::Slot[slots];
  cache->mask = slots - 1;
  auto* infos = new (cache->slots + slots) PbFieldInfo[static_cast<size_t>(n)];
  lua_createtable(L, 0, n);
  for (int i = 0; i < n; ++i) {
    const pb::FieldDescriptor* field = type->field(i);
    infos[i] = PbFieldInfo{field, field->is_repeated() ? PbFieldInfo::kRepeated : static_cast<int>(field->cpp_type())};
    lua_pushlightuserdata(L, &infos[i]);
    lua_setfield(L, -2, field->name().c_str());
  }
  lua_pushlightuserdata(L, cache);
  lua_rawsetp(L, -4, &kPbFieldCacheKey);
  lua_pushvalue(L, -1);
  lua_pushvalue(L, -3);
  lua_pushcclosure(L, PbViewIndex, 2);
  lua_setfield(L, -4, "__index");
  lua_remove(L, -2);
  lua_pushlightuserdata(L, const_cast<pb::Descriptor*>(type));
  lua_pushcclosure(L, PbViewNewIndex, 2);
  lua_setfield(L, -2, "__newindex");
  lua_pushstring(L, type->full_name().c_str());
  lua_setfield(L, -2, "__name");
  lua_pushcfunction(L, PbViewToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, PbViewEq);
  lua_setfield(L, -2, "__eq");
  lua_pushcfunction(L, PbCollect<PbViewBox>);
  lua_setfield(L, -2, "__gc");
  lua_pushstring(L, "message view");
  lua_setfield(L, -2, "__metatable");
  lua_pushboolean(L, 1);
  lua_rawsetp(L, -2, &kPbViewMarkKey);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, type);
  lua_remove(L, -2);
}

void PbPushView(lua_State* L, std::shared_ptr<PbTree> tree, pb::Message* message) {
  if (!lua_checkstack(L, 6)) throw LuaError("script stack overflow");
  const uint64_t generation = tree->Enter(message);
  void* memory = lua_newuserdatauv(L, sizeof(PbViewBox), 0);
  const bool top = message == tree->top;
  auto* box = new (memory) PbViewBox{std::move(tree), message, message->GetReflection(), nullptr, generation, top};
  PbPushViewMeta(L, message->GetDescriptor());
  lua_rawgetp(L, -1, &kPbFieldCacheKey);
  box->fields = static_cast<PbFieldCache*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  lua_setmetatable(L, -2);
}

void PbPushListMeta(lua_State* L);

void PbPushListOf(lua_State* L, std::shared_ptr<PbTree> tree, pb::Message* owner, const pb::FieldDescriptor* field) {
  if (!lua_checkstack(L, 4)) throw LuaError("script stack overflow");
  const uint64_t generation = tree->Enter(owner);
  void* memory = lua_newuserdatauv(L, sizeof(PbListBox), 0);
  new (memory) PbListBox{std::move(tree), owner, field, generation};
  PbPushListMeta(L);
  lua_setmetatable(L, -2);
}

// --- reading ---

void PbPushSingular(lua_State* L, const std::shared_ptr<PbTree>& tree, pb::Message& m, const pb::Reflection* r,
                    const pb::FieldDescriptor* f) {
  switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32: lua_pushinteger(L, r->GetInt32(m, f)); break;
    case pb::FieldDescriptor::CPPTYPE_INT64: lua_pushinteger(L, r->GetInt64(m, f)); break;
    case pb::FieldDescriptor::CPPTYPE_UINT32: lua_pushinteger(L, r->GetUInt32(m, f)); break;
    // The bits as they are: 2^63 and above read negative.
    case pb::FieldDescriptor::CPPTYPE_UINT64: lua_pushinteger(L, static_cast<lua_Integer>(r->GetUInt64(m, f))); break;
    case pb::FieldDescriptor::CPPTYPE_DOUBLE: lua_pushnumber(L, r->GetDouble(m, f)); break;
    case pb::FieldDescriptor::CPPTYPE_FLOAT: lua_pushnumber(L, r->GetFloat(m, f)); break;
    case pb::FieldDescriptor::CPPTYPE_BOOL: lua_pushboolean(L, r->GetBool(m, f) ? 1 : 0); break;
    case pb::FieldDescriptor::CPPTYPE_ENUM: lua_pushinteger(L, r->GetEnumValue(m, f)); break;
    case pb::FieldDescriptor::CPPTYPE_STRING: {
      std::string scratch;
      const std::string& text = r->GetStringReference(m, f, &scratch);
      lua_pushlstring(L, text.data(), text.size());
      break;
    }
    case pb::FieldDescriptor::CPPTYPE_MESSAGE:
      if (r->HasField(m, f)) {
        PbPushView(L, tree, r->MutableMessage(&m, f));
      } else {
        lua_pushnil(L);
      }
      break;
  }
}

void PbPushElement(lua_State* L, const std::shared_ptr<PbTree>& tree, pb::Message& m, const pb::FieldDescriptor* f,
                   int i) {
  const pb::Reflection* r = m.GetReflection();
  switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32: lua_pushinteger(L, r->GetRepeatedInt32(m, f, i)); break;
    case pb::FieldDescriptor::CPPTYPE_INT64: lua_pushinteger(L, r->GetRepeatedInt64(m, f, i)); break;
    case pb::FieldDescriptor::CPPTYPE_UINT32: lua_pushinteger(L, r->GetRepeatedUInt32(m, f, i)); break;
    case pb::FieldDescriptor::CPPTYPE_UINT64:
      lua_pushinteger(L, static_cast<lua_Integer>(r->GetRepeatedUInt64(m, f, i)));
      break;
    case pb::FieldDescriptor::CPPTYPE_DOUBLE: lua_pushnumber(L, r->GetRepeatedDouble(m, f, i)); break;
    case pb::FieldDescriptor::CPPTYPE_FLOAT: lua_pushnumber(L, r->GetRepeatedFloat(m, f, i)); break;
    case pb::FieldDescriptor::CPPTYPE_BOOL: lua_pushboolean(L, r->GetRepeatedBool(m, f, i) ? 1 : 0); break;
    case pb::FieldDescriptor::CPPTYPE_ENUM: lua_pushinteger(L, r->GetRepeatedEnumValue(m, f, i)); break;
    case pb::FieldDescriptor::CPPTYPE_STRING: {
      std::string scratch;
      const std::string& text = r->GetRepeatedStringReference(m, f, i, &scratch);
      lua_pushlstring(L, text.data(), text.size());
      break;
    }
    case pb::FieldDescriptor::CPPTYPE_MESSAGE: PbPushView(L, tree, r->MutableRepeatedMessage(&m, f, i)); break;
  }
}

// --- writing ---

// A script value read for a scalar field.
struct PbScalar {
  int64_t i = 0;
  double d = 0;
  bool b = false;
  std::string s;
};

[[noreturn]] void PbThrowBadValue(lua_State* L, int idx, const pb::FieldDescriptor* f, std::string_view expected) {
  throw LuaError("bad value for field '" + PbFieldName(f) + "' (" + Platform::Lua::ExpectedText(L, idx, expected) +
                 ")");
}

int64_t PbReadInteger(lua_State* L, int idx, const pb::FieldDescriptor* f, int64_t lo, int64_t hi) {
  if (lua_type(L, idx) != LUA_TNUMBER) PbThrowBadValue(L, idx, f, "integer");
  int isInteger = 0;
  const lua_Integer v = lua_tointegerx(L, idx, &isInteger);
  if (isInteger == 0)
    throw LuaError("bad value for field '" + PbFieldName(f) + "' (number has no integer representation)");
  if (v < lo || v > hi) throw LuaError("bad value for field '" + PbFieldName(f) + "' (integer out of range)");
  return v;
}

PbScalar PbReadScalar(lua_State* L, int idx, const pb::FieldDescriptor* f) {
  PbScalar out;
  constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
  switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32:
    case pb::FieldDescriptor::CPPTYPE_ENUM:
      out.i = PbReadInteger(L, idx, f, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
      break;
    case pb::FieldDescriptor::CPPTYPE_UINT32:
      out.i = PbReadInteger(L, idx, f, 0, std::numeric_limits<uint32_t>::max());
      break;
    case pb::FieldDescriptor::CPPTYPE_INT64:
    case pb::FieldDescriptor::CPPTYPE_UINT64:  // a negative integer stands for its bits
      out.i = PbReadInteger(L, idx, f, kMin64, kMax64);
      break;
    case pb::FieldDescriptor::CPPTYPE_DOUBLE:
    case pb::FieldDescriptor::CPPTYPE_FLOAT:
      if (lua_type(L, idx) != LUA_TNUMBER) PbThrowBadValue(L, idx, f, "number");
      out.d = lua_tonumber(L, idx);
      // A finite number beyond the float range has no float (infinities
      // and NaN pass as they are).
      if (f->cpp_type() == pb::FieldDescriptor::CPPTYPE_FLOAT && std::isfinite(out.d) &&
          std::fabs(out.d) > std::numeric_limits<float>::max())
        throw LuaError("bad value for field '" + PbFieldName(f) + "' (number out of range)");
      break;
    case pb::FieldDescriptor::CPPTYPE_BOOL:
      if (lua_type(L, idx) != LUA_TBOOLEAN) PbThrowBadValue(L, idx, f, "boolean");
      out.b = lua_toboolean(L, idx) != 0;
      break;
    case pb::FieldDescriptor::CPPTYPE_STRING: {
      if (lua_type(L, idx) != LUA_TSTRING) PbThrowBadValue(L, idx, f, "string");
      size_t size = 0;
      const char* text = lua_tolstring(L, idx, &size);
      out.s.assign(text, size);
      // The receiver refuses a message whose text is not UTF-8.
      if (f->type() == pb::FieldDescriptor::TYPE_STRING && !CommonLang::IsValidUtf8(out.s))
        throw LuaError("bad value for field '" + PbFieldName(f) + "' (text is not valid UTF-8)");
      break;
    }
    case pb::FieldDescriptor::CPPTYPE_MESSAGE: break;  // not a scalar
  }
  return out;
}

void PbSetScalar(pb::Message& m, const pb::FieldDescriptor* f, PbScalar v) {
  const pb::Reflection* r = m.GetReflection();
  switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&m, f, static_cast<int32_t>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&m, f, v.i); break;
    case pb::FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&m, f, static_cast<uint32_t>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&m, f, static_cast<uint64_t>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_DOUBLE: r->SetDouble(&m, f, v.d); break;
    case pb::FieldDescriptor::CPPTYPE_FLOAT: r->SetFloat(&m, f, static_cast<float>(v.d)); break;
    case pb::FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&m, f, v.b); break;
    case pb::FieldDescriptor::CPPTYPE_ENUM: r->SetEnumValue(&m, f, static_cast<int>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_STRING: r->SetString(&m, f, std::move(v.s)); break;
    case pb::FieldDescriptor::CPPTYPE_MESSAGE: break;
  }
}

void PbSetElement(pb::Message& m, const pb::FieldDescriptor* f, int i, PbScalar v) {
  const pb::Reflection* r = m.GetReflection();
  switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32: r->SetRepeatedInt32(&m, f, i, static_cast<int32_t>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_INT64: r->SetRepeatedInt64(&m, f, i, v.i); break;
    case pb::FieldDescriptor::CPPTYPE_UINT32: r->SetRepeatedUInt32(&m, f, i, static_cast<uint32_t>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_UINT64: r->SetRepeatedUInt64(&m, f, i, static_cast<uint64_t>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_DOUBLE: r->SetRepeatedDouble(&m, f, i, v.d); break;
    case pb::FieldDescriptor::CPPTYPE_FLOAT: r->SetRepeatedFloat(&m, f, i, static_cast<float>(v.d)); break;
    case pb::FieldDescriptor::CPPTYPE_BOOL: r->SetRepeatedBool(&m, f, i, v.b); break;
    case pb::FieldDescriptor::CPPTYPE_ENUM: r->SetRepeatedEnumValue(&m, f, i, static_cast<int>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_STRING: r->SetRepeatedString(&m, f, i, std::move(v.s)); break;
    case pb::FieldDescriptor::CPPTYPE_MESSAGE: break;
  }
}

void PbAddElement(pb::Message& m, const pb::FieldDescriptor* f, PbScalar v) {
  const pb::Reflection* r = m.GetReflection();
  switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32: r->AddInt32(&m, f, static_cast<int32_t>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_INT64: r->AddInt64(&m, f, v.i); break;
    case pb::FieldDescriptor::CPPTYPE_UINT32: r->AddUInt32(&m, f, static_cast<uint32_t>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_UINT64: r->AddUInt64(&m, f, static_cast<uint64_t>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_DOUBLE: r->AddDouble(&m, f, v.d); break;
    case pb::FieldDescriptor::CPPTYPE_FLOAT: r->AddFloat(&m, f, static_cast<float>(v.d)); break;
    case pb::FieldDescriptor::CPPTYPE_BOOL: r->AddBool(&m, f, v.b); break;
    case pb::FieldDescriptor::CPPTYPE_ENUM: r->AddEnumValue(&m, f, static_cast<int>(v.i)); break;
    case pb::FieldDescriptor::CPPTYPE_STRING: r->AddString(&m, f, std::move(v.s)); break;
    case pb::FieldDescriptor::CPPTYPE_MESSAGE: break;
  }
}

void PbFillMessage(lua_State* L, int idx, pb::Message& m, int depth);

// Makes `into` (empty, of the field's message type) the message the value
// at `idx` describes: a view of that type (copied) or a table of fields.
void PbBuildMessage(lua_State* L, int idx, pb::Message& into, const pb::FieldDescriptor* f, int depth) {
  if (PbViewBox* box = PbToViewBox(L, idx)) {
    const pb::Message& source = PbLiveMessage(*box);
    if (source.GetDescriptor() != into.GetDescriptor())
      PbThrowBadValue(L, idx, f, into.GetDescriptor()->full_name());
    into.CopyFrom(source);
    return;
  }
  if (lua_type(L, idx) != LUA_TTABLE) PbThrowBadValue(L, idx, f, into.GetDescriptor()->full_name() + " or table");
  PbFillMessage(L, idx, into, depth + 1);
}

// Makes `into` (a fresh message) hold in `f` the list the value at `idx`
// describes: a table's sequence 1..#t or a list proxy of the same kind.
// The source is only read, so a list assigned to itself comes out whole.
void PbBuildList(lua_State* L, int idx, pb::Message& into, const pb::FieldDescriptor* f, int depth) {
  const pb::Reflection* r = into.GetReflection();
  idx = lua_absindex(L, idx);
  if (!lua_checkstack(L, 6)) throw LuaError("script stack overflow");
  if (PbListBox* box = PbToListBox(L, idx)) {
    if (!box->tree->IsLive(box->owner, box->generation)) PbThrowStale();
    const pb::FieldDescriptor* g = box->field;
    const bool same = g->cpp_type() == f->cpp_type() && g->message_type() == f->message_type() &&
                      g->enum_type() == f->enum_type();
    if (!same) PbThrowBadValue(L, idx, f, "list of the field's kind");
    const pb::Message& source = *box->owner;
    const int n = source.GetReflection()->FieldSize(source, g);
    for (int i = 0; i < n; ++i) {
      if (f->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
        r->AddMessage(&into, f)->CopyFrom(source.GetReflection()->GetRepeatedMessage(source, g, i));
      } else {
        PbPushElement(L, box->tree, *box->owner, g, i);
        PbAddElement(into, f, PbReadScalar(L, -1, f));
        lua_pop(L, 1);
      }
    }
    return;
  }
  if (lua_type(L, idx) != LUA_TTABLE) PbThrowBadValue(L, idx, f, "table or list");
  const auto n = static_cast<lua_Integer>(lua_rawlen(L, idx));
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, idx, i);
    if (f->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
      PbBuildMessage(L, -1, *r->AddMessage(&into, f), f, depth);
    } else {
      PbAddElement(into, f, PbReadScalar(L, -1, f));
    }
    lua_pop(L, 1);
  }
}

// Writes the value at `idx` into field `f` of `m`, a message of `tree`.
// Whole messages and lists are built aside and swapped in, so a bad value
// leaves the field as it was.
void PbWriteField(lua_State* L, int idx, PbTree& tree, pb::Message& m, const pb::FieldDescriptor* f, int depth) {
  const pb::Reflection* r = m.GetReflection();
  idx = lua_absindex(L, idx);
  if (f->is_repeated()) {
    std::unique_ptr<pb::Message> fresh(m.New());
    if (!lua_isnil(L, idx)) PbBuildList(L, idx, *fresh, f, depth);
    tree.ForgetElements(m, f);
    r->SwapFields(&m, fresh.get(), {f});
    return;
  }
  if (f->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
    std::unique_ptr<pb::Message> fresh;
    if (!lua_isnil(L, idx)) {
      fresh.reset(r->GetMessage(m, f).New());
      PbBuildMessage(L, idx, *fresh, f, depth);
    }
    if (r->HasField(m, f)) tree.Forget(r->GetMessage(m, f));
    if (fresh == nullptr) {
      r->ClearField(&m, f);
    } else {
      r->SetAllocatedMessage(&m, fresh.release(), f);
    }
    return;
  }
  if (lua_isnil(L, idx)) {
    r->ClearField(&m, f);
    return;
  }
  PbSetScalar(m, f, PbReadScalar(L, idx, f));
}

const pb::FieldDescriptor* PbFindField(lua_State* L, const pb::Descriptor* type, int keyIdx) {
  if (lua_type(L, keyIdx) != LUA_TSTRING) return nullptr;
  size_t size = 0;
  const char* name = lua_tolstring(L, keyIdx, &size);
  return type->FindFieldByName(std::string(name, size));
}

[[noreturn]] void PbThrowNoField(lua_State* L, const pb::Descriptor* type, int keyIdx) {
  const char* key = luaL_tolstring(L, keyIdx, nullptr);
  std::string text = "'" + type->full_name() + "' has no field '" + key + "'";
  lua_pop(L, 1);
  throw LuaError(std::move(text));
}

// Sets the fields of `m` (fresh, owned by no view) from the table at `idx`.
void PbFillMessage(lua_State* L, int idx, pb::Message& m, int depth) {
  if (depth > kPbMaxFillDepth) throw LuaError("message table nested too deep");
  idx = lua_absindex(L, idx);
  if (!lua_checkstack(L, 6)) throw LuaError("script stack overflow");
  PbTree scratch;  // nothing views `m` yet
  scratch.top = &m;
  lua_pushnil(L);
  while (lua_next(L, idx) != 0) {
    const pb::FieldDescriptor* f = PbFindField(L, m.GetDescriptor(), -2);
    if (f == nullptr) PbThrowNoField(L, m.GetDescriptor(), -2);
    PbWriteField(L, -1, scratch, m, f, depth);
    lua_pop(L, 1);
  }
}

// --- view metamethods ---

// The read info of the field named by the key at 2, found in the type's
// name table (upvalue 1) and kept in its cache; null for no field.
[[gnu::noinline]] const PbFieldInfo* PbLookUpField(lua_State* L, const PbViewBox& box) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) {
    lua_pop(L, 1);
    return nullptr;
  }
  const auto* info = static_cast<const PbFieldInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  // A string (only strings name fields), which lua_topointer gives as
  // the string object itself.
  if (lua_rawlen(L, 2) <= PbFieldCache::kMaxShortName)
    box.fields->Add(lua_topointer(L, 2), *info);
  return info;
}

// The reads that can fail or make something: below a tree's top, lists,
// nested messages, texts and floating-point numbers. Kept out of line so
// the integer reads stay a short call.
[[gnu::noinline]] int PbViewIndexGuarded(lua_State* L, PbViewBox& box, const PbFieldInfo& info) {
  return Platform::Lua::NativeGuard(L, [L, &box, &info]() -> int {
    pb::Message& m = PbLiveMessage(box);
    if (info.kind == PbFieldInfo::kRepeated) {
      PbPushListOf(L, box.tree, &m, info.field);
    } else {
      PbPushSingular(L, box.tree, m, box.reflection, info.field);
    }
    return 1;
  });
}

// (view, key); upvalues: the type's field names, their infos. Scripts
// read fields in their inner loops: the key is found by its string's
// address where it can be (the metatable is out of scripts' reach, so Lua
// calls this with exactly the view and the key), and the integer and bool
// fields of a tree's top, which cannot fail, are read before anything
// else is considered.
int PbViewIndex(lua_State* L) {
  PbViewBox& box = PbSelfView(L);
  // lua_topointer gives a string's object, null for numbers, booleans and
  // nil, and for the rest another object's address or a light userdata's
  // pointer (native data, never a Lua string).
  const PbFieldInfo* found = box.fields->Find(lua_topointer(L, 2));
  if (found == nullptr) [[unlikely]] {
    found = PbLookUpField(L, box);
    if (found == nullptr) {
      lua_pushnil(L);  // no such field
      return 1;
    }
  }
  const PbFieldInfo& info = *found;
  if (!box.top) return PbViewIndexGuarded(L, box, info);
  const pb::Reflection& r = *box.reflection;
  const pb::Message& m = *box.message;
  lua_Integer value = 0;
  switch (info.kind) {
    case pb::FieldDescriptor::CPPTYPE_INT32: value = r.GetInt32(m, info.field); break;
    case pb::FieldDescriptor::CPPTYPE_INT64: value = r.GetInt64(m, info.field); break;
    case pb::FieldDescriptor::CPPTYPE_UINT32: value = r.GetUInt32(m, info.field); break;
    case pb::FieldDescriptor::CPPTYPE_ENUM: value = r.GetEnumValue(m, info.field); break;
    case pb::FieldDescriptor::CPPTYPE_BOOL:
      lua_pushboolean(L, r.GetBool(m, info.field) ? 1 : 0);
      return 1;
    default: return PbViewIndexGuarded(L, box, info);
  }
  lua_pushinteger(L, value);
  return 1;
}

// (view, key, value); upvalues: the field names, the Descriptor.
int PbViewNewIndex(lua_State* L) {
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    PbViewBox& box = PbSelfView(L);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA)
      PbThrowNoField(L, static_cast<const pb::Descriptor*>(lua_touserdata(L, lua_upvalueindex(2))), 2);
    const pb::FieldDescriptor* f = static_cast<const PbFieldInfo*>(lua_touserdata(L, -1))->field;
    lua_pop(L, 1);
    PbWriteField(L, 3, *box.tree, PbLiveMessage(box), f, 0);
    return 0;
  });
}

// --- list proxies ---

int PbListAdd(lua_State* L) {
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    PbListBox& box = PbSelfList(L, "Add");
    pb::Message& m = *box.owner;
    if (box.field->cpp_type() != pb::FieldDescriptor::CPPTYPE_MESSAGE) {
      if (lua_gettop(L) < 2) throw LuaError("list:Add of '" + PbFieldName(box.field) + "' needs a value");
      PbAddElement(m, box.field, PbReadScalar(L, 2, box.field));
      return 0;
    }
    const pb::Reflection* r = m.GetReflection();
    std::unique_ptr<pb::Message> fresh(r->GetMessageFactory()->GetPrototype(box.field->message_type())->New());
    if (!lua_isnoneornil(L, 2)) PbBuildMessage(L, 2, *fresh, box.field, 0);
    pb::Message* added = fresh.release();
    r->AddAllocatedMessage(&m, box.field, added);
    PbPushView(L, box.tree, added);
    return 1;
  });
}

int PbListClear(lua_State* L) {
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    PbListBox& box = PbSelfList(L, "Clear");
    // The elements stay allocated for reuse, emptied: their views go stale.
    box.tree->ForgetElements(*box.owner, box.field);
    box.owner->GetReflection()->ClearField(box.owner, box.field);
    return 0;
  });
}

// (list, key)
int PbListIndex(lua_State* L) {
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    PbListBox& box = PbSelfList(L, "index");
    const int n = box.owner->GetReflection()->FieldSize(*box.owner, box.field);
    if (lua_type(L, 2) == LUA_TNUMBER) {
      const int64_t slot = Platform::Lua::detail::ProxySlot(L, 2, static_cast<size_t>(n), false);
      if (slot < 0) {
        lua_pushnil(L);
      } else {
        PbPushElement(L, box.tree, *box.owner, box.field, static_cast<int>(slot));
      }
      return 1;
    }
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "";
    const std::string_view name(key);
    if (name == "Count") {
      lua_pushinteger(L, n);
    } else if (name == "Add") {
      lua_pushcfunction(L, PbListAdd);
    } else if (name == "Clear") {
      lua_pushcfunction(L, PbListClear);
    } else {
      Platform::Lua::detail::ThrowNoMember(L, "list of " + PbFieldName(box.field), 2);
    }
    return 1;
  });
}

// (list, index, value)
int PbListNewIndex(lua_State* L) {
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    PbListBox& box = PbSelfList(L, "index");
    pb::Message& m = *box.owner;
    const pb::Reflection* r = m.GetReflection();
    const auto n = static_cast<size_t>(r->FieldSize(m, box.field));
    const int64_t slot = lua_type(L, 2) == LUA_TNUMBER ? Platform::Lua::detail::ProxySlot(L, 2, n, true) : -1;
    if (slot < 0) {
      if (lua_type(L, 2) != LUA_TNUMBER) Platform::Lua::detail::ThrowNoMember(L, "list of " + PbFieldName(box.field), 2);
      throw LuaError("list index out of range (1 to " + std::to_string(n + 1) + ")");
    }
    if (box.field->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
      std::unique_ptr<pb::Message> fresh(r->GetMessageFactory()->GetPrototype(box.field->message_type())->New());
      PbBuildMessage(L, 3, *fresh, box.field, 0);
      if (static_cast<size_t>(slot) == n) {
        r->AddAllocatedMessage(&m, box.field, fresh.release());
      } else {
        pb::Message* element = r->MutableRepeatedMessage(&m, box.field, static_cast<int>(slot));
        box.tree->Forget(*element);
        element->GetReflection()->Swap(element, fresh.get());
      }
      return 0;
    }
    PbScalar value = PbReadScalar(L, 3, box.field);
    if (static_cast<size_t>(slot) == n) {
      PbAddElement(m, box.field, std::move(value));
    } else {
      PbSetElement(m, box.field, static_cast<int>(slot), std::move(value));
    }
    return 0;
  });
}

int PbListLen(lua_State* L) {
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    PbListBox& box = PbSelfList(L, "len");
    lua_pushinteger(L, box.owner->GetReflection()->FieldSize(*box.owner, box.field));
    return 1;
  });
}

// next(list, i): element i + 1 while there is one.
int PbListNext(lua_State* L) {
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    PbListBox& box = PbSelfList(L, "pairs");
    const lua_Integer i = lua_isnil(L, 2) ? 0 : lua_tointeger(L, 2);
    if (i < 0 || i >= box.owner->GetReflection()->FieldSize(*box.owner, box.field)) {
      lua_pushnil(L);
      return 1;
    }
    lua_pushinteger(L, i + 1);
    PbPushElement(L, box.tree, *box.owner, box.field, static_cast<int>(i));
    return 2;
  });
}

int PbListPairs(lua_State* L) {
  lua_pushcfunction(L, PbListNext);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

void PbPushListMeta(lua_State* L) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kPbListMetaKey) == LUA_TTABLE) return;
  lua_pop(L, 1);
  const luaL_Reg functions[] = {{"__index", PbListIndex},  {"__newindex", PbListNewIndex},
                                {"__len", PbListLen},      {"__pairs", PbListPairs},
                                {"__gc", PbCollect<PbListBox>}, {nullptr, nullptr}};
  lua_createtable(L, 0, 6);
  luaL_setfuncs(L, functions, 0);
  lua_pushstring(L, "message list");
  lua_setfield(L, -2, "__name");
  lua_pushstring(L, "message list");
  lua_setfield(L, -2, "__metatable");
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kPbListMetaKey);
}

// --- types and namespaces ---

void PbPushFound(lua_State* L, const std::string& fullName);

// T.New([init]) and T([init]); upvalue 1: the Descriptor, 2: none.
int PbTypeNew(lua_State* L) {
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    const auto* type = static_cast<const pb::Descriptor*>(lua_touserdata(L, lua_upvalueindex(1)));
    // Called as T:New(...) or T(...): the type table comes first.
    int init = 1;
    if (lua_type(L, 1) == LUA_TTABLE && lua_getmetatable(L, 1)) {
      lua_rawgetp(L, LUA_REGISTRYINDEX, &kPbTypeMetaKey);
      if (lua_rawequal(L, -1, -2)) init = 2;
      lua_pop(L, 2);
    }
    std::shared_ptr<pb::Message> message(
        pb::MessageFactory::generated_factory()->GetPrototype(type)->New());
    if (!lua_isnoneornil(L, init)) {
      if (lua_type(L, init) != LUA_TTABLE)
        throw LuaError("'" + type->full_name() + "' is made from a table of fields, not " +
                       luaL_typename(L, init));
      PbFillMessage(L, init, *message, 0);
    }
    LuaPbView::Push(L, std::move(message));
    return 1;
  });
}

// (typeTable, init...): the same as New.
int PbTypeCall(lua_State* L) {
  lua_getfield(L, 1, "New");
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// (typeTable, name): nested types, kept once found.
int PbTypeIndex(lua_State* L) {
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    if (lua_type(L, 2) != LUA_TSTRING) {
      lua_pushnil(L);
      return 1;
    }
    lua_getfield(L, 1, "FullName");
    const std::string fullName = std::string(lua_tostring(L, -1)) + "." + lua_tostring(L, 2);
    lua_pop(L, 1);
    PbPushFound(L, fullName);
    if (!lua_isnil(L, -1)) {
      lua_pushvalue(L, 2);
      lua_pushvalue(L, -2);
      lua_rawset(L, 1);
    }
    return 1;
  });
}

void PbPushTypeMeta(lua_State* L) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kPbTypeMetaKey) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 3);
  lua_pushcfunction(L, PbTypeIndex);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, PbTypeCall);
  lua_setfield(L, -2, "__call");
  lua_pushstring(L, "message type");
  lua_setfield(L, -2, "__name");
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kPbTypeMetaKey);
}

// Pushes the type table or enum table of `fullName`, or nil.
void PbPushFound(lua_State* L, const std::string& fullName) {
  if (!lua_checkstack(L, 6)) throw LuaError("script stack overflow");
  const pb::DescriptorPool* pool = pb::DescriptorPool::generated_pool();
  if (const pb::Descriptor* type = pool->FindMessageTypeByName(fullName)) {
    lua_createtable(L, 0, 2);
    lua_pushstring(L, type->full_name().c_str());
    lua_setfield(L, -2, "FullName");
    lua_pushlightuserdata(L, const_cast<pb::Descriptor*>(type));
    lua_pushcclosure(L, PbTypeNew, 1);
    lua_setfield(L, -2, "New");
    PbPushTypeMeta(L);
    lua_setmetatable(L, -2);
    return;
  }
  if (const pb::EnumDescriptor* e = pool->FindEnumTypeByName(fullName)) {
    lua_createtable(L, 0, e->value_count());
    for (int i = 0; i < e->value_count(); ++i) {
      lua_pushinteger(L, e->value(i)->number());
      lua_setfield(L, -2, e->value(i)->name().c_str());
    }
    return;
  }
  lua_pushnil(L);
}

// (nsTable, name); upvalue 1: the namespace's name.
int PbNamespaceIndex(lua_State* L) {
  return Platform::Lua::NativeGuard(L, [L]() -> int {
    if (lua_type(L, 2) != LUA_TSTRING) {
      lua_pushnil(L);
      return 1;
    }
    PbPushFound(L, std::string(lua_tostring(L, lua_upvalueindex(1))) + "." + lua_tostring(L, 2));
    if (!lua_isnil(L, -1)) {
      lua_pushvalue(L, 2);
      lua_pushvalue(L, -2);
      lua_rawset(L, 1);
    }
    return 1;
  });
}

int PbNamespaceNewIndex(lua_State* L) {
  return luaL_error(L, "protocol namespace '%s' is read-only", lua_tostring(L, lua_upvalueindex(1)));
}

}  // namespace

void LuaPbView::Push(lua_State* L, std::shared_ptr<google::protobuf::Message> message) {
  if (message == nullptr) {
    lua_pushnil(L);
    return;
  }
  pb::Message* top = message.get();
  PbPushView(L, PbTreeOf(top, std::move(message)), top);
}

void LuaPbView::PushBorrowed(lua_State* L, google::protobuf::Message& message, std::shared_ptr<const void> keepAlive) {
  PbPushView(L, PbTreeOf(&message, std::move(keepAlive)), &message);
}

google::protobuf::Message* LuaPbView::ToMessage(lua_State* L, int idx) {
  PbViewBox* box = PbToViewBox(L, idx);
  if (box == nullptr || !box->tree->IsLive(box->message, box->generation)) return nullptr;
  return box->message;
}

google::protobuf::Message& LuaPbView::CheckMessage(lua_State* L, int idx, std::string_view fullName,
                                                   const Platform::Lua::ArgContext& ctx) {
  PbViewBox* box = PbToViewBox(L, idx);
  const std::string expected = fullName.empty() ? std::string("message") : std::string(fullName);
  if (box == nullptr) Platform::Lua::ThrowBadValue(ctx, Platform::Lua::ExpectedText(L, idx, expected));
  if (!box->tree->IsLive(box->message, box->generation)) Platform::Lua::ThrowBadValue(ctx, "stale message view");
  if (!fullName.empty() && box->message->GetDescriptor()->full_name() != fullName)
    Platform::Lua::ThrowBadValue(ctx, Platform::Lua::ExpectedText(L, idx, expected));
  return *box->message;
}

std::shared_ptr<google::protobuf::Message> LuaPbView::Share(lua_State* L, int idx,
                                                            const Platform::Lua::ArgContext& ctx) {
  if (lua_isnoneornil(L, idx)) return nullptr;
  pb::Message& m = CheckMessage(L, idx, {}, ctx);
  const PbViewBox& box = *PbToViewBox(L, idx);
  if (&m == box.tree->top && box.tree->keep != nullptr)
    return std::shared_ptr<pb::Message>(std::const_pointer_cast<void>(box.tree->keep), &m);
  std::shared_ptr<pb::Message> copy(m.New());
  copy->CopyFrom(m);
  return copy;
}

const google::protobuf::Descriptor* LuaPbView::FindType(std::string_view fullName) {
  return pb::DescriptorPool::generated_pool()->FindMessageTypeByName(std::string(fullName));
}

std::shared_ptr<google::protobuf::Message> LuaPbView::NewMessage(std::string_view fullName) {
  const pb::Descriptor* type = FindType(fullName);
  if (type == nullptr) return nullptr;
  return std::shared_ptr<pb::Message>(pb::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

void LuaPbView::PushList(lua_State* L, std::shared_ptr<google::protobuf::Message> owner,
                         const google::protobuf::FieldDescriptor* field) {
  pb::Message* top = owner.get();
  PbPushListOf(L, PbTreeOf(top, std::move(owner)), top, field);
}

void LuaPbView::PushNamespace(lua_State* L, std::string_view ns) {
  if (!lua_checkstack(L, 6)) throw LuaError("script stack overflow");
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kPbNamespacesKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kPbNamespacesKey);
  }
  lua_pushlstring(L, ns.data(), ns.size());
  if (lua_rawget(L, -2) == LUA_TTABLE) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  lua_newtable(L);
  lua_createtable(L, 0, 3);
  lua_pushlstring(L, ns.data(), ns.size());
  lua_pushcclosure(L, PbNamespaceIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushlstring(L, ns.data(), ns.size());
  lua_pushcclosure(L, PbNamespaceNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushstring(L, "protocol namespace");
  lua_setfield(L, -2, "__name");
  lua_setmetatable(L, -2);
  lua_pushlstring(L, ns.data(), ns.size());
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

void LuaPbView::PushNamed(lua_State* L, std::string_view ns, std::string_view name) {
  PushNamespace(L, ns);
  const std::string path(name);
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    lua_getfield(L, -1, path.substr(start, dot == std::string::npos ? std::string::npos : dot - start).c_str());
    lua_remove(L, -2);
    if (dot == std::string::npos || lua_type(L, -1) != LUA_TTABLE) return;
    start = dot + 1;
  }
}

int Platform::Lua::Marshal<std::shared_ptr<google::protobuf::Message>>::Match(lua_State* L, int idx) {
  if (lua_isnil(L, idx)) return 1;
  return PbToViewBox(L, idx) != nullptr ? 2 : 0;
}
