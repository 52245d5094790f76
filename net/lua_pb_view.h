#pragma once

// Protocol messages as scripts see them: any message of the generated
// pool, reached by field name through reflection.
//
// A view is userdata standing for one message. `msg.field` reads and
// `msg.field = v` writes; names are the .proto names exactly (capitals,
// `union`, `double`, `friend` included).
// - Scalars: int32, int64, uint32 and enums read as integers, float and
//   double as numbers, bool as booleans, strings as strings. A uint64 keeps
//   its 64 bits in a Lua integer: values of 2^63 and above read negative,
//   and a negative integer written to a uint64 field stores the same bits.
//   Writes take the field's own kind only (an integral float fits an
//   integer field; a number never fits a string field), within the
//   field's range (a float's within the float range), texts as valid
//   UTF-8; nil resets the field to its default.
// - A nested message reads as a view of it while it is set and as nil
//   while it is absent; nothing is created by reading. Writing a view
//   copies that message in, writing a table of field names to values
//   builds the message from it, and nil clears it.
// - A repeated field reads as a list proxy, an absent packed array as an
//   empty one: `#l`, `l[i]` (1-based; nil past the end), `l[i] = v` (up
//   to #l + 1, which appends), `l:Add(v)` appending a value, `l:Add()`
//   appending a new message element and returning its view (`l:Add(v)`
//   with a view or table appends a copy), `l:Clear()`, `l.Count`, ipairs
//   and pairs. Assigning a table (or another list of the same kind) to a
//   repeated field replaces it as a whole; nil empties it.
// - An unknown field name reads nil; writing one raises an error naming
//   the type and the name. A value that does not fit raises an error
//   naming the field; a failed whole-message or whole-list write leaves
//   the field as it was.
//
// Lifetime: a view keeps its tree's owner alive (an owned message, or the
// keep-alive of a borrowed one); a message pushed again shares its tree
// with the views it already has. Writing a message field, replacing a
// list of messages, setting one of its elements or clearing it destroys
// (or empties for reuse) what was there, so views and lists taken earlier
// of those messages, or of anything inside them, then fail with "stale
// message view" instead of touching freed memory: read the field again.
// Views of the rest of the tree, and the top's own view, stay usable.
// Changes the native side makes to a borrowed message behind the script's
// back are the native side's concern.
//
// Namespaces: the globals `gamepb`, `impb`, `loginpb`, `dirpb` and
// `battlereportpb` find types by name: `gamepb.UserInfo` is the type
// (`gamepb.UserInfo()` or `gamepb.UserInfo.New()` makes a new message,
// either taking an optional table of initial fields; `.FullName` is its
// full name), an enum is a table of member names to values
// (`gamepb.ErrorCode.Verify_Token_Expired`), nested types stand inside
// their message type (`gamepb.PbType.TypeEnum.AdminCmdReq`), and a name
// that names nothing is nil. The namespace tables are read-only.
//
// Views print as their type name only; nothing here logs field values.
//
// Threading: as the state (one thread at a time, under its lock).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/lua/lua_marshal.h"

struct lua_State;

namespace google::protobuf {
class Descriptor;
class FieldDescriptor;
class Message;
}  // namespace google::protobuf

namespace Platform::Lua {
class LuaState;
}

class LuaPbView {
 public:
  // The five protocol namespaces, in the order they are installed.
  static constexpr std::string_view kNamespaces[] = {"gamepb", "impb", "loginpb", "dirpb", "battlereportpb"};

  // Pushes an owned message as a view; nil for null.
  static void Push(lua_State* L, std::shared_ptr<google::protobuf::Message> message);
  // Pushes a message the caller owns; `keepAlive` (may be null) is held
  // by every view of it, so the script may keep them. With no keep-alive
  // the caller keeps the message alive as long as the script can reach it.
  static void PushBorrowed(lua_State* L, google::protobuf::Message& message, std::shared_ptr<const void> keepAlive);

  // The message of the view at `idx`; null when the value is no view or
  // a stale one. Valid while the script cannot have changed it.
  static google::protobuf::Message* ToMessage(lua_State* L, int idx);
  // The message of the view at `idx`, which must be of type `fullName`
  // (any type when empty). Throws LuaError naming `ctx` otherwise.
  static google::protobuf::Message& CheckMessage(lua_State* L, int idx, std::string_view fullName,
                                                 const Platform::Lua::ArgContext& ctx);
  // The message of the view at `idx` in a form the native side may keep:
  // the top of a tree that has an owner is shared with the script; a
  // message below the top, or one without an owner, is copied. Null for
  // nil; throws LuaError for anything else.
  static std::shared_ptr<google::protobuf::Message> Share(lua_State* L, int idx,
                                                          const Platform::Lua::ArgContext& ctx);

  // The message type of a full name in the generated pool; null for none.
  static const google::protobuf::Descriptor* FindType(std::string_view fullName);
  // A new empty message of that type; null for none.
  static std::shared_ptr<google::protobuf::Message> NewMessage(std::string_view fullName);

  // Pushes the list proxy of the repeated field `field` of `owner`, which
  // becomes the top of its tree (kept alive by the proxy and its views).
  static void PushList(lua_State* L, std::shared_ptr<google::protobuf::Message> owner,
                       const google::protobuf::FieldDescriptor* field);

  // Pushes the namespace table `ns` (one of kNamespaces) of L, made once.
  static void PushNamespace(lua_State* L, std::string_view ns);
  // Pushes what `ns`.`name` names (dotted for nested types: "PbType.TypeEnum"),
  // nil for nothing; found types are kept in the namespace table.
  static void PushNamed(lua_State* L, std::string_view ns, std::string_view name);
};

// A message crosses into and out of bound functions as a view; a view
// read as a parameter is shared or copied as LuaPbView::Share says.
// Include this header wherever a bound function takes or returns one.
template <>
struct Platform::Lua::Marshal<std::shared_ptr<google::protobuf::Message>> {
  static void Push(lua_State* L, const std::shared_ptr<google::protobuf::Message>& value) { LuaPbView::Push(L, value); }
  static std::shared_ptr<google::protobuf::Message> Read(lua_State* L, int idx, const ArgContext& ctx) {
    return LuaPbView::Share(L, idx, ctx);
  }
  static int Match(lua_State* L, int idx);
};
