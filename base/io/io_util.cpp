/*
 * Moves bytes between streams, arrays and records. The exact block reads all end in one loop that
 * asks again until the span is full. The record helpers work over a temporary MemoryStream, with
 * OutputStream as the writer and InputStream as the reader. The gzip helpers wrap one side in a
 * GZipStream and pump fixed chunks through it; their array forms run the same stream code inside a
 * wrapper that turns exceptions into null.
 */
#include "base/io/io_util.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/io/gzip_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

constexpr int32_t kCopyChunk = 1024;
// The most a bounded read allocates ahead of the bytes that arrived.
constexpr int32_t kReadStep = 64 * 1024;

[[noreturn]] void ThrowEof() {
  throw EndOfStreamException("EOF of stream");
}

// Runs `job` from a memory stream over `data` into a new one with room for
// `capacity` bytes; a failure becomes one console line and null.
template <class Job>
Ref<ByteArray> OnArrays(const Ref<ByteArray>& data, int64_t capacity, Job job) {
  // Checked outside the try, so a null argument reaches the caller as an exception while failures
  // of the job end as null.
  if (data == nullptr) throw ArgumentNullException("buffer");
  try {
    MemoryStream src(data->Span());
    // Capped at 1 GiB so that the capacity fits int32_t: 1500000000 input bytes doubled for Zip
    // ask for 3000000000 and get 1073741824.
    MemoryStream dst(static_cast<int32_t>(std::min<int64_t>(capacity, 1 << 30)));
    job(src, dst);
    return dst.ToArray();
  } catch (const std::exception& e) {
    Console::WriteLine(std::string(ErrorMessage(e)) + "\r" + std::string(ErrorStackTrace(e)));
    return nullptr;
  }
}

}  // namespace

uint8_t IOUtil::TryReadByte(Stream& data) {
  // Held as int32_t so that the byte 0xFF, 255 here, stays distinct from a negative result at the
  // end of the stream.
  const int32_t b = data.ReadByte();
  if (b < 0) ThrowEof();
  return static_cast<uint8_t>(b);
}

void IOUtil::ReadToEnd(Stream& input, std::span<uint8_t> data) {
  size_t got = 0;
  while (got < data.size()) {
    // One Read may return less than asked. For 8 bytes, a first read of 3 leaves a subspan of 5
    // for the next; an empty span never touches the stream.
    const int32_t n = input.Read(data.subspan(got));
    if (n <= 0) ThrowEof();
    got += static_cast<size_t>(n);
  }
}

void IOUtil::ReadToEnd(Stream& input, ByteArray& data, int32_t offset, int32_t count) {
  ReadToEnd(input, detail::CheckedRange(data.Span(), offset, count));
}

Ref<ByteArray> IOUtil::ReadExpect(Stream& input, int32_t count) {
  if (count < 0) throw ArgumentOutOfRangeException("count", "Non-negative number required.");
  // Allocate the whole block up front only when it is small or the stream
  // shows it holds that much.
  if (count <= kReadStep || (input.CanSeek() && input.Length() - input.Position() >= count)) {
    auto out = New<ByteArray>(count);
    ReadToEnd(input, out->Span());
    return out;
  }
  // Here nothing proves the count, so the vector grows only after the previous step has arrived in
  // full. A count of 200000 takes steps of 65536, 65536, 65536 and 3392; a stream that ends during
  // the first throws before the second is allocated.
  std::vector<uint8_t> bytes;
  size_t got = 0;
  const auto total = static_cast<size_t>(count);
  while (got < total) {
    const size_t step = std::min<size_t>(kReadStep, total - got);
    bytes.resize(got + step);
    ReadToEnd(input, std::span<uint8_t>(bytes.data() + got, step));
    got += step;
  }
  return New<ByteArray>(std::span<const uint8_t>(bytes));
}

bool IOUtil::ReadTo(Stream& input, Stream& output, int64_t total_bytes,
                    const std::function<bool(int32_t)>& progress, int32_t buffer_size) {
  if (total_bytes <= 0) {
    output.Flush();
    return true;
  }
  if (buffer_size <= 0)
    throw ArgumentOutOfRangeException("buffer_size", "Positive number required.");
  const auto agrees = [&](int32_t n) { return !progress || progress(n); };
  std::vector<uint8_t> buffer(static_cast<size_t>(buffer_size));
  int64_t copied = 0;
  while (copied < total_bytes) {
    if (!agrees(0)) return false;
    // Never asks past total_bytes, so bytes that follow stay in the input. With 2500 bytes and a
    // buffer of 1024, full reads ask for 1024, 1024 and 452.
    const auto want = static_cast<size_t>(std::min<int64_t>(buffer_size, total_bytes - copied));
    const int32_t n = input.Read(std::span<uint8_t>(buffer.data(), want));
    if (n <= 0) return false;  // the input ended early; never spin on it
    if (!agrees(n)) return false;
    output.Write(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)));
    copied += n;
  }
  output.Flush();
  return true;
}

