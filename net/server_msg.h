#pragma once

// ServerMsg: a message stamped with the server time for the script layer
// (ProtoHelper::ToServerMsg makes them).
//
// Threading: a plain value; one thread at a time.

#include <cstdint>
#include <memory>
#include <string_view>

#include <google/protobuf/message.h>

class ServerMsg {
 public:
  std::shared_ptr<google::protobuf::Message> Proto;
  // The message type it was stamped as; null for none.
  const google::protobuf::Descriptor* ProtoType = nullptr;
  // Server time in milliseconds when stamped.
  int64_t MS = 0;

  // When the script layer acts on it: MS + 200 ms.
  int64_t InvokeMS() const noexcept { return MS + 200; }

  // The message as T when it was stamped exactly as T (and is one), else
  // null: never a cast of another message.
  template <class T>
  std::shared_ptr<T> Parse() const {
    if (Proto == nullptr || ProtoType != T::descriptor()) return nullptr;
    T* message = google::protobuf::DynamicCastToGenerated<T>(Proto.get());
    return message != nullptr ? std::shared_ptr<T>(Proto, message) : nullptr;
  }
  // The same by full name, for the script layer; null on a mismatch.
  std::shared_ptr<google::protobuf::Message> Parse(std::string_view fullName) const {
    if (Proto == nullptr || ProtoType == nullptr || ProtoType->full_name() != fullName ||
        Proto->GetDescriptor() != ProtoType)
      return nullptr;
    return Proto;
  }
};
