/*
 * Lists the protocol id tables and converts single messages between JSON and hex. The three
 * commands find their table or class through PbRegistry, and protobuf's descriptors and reflection
 * do the rest, so no message class is named here. Encoding goes from JSON text to a message to
 * bytes, decoding from hex to bytes to a message to JSON. Bad input throws before anything is
 * written to the output, which is filled only once the conversion has succeeded.
 */
#include "app/cli/proto_command.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "base/ext/c_utils.h"
#include "base/files/json_reader.h"
#include "protocol/pb_registry.h"

namespace tolvane {
namespace {

namespace pb = google::protobuf;

// Turns the null of an unknown name into an error, so callers get a reference they need not check.
const PbRegistry& ProtoRegistryNamed(const std::string& ns) {
  const PbRegistry* registry = PbRegistry::ForNamespaceName(ns);
  if (!registry)
    throw std::runtime_error("--ns must be gamepb, impb, loginpb, dirpb or battlereportpb, " + ns);
  return *registry;
}

std::string ProtoHex(const std::string& bytes) {
  return CommonLang::CUtils::ToHexString(
             std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
      .str();
}

// The digits of `hex` (blanks between them allowed) as bytes; the option's
// own errors name a digit that is not hex and an odd count.
std::string ProtoBytes(const std::string& hex) {
  std::string digits;
  for (const char c : hex) {
    // The ctype functions are undefined for negative values, which a plain char above 0x7F can
    // have.
    const auto u = static_cast<unsigned char>(c);
    if (std::isspace(u)) continue;
    if (!std::isxdigit(u)) throw std::runtime_error(fmt::format("--hex holds '{}', not a hex digit", c));
    digits += c;
  }
  // Counted after the blanks are gone, so "0a 1F" makes two bytes and even "0 a" makes one. An
  // empty text passes as an empty body.
  if (digits.size() % 2 != 0) throw std::runtime_error("--hex has an odd number of digits");
  const auto bytes = CommonLang::CUtils::HexToBin(CommonLang::Str(std::move(digits)));
  const std::span<const uint8_t> span = bytes->Span();
  // Copied with its size, so zero bytes inside the body are kept and the result does not depend on
  // the decoded buffer.
  return std::string(reinterpret_cast<const char*>(span.data()), span.size());
}

// Appends one table to `tables` and prints the same entries as text, in the registry's order.
void ListProtoTable(const PbRegistry& registry, nlohmann::json& tables, CommandOutput& out) {
  nlohmann::json members = nlohmann::json::array();
  for (const PbRegistry::Entry& entry : registry.Entries())
    members.push_back({{"name", entry.name}, {"id", entry.id}, {"class", entry.descriptor != nullptr}});
  // For example, 10 members with 7 classes leave 2 without, as the entry with id 0 is taken off.
  const int classLess = registry.ValueCount() - registry.ClassCount() - 1;  // NotUse is neither
  tables.push_back({{"namespace", registry.NamespaceName()},
                    {"members", registry.ValueCount()},
                    {"classes", registry.ClassCount()},
                    {"class_less", classLess},
                    {"min", registry.MinValue()},
                    {"max", registry.MaxValue()},
                    {"ids", std::move(members)}});
  out.Line(fmt::format("{}: {} members, {} with a class, {} without, ids {} to {}", registry.NamespaceName(),
                       registry.ValueCount(), registry.ClassCount(), classLess, registry.MinValue(),
                       registry.MaxValue()));
  // Id 0 gets no "(no class)" mark, in step with the count above.
  for (const PbRegistry::Entry& entry : registry.Entries())
    out.Line(fmt::format("  {:>8}  {}{}", entry.id, entry.name,
                         entry.descriptor || entry.id == 0 ? "" : "  (no class)"));
}

}  // namespace

void RunProtoIdsCommand(const std::string& ns, CommandOutput& out) {
  // An array even when one namespace is asked for, so the JSON has the same shape either way.
  nlohmann::json tables = nlohmann::json::array();
  if (!ns.empty()) {
    ListProtoTable(ProtoRegistryNamed(ns), tables, out);
  } else {
    for (const PbNamespace each : kPbNamespaces) ListProtoTable(PbRegistry::Get(each), tables, out);
  }
  out.Json()["tables"] = std::move(tables);
}

void RunProtoEncodeCommand(const std::string& type, const std::string& jsonBody, CommandOutput& out) {
  const pb::Descriptor* descriptor = PbRegistry::FindByFullName(type);
  if (!descriptor) throw std::runtime_error("--type names no message class, " + type);
  // The package of the file that declares the class picks the id table, so encoding needs no
  // namespace option.
  const PbRegistry& registry = *PbRegistry::ForNamespaceName(descriptor->file()->package());
  // GetPrototype gives a shared default instance that belongs to the factory; New makes a separate
  // message to fill, owned by the unique_ptr.
  std::unique_ptr<pb::Message> message(pb::MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
  const auto status = pb::util::JsonStringToMessage(jsonBody, message.get(), pb::util::JsonParseOptions());
  if (!status.ok())
    throw std::runtime_error(fmt::format("--json-body does not read as {}: {}", type, std::string(status.message())));
  const std::string bytes = message->SerializeAsString();
  const int32_t id = registry.IdOf(*descriptor);
  nlohmann::json& json = out.Json();
  json["type"] = type;
  json["id"] = id;
  json["size"] = bytes.size();
  json["hex"] = ProtoHex(bytes);
  out.Line(fmt::format("{} (id {}{}), {} bytes", type, id, id == 0 ? ": a record, never sent alone" : "",
                       bytes.size()));
  out.Line(ProtoHex(bytes));
}

void RunProtoDecodeCommand(const std::string& ns, int64_t id, const std::string& hex, CommandOutput& out) {
  const PbRegistry& registry = ProtoRegistryNamed(ns);
  // The cast is compared with the full value, so 4294967301, which would narrow to 5, is refused
  // instead of being decoded as id 5. Id 0 is refused although the table may list it.
  const int32_t wireId = static_cast<int32_t>(id);
  if (wireId != id || id == 0 || registry.NameOf(wireId).empty())
    throw std::runtime_error(fmt::format("{} has no id {}", ns, id));
  const pb::Descriptor* descriptor = registry.DescriptorOf(wireId);
  if (!descriptor)
    throw std::runtime_error(fmt::format("{} id {} ({}) has no message class", ns, id, registry.NameOf(wireId)));
  // Read after the id checks, so a wrong id is reported before a fault in the hex.
  const std::string bytes = ProtoBytes(hex);
  const std::unique_ptr<pb::Message> message = registry.Decode(wireId, bytes);
  if (!message)
    throw std::runtime_error(fmt::format("the {} bytes do not read as {}", bytes.size(), descriptor->full_name()));
  pb::util::JsonPrintOptions options;
  // Keeps names as declared, such as battle_id; the default would print battleId.
  options.preserve_proto_field_names = true;
  std::string text;
  const auto status = pb::util::MessageToJsonString(*message, &text, options);
  if (!status.ok())
    throw std::runtime_error(fmt::format("{} does not print as JSON: {}", descriptor->full_name(), std::string(status.message())));
  // Counts the fields kept as unknown at the top level of the message, not those inside nested
  // messages. The JSON text leaves them out, so this count is the sign that the body held more.
  const int unknown = message->GetReflection()->GetUnknownFields(*message).field_count();
  nlohmann::json& json = out.Json();
  json["namespace"] = ns;
  json["id"] = wireId;
  json["type"] = descriptor->full_name();
  json["size"] = bytes.size();
  json["unknown_fields"] = unknown;
  // Parsed back so that the message is nested as JSON in the output rather than as one quoted
  // string.
  json["message"] = CommonLang::JsonReader::Parse(text, descriptor->full_name());
  out.Line(fmt::format("{} (id {}), {} bytes{}", descriptor->full_name(), wireId, bytes.size(),
                       unknown ? fmt::format(", {} field(s) it does not know", unknown) : ""));
  out.Line(text);
}

}  // namespace tolvane