void IOUtil::ReadToEnd(Stream& src, Stream& dst) {
  uint8_t buffer[kCopyChunk];
  for (;;) {
    const int32_t n = src.Read(buffer);
    if (n <= 0) return;
    dst.Write(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
  }
}

Ref<ByteArray> IOUtil::ReadToEnd(Stream& src) {
  MemoryStream ms;
  ReadToEnd(src, ms);
  return ms.ToArray();
}

void IOUtil::WriteToEnd(Stream& output, const ByteArray& data, int32_t offset, int32_t count) {
  output.Write(detail::CheckedRange(data.Span(), offset, count));
}

Ref<ByteArray> IOUtil::LoadFromAssembly(const CodeModule& assembly, std::string_view resource) {
  throw NotSupportedException("Code module '" + assembly.FullName() +
                              "' holds no embedded resource '" + std::string(resource) + "'.");
}

Ref<ByteArray> IOUtil::ObjectToBin(IExternalizableFactory* decode, IExternalizable* ext) {
  MemoryStream ms;
  OutputStream output(&ms, decode);
  output.PutExt(ext);
  return ms.ToArray();
}

Ref<Object> IOUtil::BinToObjectAny(IExternalizableFactory* decode, const Ref<ByteArray>& data) {
  if (data == nullptr || data->Length() == 0) return nullptr;
  MemoryStream ms(data->Span());
  InputStream input(&ms, decode);
  return input.GetExtAny();
}

Ref<Object> IOUtil::Clone(IExternalizableFactory* decode, IExternalizable* src) {
  if (src == nullptr) return nullptr;
  MemoryStream ms;
  OutputStream output(&ms, decode);
  output.PutExt(src);
  // Writer and reader share one position, now at the end of the record; without the rewind the
  // reader would find no bytes and throw.
  ms.SetPosition(0);
  InputStream input(&ms, decode);
  return input.GetExtAny();
}

void IOUtil::CopyFields(IExternalizableFactory* decode, IExternalizable& src,
                        IExternalizable& dst) {
  MemoryStream ms;
  OutputStream output(&ms, decode);
  // Calls WriteExternal directly, so no type id is put before these fields: dst must read the same
  // layout that src writes.
  src.WriteExternal(output);
  ms.SetPosition(0);
  InputStream input(&ms, decode);
  dst.ReadExternal(input);
}

void IOUtil::Zip(Stream& src, Stream& dst) {
  GZipStream gzip(dst, CompressionMode::Compress);
  uint8_t chunk[kCopyChunk];
  for (int32_t n; (n = src.Read(chunk)) > 0;) gzip.Write(std::span<const uint8_t>(chunk, static_cast<size_t>(n)));
  gzip.Flush();
  dst.Flush();
  gzip.Close();  // ends the member: writes the trailer
}

void IOUtil::Unzip(Stream& src, Stream& dst) {
  GZipStream gzip(src, CompressionMode::Decompress);
  uint8_t chunk[kCopyChunk];
  for (int32_t n; (n = gzip.Read(chunk)) > 0;) dst.Write(std::span<const uint8_t>(chunk, static_cast<size_t>(n)));
  dst.Flush();
}

Ref<ByteArray> IOUtil::Zip(const Ref<ByteArray>& data) {
  // The length is read before OnArrays can reject null, hence the test here. Widening to int64_t
  // first keeps the doubling from overflowing.
  return OnArrays(data, data != nullptr ? int64_t{data->Length()} * 2 : 0,
                  [](Stream& src, Stream& dst) { Zip(src, dst); });
}

Ref<ByteArray> IOUtil::Unzip(const Ref<ByteArray>& data) {
  return OnArrays(data, data != nullptr ? data->Length() : 0,
                  [](Stream& src, Stream& dst) { Unzip(src, dst); });
}

}  // namespace CommonLang
