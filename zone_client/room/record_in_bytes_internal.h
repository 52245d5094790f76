#pragma once

// A record carried inside a byte block: the record with its type id,
// written into a buffer of its own (IOUtil::ObjectToBin), and the buffer
// sent as bytes. The room messages use it where the servers pass data they
// need not read themselves.

#include <memory>

#include "base/io/externalizable.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/object.h"

namespace RoomService::Net {

// Writes `record` (none as a record of id 0) into a byte block, with the
// stream's factory.
void PutRecordInBytes(CommonLang::IOutputStream& output, CommonLang::IExternalizable* record);

// Reads a byte block and the record in it; none for none or empty bytes.
// Blocks inside blocks count as nesting levels of the stream they come
// from (IOException past IInputStream::kMaxDepth), and together may hold
// no more bytes than the outermost stream's BYTES_LIMIT (IOException).
CommonLang::Ref<CommonLang::Object> GetRecordInBytes(CommonLang::IInputStream& input);

// The same, none as well when the block holds a record of another class.
template <class T>
CommonLang::Ref<T> GetRecordInBytes(CommonLang::IInputStream& input) {
  return std::dynamic_pointer_cast<T>(GetRecordInBytes(input));
}

template <class T>
void PutRecordInBytes(CommonLang::IOutputStream& output, const CommonLang::Ref<T>& record) {
  PutRecordInBytes(output, CommonLang::detail::AsExternalizable(record.get()));
}

}  // namespace RoomService::Net
