#pragma once

// The id table of each server protocol, joined to the generated message
// classes: class name <-> wire id, id -> descriptor and prototype,
// descriptor -> id. One registry a namespace, built from the namespace's
// `PbType::TypeEnum` and the generated descriptor pool on first use
// (thread-safe) and immutable after: every query may run on any thread.
//
// A table member that names no class of its namespace (a chat name in the
// game table, an id the client has no message for) stays a name with an id
// and no descriptor; a class that is not in the table (a record) has no id.
// Id 0 (`NotUse`) is never a usable id.
//
// Queries about network input (an id, a body) never throw: they answer
// 0 or null. Only caller errors throw (std::invalid_argument). Nothing here
// logs.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace google::protobuf {
class Descriptor;
class Message;
}  // namespace google::protobuf

enum class PbNamespace { gamepb, impb, loginpb, dirpb, battlereportpb };

// Every namespace, in declaration order.
inline constexpr PbNamespace kPbNamespaces[] = {PbNamespace::gamepb, PbNamespace::impb,
                                                PbNamespace::loginpb, PbNamespace::dirpb,
                                                PbNamespace::battlereportpb};

// "gamepb" for PbNamespace::gamepb, and so on. Throws std::invalid_argument
// for a value outside the enum.
const char* PbNamespaceName(PbNamespace ns);

class PbRegistry {
 public:
  // One member of the id table, in declaration order.
  struct Entry {
    std::string name;  // class name within the namespace
    int32_t id;
    const google::protobuf::Descriptor* descriptor;  // null: no class of that name
  };

  // The registry of `ns`. Throws std::invalid_argument for a value
  // outside the enum.
  static const PbRegistry& Get(PbNamespace ns);
  // The registry of the namespace named `name` ("gamepb"), or null.
  static const PbRegistry* ForNamespaceName(std::string_view name);
  // The class named by `fullName` ("gamepb.PingRep") in one of the five
  // namespaces, or null when it names none.
  static const google::protobuf::Descriptor* FindByFullName(std::string_view fullName);

  PbRegistry(const PbRegistry&) = delete;
  PbRegistry& operator=(const PbRegistry&) = delete;

  PbNamespace Namespace() const { return mNamespace; }
  const std::string& NamespaceName() const { return mName; }

  // The wire id of the class named `className`, or 0 when the table has no
  // such member (it cannot be sent).
  int32_t IdOf(std::string_view className) const;
  // The wire id of `descriptor`'s class, or 0 when it has none. Throws
  // std::invalid_argument for a class of another namespace.
  int32_t IdOf(const google::protobuf::Descriptor& descriptor) const;
  // The member name of `id` (a class name or a class-less one), or an
  // empty view when the table has no such value or `id` is 0.
  std::string_view NameOf(int32_t id) const;
  // The class of `id`; null for 0, an id missing from the table and a
  // class-less member.
  const google::protobuf::Descriptor* DescriptorOf(int32_t id) const;
  // The generated default instance of `id`'s class; null where
  // DescriptorOf is.
  const google::protobuf::Message* PrototypeOf(int32_t id) const;
  // A new message of `id`'s class read from `body`; null when the id has
  // no class or the body does not parse. Fields the class does not know
  // are kept and written back on serialization.
  std::unique_ptr<google::protobuf::Message> Decode(int32_t id, std::string_view body) const;

  // The table, in declaration order (`NotUse` first).
  std::span<const Entry> Entries() const { return mEntries; }
  int ValueCount() const { return static_cast<int>(mEntries.size()); }
  // Members with a class.
  int ClassCount() const { return mClassCount; }
  int32_t MinValue() const { return mMin; }
  int32_t MaxValue() const { return mMax; }

 private:
  explicit PbRegistry(PbNamespace ns);
  // The registry of kNs, built by the first caller (a function-local
  // static: other threads wait for it).
  template <PbNamespace kNs>
  static const PbRegistry& Built();

  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  struct Slot {
    const Entry* entry;
    const google::protobuf::Message* prototype;
  };
  const Slot* SlotOf(int32_t id) const;

  PbNamespace mNamespace;
  std::string mName;
  std::vector<Entry> mEntries;
  std::unordered_map<int32_t, Slot> mById;
  std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> mByName;
  std::unordered_map<const google::protobuf::Descriptor*, int32_t> mByDescriptor;
  int mClassCount = 0;
  int32_t mMin = 0;
  int32_t mMax = 0;
};
