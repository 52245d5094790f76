/*
 * Joins an id table, read from a generated enum descriptor, to the message classes in the
 * generated pool, and answers look-ups by id, name or descriptor. Get picks a template instance
 * whose function-local static runs the constructor on first use; the constructor fills the entry
 * list first and then three maps over it. The id queries and Decode go through SlotOf, which hides
 * id 0, so a null slot covers both 0 and an unlisted id. A namespace value that matches no case of
 * a switch ends in the shared throw helper.
 */
#include "protocol/pb_registry.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "protocol/battlereportpb/pb_type.pb.h"
#include "protocol/dirpb/pb_type.pb.h"
#include "protocol/gamepb/pb_type.pb.h"
#include "protocol/impb/pb_type.pb.h"
#include "protocol/loginpb/pb_type.pb.h"

namespace {

namespace pb = google::protobuf;

[[noreturn]] void ThrowNoSuchPbNamespace(PbNamespace ns) {
  throw std::invalid_argument("no such protocol namespace: " + std::to_string(static_cast<int>(ns)));
}

// Calling the generated accessor (not a pool look-up by name) keeps the
// table's file linked even into a program that names none of its classes.
const pb::EnumDescriptor* PbRegistryTableOf(PbNamespace ns) {
  switch (ns) {
    case PbNamespace::gamepb: return gamepb::PbType_TypeEnum_descriptor();
    case PbNamespace::impb: return impb::PbType_TypeEnum_descriptor();
    case PbNamespace::loginpb: return loginpb::PbType_TypeEnum_descriptor();
    case PbNamespace::dirpb: return dirpb::PbType_TypeEnum_descriptor();
    case PbNamespace::battlereportpb: return battlereportpb::PbType_TypeEnum_descriptor();
  }
  ThrowNoSuchPbNamespace(ns);
}

}  // namespace

const char* PbNamespaceName(PbNamespace ns) {
  switch (ns) {
    case PbNamespace::gamepb: return "gamepb";
    case PbNamespace::impb: return "impb";
    case PbNamespace::loginpb: return "loginpb";
    case PbNamespace::dirpb: return "dirpb";
    case PbNamespace::battlereportpb: return "battlereportpb";
  }
  ThrowNoSuchPbNamespace(ns);
}

PbRegistry::PbRegistry(PbNamespace ns) : mNamespace(ns), mName(PbNamespaceName(ns)) {
  const pb::EnumDescriptor* table = PbRegistryTableOf(ns);
  const pb::DescriptorPool* pool = pb::DescriptorPool::generated_pool();
  pb::MessageFactory* factory = pb::MessageFactory::generated_factory();
  mEntries.reserve(table->value_count());
  for (int i = 0; i < table->value_count(); ++i) {
    const pb::EnumValueDescriptor* value = table->value(i);
    // The enum holds bare names, so the package goes in front: in gamepb the member PingReq is
    // looked up as gamepb.PingReq. The pool answers null for an unknown name, which makes the
    // member class-less.
    const pb::Descriptor* descriptor = pool->FindMessageTypeByName(mName + "." + value->name());
    if (value->number() == 0) descriptor = nullptr;  // NotUse names no message
    mEntries.push_back(Entry{value->name(), value->number(), descriptor});
  }
  // The entries no longer move: the maps may point into them.
  mMin = mMax = mEntries.empty() ? 0 : mEntries.front().id;
  for (const Entry& entry : mEntries) {
    const pb::Message* prototype = entry.descriptor ? factory->GetPrototype(entry.descriptor) : nullptr;
    // emplace keeps the first entry when an id or a name is already present. The slot points at
    // the entry itself, so mEntries must not grow or be reordered from here on.
    mById.emplace(entry.id, Slot{&entry, prototype});
    mByName.emplace(entry.name, entry.id);
    if (entry.descriptor) {
      mByDescriptor.emplace(entry.descriptor, entry.id);
      ++mClassCount;
    }
    mMin = std::min(mMin, entry.id);
    mMax = std::max(mMax, entry.id);
  }
}

template <PbNamespace kNs>
const PbRegistry& PbRegistry::Built() {
  // Each namespace value instantiates its own copy of this function, and with it its own static,
  // so asking for one table does not build the others.
  static const PbRegistry registry(kNs);
  return registry;
}

const PbRegistry& PbRegistry::Get(PbNamespace ns) {
  switch (ns) {
    case PbNamespace::gamepb: return Built<PbNamespace::gamepb>();
    case PbNamespace::impb: return Built<PbNamespace::impb>();
    case PbNamespace::loginpb: return Built<PbNamespace::loginpb>();
    case PbNamespace::dirpb: return Built<PbNamespace::dirpb>();
    case PbNamespace::battlereportpb: return Built<PbNamespace::battlereportpb>();
  }
  ThrowNoSuchPbNamespace(ns);
}

const PbRegistry* PbRegistry::ForNamespaceName(std::string_view name) {
  for (const PbNamespace ns : kPbNamespaces)
    if (name == PbNamespaceName(ns)) return &Get(ns);
  return nullptr;
}

const pb::Descriptor* PbRegistry::FindByFullName(std::string_view fullName) {
  const size_t dot = fullName.find('.');
  // The part before the first dot must name a known namespace: google.protobuf.FileDescriptorProto
  // gives google and is refused although the pool holds it. The check goes through Get and so also
  // builds that namespace's registry.
  if (dot == std::string_view::npos || !ForNamespaceName(fullName.substr(0, dot))) return nullptr;
  return pb::DescriptorPool::generated_pool()->FindMessageTypeByName(std::string(fullName));
}

int32_t PbRegistry::IdOf(std::string_view className) const {
  const auto found = mByName.find(className);
  if (found == mByName.end()) return 0;
  return found->second;
}

int32_t PbRegistry::IdOf(const pb::Descriptor& descriptor) const {
  // Checked before the look-up, so that a 0 below means a class of this namespace that is not in
  // the table, not a class from elsewhere.
  if (descriptor.file()->package() != mName)
    throw std::invalid_argument(descriptor.full_name() + " is not a class of " + mName);
  const auto found = mByDescriptor.find(&descriptor);
  return found == mByDescriptor.end() ? 0 : found->second;
}

const PbRegistry::Slot* PbRegistry::SlotOf(int32_t id) const {
  // The map does hold an entry for NotUse; this test keeps it from being found by id.
  if (id == 0) return nullptr;
  const auto found = mById.find(id);
  return found == mById.end() ? nullptr : &found->second;
}

std::string_view PbRegistry::NameOf(int32_t id) const {
  const Slot* slot = SlotOf(id);
  return slot ? std::string_view(slot->entry->name) : std::string_view();
}

const pb::Descriptor* PbRegistry::DescriptorOf(int32_t id) const {
  const Slot* slot = SlotOf(id);
  return slot ? slot->entry->descriptor : nullptr;
}

const pb::Message* PbRegistry::PrototypeOf(int32_t id) const {
  const Slot* slot = SlotOf(id);
  return slot ? slot->prototype : nullptr;
}

std::unique_ptr<pb::Message> PbRegistry::Decode(int32_t id, std::string_view body) const {
  const pb::Message* prototype = PrototypeOf(id);
  // ParseFromArray takes an int length, so a body above 2147483647 bytes would not survive the
  // cast below.
  if (!prototype || body.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  std::unique_ptr<pb::Message> message(prototype->New());
  // A failed parse may leave the message half filled; returning here destroys it, so callers get a
  // whole message or null.
  if (!message->ParseFromArray(body.data(), static_cast<int>(body.size()))) return nullptr;
  return message;
}
