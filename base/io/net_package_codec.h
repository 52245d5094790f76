#pragma once

// INetPackageCodec: turns a message object into the bytes of one frame
// body and back; the session adds and removes the frame itself.
//
// SimpleExternalizableCodec: a frame body is the s32 type id of the
// message's class (little-endian), then the message's fields in the binary
// record form; no length, version or checksum. It keeps only its factory
// and logger and makes a reader or writer per message, so one codec may
// serve several threads at once (the factory must be read-only by then).

#include <cstdint>

#include "base/io/externalizable.h"
#include "base/io/stream.h"
#include "base/log/logger.h"

namespace CommonLang {

class INetPackageCodec {
 public:
  virtual ~INetPackageCodec() = default;
  // Reads one message from `input`, which holds one frame body; returns
  // true and the message, or false.
  virtual bool doDecode(Stream& input, Ref<Object>& message) = 0;
  // Writes one message to `output`; false when it cannot be encoded.
  virtual bool doEncode(Stream& output, const Ref<Object>& message) = 0;
};

class SimpleExternalizableCodec : public INetPackageCodec {
 public:
  // `externalizableFactory` is not owned and must outlive the codec.
  explicit SimpleExternalizableCodec(IExternalizableFactory* externalizableFactory);

  IExternalizableFactory* Factory() const { return factory; }

  // An id the factory does not know logs "Unknow Protocol : >>>0x..<<<" at
  // ERROR and gives false with a null message. Other failures (a short
  // body, the record's own read, a class that is not an IMessage) throw.
  bool doDecode(Stream& input, Ref<Object>& message) override;
  // A class without an id logs "Unknow Protocol : >>>0x0<<< - <class>" at
  // ERROR, writes nothing and gives false. Null throws
  // ArgumentNullException, a non-IMessage InvalidCastException.
  bool doEncode(Stream& output, const Ref<Object>& message) override;

 private:
  Ref<Logger> log;
  IExternalizableFactory* factory;
};

}  // namespace CommonLang
