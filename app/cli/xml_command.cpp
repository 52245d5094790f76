/*
 * Binds one XML file to a record object and describes it as JSON and as text lines. Data goes from
 * bytes to an XmlDocument to a Dyn record, then through three passes: the record's own instance
 * fields, the objects collected from it, and its binary form. Text that cannot be parsed or bound
 * to an object throws, while errors handed over during binding are gathered and printed last.
 */
#include "app/cli/xml_command.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "app/cli/data_folder.h"
#include "base/binding/message_factory_generator.h"
#include "base/binding/property_util.h"
#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/ext/c_md5.h"
#include "base/files/confined_folder.h"
#include "base/io/externalizable.h"
#include "base/io/io_util.h"

namespace tolvane {
namespace {

using namespace CommonLang;

// One line for a member's value: leaves as text, collections by count.
std::string Summary(const Dyn& value) {
  // Null is tested first because Type() is dereferenced next. Collections are objects too, read
  // through ObjectRef(), so they come before the plain object case, which would give a bare type
  // name instead of a count.
  if (value.IsNull()) return "null";
  const TypeMeta& type = *value.Type();
  if (const ListOps* list = type.GetListOps())
    return fmt::format("{} items of {}", list->count(*value.ObjectRef()), type.GenericArguments()[0]->FullName());
  if (const MapOps* map = type.GetMapOps()) return fmt::format("{} entries", map->count(*value.ObjectRef()));
  if (const ArrayOps* array = type.GetArrayOps()) return fmt::format("{} elements", array->count(*value.ObjectRef()));
  if (value.IsObject()) return type.FullName();
  return value.ToString().str();
}

// Read through the folder's own checks, so a link swapped in after the
// path was resolved cannot lead out.
std::vector<uint8_t> ReadFile(const std::filesystem::path& dataFolder, const std::string& file) {
  auto bytes = CommonLang::ConfinedFolder(dataFolder, "the data folder").ReadFile(file);
  if (!bytes) throw std::runtime_error("cannot read " + file);
  return std::move(*bytes);
}

}  // namespace

void RunXmlCommand(const std::filesystem::path& dataFolder, const std::string& file, CommandOutput& out) {
  ResolveDataFile(dataFolder, file);  // refuses with the program's own words
  const auto bytes = ReadFile(dataFolder, file);
  Ref<XmlDocument> doc;
  try {
    doc = XmlUtil::LoadXML(std::span<const uint8_t>(bytes));
  } catch (const std::exception& e) {
    throw std::runtime_error(file + ": not well-formed XML: " + e.what());
  }
  std::vector<std::string> warnings;
  // The handler records and returns, so an error passed to it does not end the command.
  const XmlUtil::ErrorHandler onError = [&](const std::exception& e) { warnings.emplace_back(e.what()); };
  const Dyn record = XmlUtil::XmlToObject(doc, onError);
  if (record.IsNull() || !record.IsObject())
    throw std::runtime_error(file + ": the root names no known record type");

  const TypeMeta& type = *record.Type();
  auto& json = out.Json();
  json["file"] = file;
  json["type"] = type.FullName();
  out.Line(fmt::format("{}: {}", file, type.FullName()));
  // Starts as an empty object, so a record without instance fields shows {} rather than null.
  auto& fields = json["fields"] = nlohmann::json::object();
  for (const MemberMeta* f : type.Fields()) {
    if (f->IsStatic()) continue;
    const std::string text = Summary(f->GetValue(record.ObjectRef().get()));
    fields[f->Name()] = text;
    out.Line(fmt::format("  {} = {}", f->Name(), text));
  }

  List<Ref<Object>> records;
  PropertyUtil::CollectFieldTypeValues<Object>(record, records);
  int32_t recordCount = 0;
  // The values were collected as Object, the widest type; the cast keeps those that are
  // IExternalizable.
  for (const auto& r : records)
    if (dynamic_cast<IExternalizable*>(r.get()) != nullptr) ++recordCount;
  json["records"] = recordCount;
  out.Line(fmt::format("  records: {}", recordCount));

  // Modules are registered before GetTypeID is asked, where 0 means the type has no id. The same
  // generator then serves ObjectToBin.
  MessageFactoryGenerator ids;
  ids.RegistAssembly(TypeRegistry::Global().Modules());
  auto* ext = dynamic_cast<IExternalizable*>(record.ObjectRef().get());
  if (ext != nullptr && ids.GetTypeID(type) != 0) {
    const Ref<ByteArray> bin = IOUtil::ObjectToBin(&ids, ext);
    const Str md5 = CMD5::CalculateMD5(bin->Span());
    json["binary_bytes"] = bin->Length();
    json["md5"] = md5.str();
    out.Line(fmt::format("  binary form: {} bytes, md5 {}", bin->Length(), md5.str()));
  } else {
    // Null marks a record without a binary form; the md5 key is left out in that case.
    json["binary_bytes"] = nullptr;
    out.Line("  binary form: none (the record has no type id)");
  }
  json["warnings"] = warnings;
  out.Line(fmt::format("  warnings: {}", warnings.size()));
  for (const auto& w : warnings) out.Line("    " + w);
}

}  // namespace tolvane
