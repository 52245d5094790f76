#pragma once

// IOUtil: static helpers on byte streams: exact reads, whole-stream
// copies, records with their type id to and from byte arrays, record
// copies and gzip.
//
// Every helper may be called from any thread; the caller's streams are
// used by one thread at a time and stay open. Streams the helpers make
// themselves are released before they return, also on failure.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "base/io/externalizable.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/stream.h"
#include "base/lang/array.h"
#include "base/lang/object.h"

namespace CommonLang {

class CodeModule;

class IOUtil {
 public:
  IOUtil() = delete;

  // ---- Exact reads ----
  // Returns the next byte; throws EndOfStreamException "EOF of stream" at
  // the end of the stream.
  static uint8_t TryReadByte(Stream& data);
  // Fills `data` exactly, asking for the bytes still missing until all are
  // there; a read that gives 0 first throws "EOF of stream" (the bytes read
  // so far stay in `data`).
  static void ReadToEnd(Stream& input, std::span<uint8_t> data);
  static void ReadToEnd(Stream& input, ByteArray& data, int32_t offset, int32_t count);
  // Returns a new array of exactly `count` bytes read exactly (empty for 0,
  // without reading). Storage grows in bounded steps as bytes arrive, so a
  // large count on a short stream fails without allocating it.
  static Ref<ByteArray> ReadExpect(Stream& input, int32_t count);

  // Copies `total_bytes` from `input` to `output` while `progress` agrees:
  // it is asked with 0 before each read and with the count after it, and
  // false ends the copy with false (the bytes just read are not written).
  // A read of 0 bytes ends the copy with false as well: the input ended
  // early. On success flushes `output` and returns true; total_bytes <= 0
  // flushes and returns true at once.
  static bool ReadTo(Stream& input, Stream& output, int64_t total_bytes,
                     const std::function<bool(int32_t)>& progress, int32_t buffer_size);
  // Copies the rest of `src` to `dst` in chunks of 1024 bytes.
  static void ReadToEnd(Stream& src, Stream& dst);
  // Returns the rest of `src` as a new array.
  static Ref<ByteArray> ReadToEnd(Stream& src);
  // Writes data[offset .. offset+count) to `output` in one write.
  static void WriteToEnd(Stream& output, const ByteArray& data, int32_t offset, int32_t count);

  // Code modules here are registration groups and carry no embedded
  // resources: always throws NotSupportedException.
  [[noreturn]] static Ref<ByteArray> LoadFromAssembly(const CodeModule& assembly,
                                                      std::string_view resource);

  // ---- Records ----
  // The bytes of PutExt(ext) written with factory `decode` (00 00 00 00 for
  // null).
  static Ref<ByteArray> ObjectToBin(IExternalizableFactory* decode, IExternalizable* ext);
  template <class T>
  static Ref<ByteArray> ObjectToBin(IExternalizableFactory* decode, const Ref<T>& ext) {
    return ObjectToBin(decode, detail::AsExternalizable(ext.get()));
  }
  // GetExtAny over `data`; null for null or empty data.
  static Ref<Object> BinToObjectAny(IExternalizableFactory* decode, const Ref<ByteArray>& data);
  template <class T>
  static Ref<T> BinToObject(IExternalizableFactory* decode, const Ref<ByteArray>& data);
  // A new object of the class registered for src's type id, filled from
  // src's fields (through PutExt and GetExtAny); null for null.
  static Ref<Object> Clone(IExternalizableFactory* decode, IExternalizable* src);
  template <class T>
  static Ref<Object> Clone(IExternalizableFactory* decode, const Ref<T>& src) {
    return Clone(decode, detail::AsExternalizable(src.get()));
  }
  // A new T (its parameterless constructor) filled from src's fields,
  // without a type id; null for null. Callers pass records whose class is
  // exactly T.
  template <class T>
  static Ref<T> CloneIExternalizable(IExternalizableFactory* decode, const Ref<T>& src);

  // ---- gzip (RFC 1952, default level) ----
  // Compresses the rest of `src` into `dst`; `dst` stays open.
  static void Zip(Stream& src, Stream& dst);
  // Decompresses gzip data (one or more members) from `src` into `dst`.
  // Throws IOException for data that is not gzip or ends early.
  static void Unzip(Stream& src, Stream& dst);
  // The same on arrays. A failure inside is not passed on: it is written
  // as one line on the console and the result is null. A null `data`
  // throws ArgumentNullException.
  static Ref<ByteArray> Zip(const Ref<ByteArray>& data);
  static Ref<ByteArray> Unzip(const Ref<ByteArray>& data);

 private:
  // Writes src's fields without a type id into a new memory stream, and
  // reads them into `dst`.
  static void CopyFields(IExternalizableFactory* decode, IExternalizable& src,
                         IExternalizable& dst);
};

template <class T>
Ref<T> IOUtil::BinToObject(IExternalizableFactory* decode, const Ref<ByteArray>& data) {
  if (data == nullptr || data->Length() == 0) return nullptr;
  MemoryStream ms(data->Span());
  InputStream input(&ms, decode);
  return input.GetExt<T>();
}

template <class T>
Ref<T> IOUtil::CloneIExternalizable(IExternalizableFactory* decode, const Ref<T>& src) {
  if (src == nullptr) return nullptr;
  Ref<T> copy = New<T>();
  CopyFields(decode, *detail::AsExternalizable(src.get()), *detail::AsExternalizable(copy.get()));
  return copy;
}

}  // namespace CommonLang
