/*
 * Turns a message into its type id followed by its fields, and back, with the factory mapping
 * between ids and classes. Decoding reads the id, creates an object of that class and lets it read
 * its own fields from the same reader. Encoding settles the object's class and id before the first
 * byte goes out. An unmapped id is logged and reported as false, while an object that is not an
 * IMessage throws.
 */
#include "base/io/net_package_codec.h"

#include <fmt/format.h>

#include "base/binding/type_of.h"
#include "base/io/input_stream.h"
#include "base/io/net_message.h"
#include "base/io/output_stream.h"
#include "base/log/logger_factory.h"

namespace CommonLang {

SimpleExternalizableCodec::SimpleExternalizableCodec(IExternalizableFactory* externalizableFactory)
    : log(LoggerFactory::GetLogger("SimpleExternalizableCodec")), factory(externalizableFactory) {}

bool SimpleExternalizableCodec::doDecode(Stream& input, Ref<Object>& message) {
  InputStream reader(&input, factory);
  const int32_t id = reader.GetS32();
  const TypeMeta* type = factory != nullptr ? factory->GetType(id) : nullptr;
  if (type == nullptr) {
    log->Error(fmt::format("Unknow Protocol : >>>0x{:X}<<<", static_cast<uint32_t>(id)));
    message = nullptr;
    return false;
  }
  Ref<Object> created = type->CreateInstance().ObjectRef();
  auto* msg = dynamic_cast<IMessage*>(created.get());
  if (msg == nullptr)
    throw InvalidCastException("Unable to cast object of type '" + type->FullName() +
                               "' to type 'CommonLang.IMessage'.");
  msg->ReadExternal(reader);
  // Handed over only after the whole read succeeded, so a throw from ReadExternal leaves the
  // caller's message as it was.
  message = std::move(created);
  return true;
}

bool SimpleExternalizableCodec::doEncode(Stream& output, const Ref<Object>& message) {
  if (message == nullptr) throw ArgumentNullException("message");
  auto* msg = dynamic_cast<IMessage*>(message.get());
  if (msg == nullptr)
    throw InvalidCastException("Unable to cast object of type '" + TypeOf(*message).FullName() +
                               "' to type 'CommonLang.IMessage'.");
  const TypeMeta& type = TypeOf(*message);
  // An id of 0 means none, so a null factory takes the same path as an unregistered class.
  const int32_t id = factory != nullptr ? factory->GetTypeID(type) : 0;
  if (id == 0) {
    log->Error(fmt::format("Unknow Protocol : >>>0x{:X}<<< - {}", static_cast<uint32_t>(id),
                           type.FullName()));
    return false;
  }
  OutputStream writer(&output, factory);
  writer.PutS32(id);
  msg->WriteExternal(writer);
  return true;
}

}  // namespace CommonLang
