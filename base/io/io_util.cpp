#include "base/io/io_util.h"

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/io/output_stream.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

constexpr int32_t kCopyChunk = 1024;
// The most a bounded read allocates ahead of the bytes that arrived.
constexpr int32_t kReadStep = 64 * 1024;
// gzip framing in zlib: 15 window bits, plus 16 for the gzip wrapper.
constexpr int kGzipWindowBits = 15 + 16;

[[noreturn]] void ThrowEof() {
  throw EndOfStreamException("EOF of stream");
}

class DeflateGuard {
 public:
  explicit DeflateGuard(z_stream& zs) : mZs(zs) {}
  ~DeflateGuard() { deflateEnd(&mZs); }

 private:
  z_stream& mZs;
};

class InflateGuard {
 public:
  explicit InflateGuard(z_stream& zs) : mZs(zs) {}
  ~InflateGuard() { inflateEnd(&mZs); }

 private:
  z_stream& mZs;
};

std::string ZlibError(const z_stream& zs, const char* fallback) {
  return zs.msg != nullptr ? std::string("gzip: ") + zs.msg : std::string(fallback);
}

// Runs `job` from a memory stream over `data` into a new one with room for
// `capacity` bytes; a failure becomes one console line and null.
template <class Job>
Ref<ByteArray> OnArrays(const Ref<ByteArray>& data, int64_t capacity, Job job) {
  if (data == nullptr) throw ArgumentNullException("buffer");
  try {
    MemoryStream src(data->Span());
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
  const int32_t b = data.ReadByte();
  if (b < 0) ThrowEof();
  return static_cast<uint8_t>(b);
}

void IOUtil::ReadToEnd(Stream& input, std::span<uint8_t> data) {
  size_t got = 0;
  while (got < data.size()) {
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
  ms.SetPosition(0);
  InputStream input(&ms, decode);
  return input.GetExtAny();
}

void IOUtil::CopyFields(IExternalizableFactory* decode, IExternalizable& src,
                        IExternalizable& dst) {
  MemoryStream ms;
  OutputStream output(&ms, decode);
  src.WriteExternal(output);
  ms.SetPosition(0);
  InputStream input(&ms, decode);
  dst.ReadExternal(input);
}

void IOUtil::Zip(Stream& src, Stream& dst) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    throw IOException(ZlibError(zs, "gzip: cannot start the compressor."));
  DeflateGuard guard(zs);
  uint8_t in[kCopyChunk];
  uint8_t out[kCopyChunk];
  for (;;) {
    const int32_t n = src.Read(in);
    const int flush = n <= 0 ? Z_FINISH : Z_NO_FLUSH;
    zs.next_in = in;
    zs.avail_in = n <= 0 ? 0 : static_cast<uInt>(n);
    do {
      zs.next_out = out;
      zs.avail_out = sizeof(out);
      if (deflate(&zs, flush) == Z_STREAM_ERROR)
        throw IOException(ZlibError(zs, "gzip: compression failed."));
      const size_t produced = sizeof(out) - zs.avail_out;
      if (produced > 0) dst.Write(std::span<const uint8_t>(out, produced));
    } while (zs.avail_out == 0);
    if (flush == Z_FINISH) break;
  }
  dst.Flush();
}

void IOUtil::Unzip(Stream& src, Stream& dst) {
  z_stream zs{};
  if (inflateInit2(&zs, kGzipWindowBits) != Z_OK)
    throw IOException(ZlibError(zs, "gzip: cannot start the decompressor."));
  InflateGuard guard(zs);
  uint8_t in[kCopyChunk];
  uint8_t out[kCopyChunk];
  bool inMember = false;  // inside a gzip member that has not ended yet
  bool started = false;
  for (;;) {
    if (zs.avail_in == 0) {
      const int32_t n = src.Read(in);
      if (n <= 0) break;
      zs.next_in = in;
      zs.avail_in = static_cast<uInt>(n);
    }
    if (!inMember) {
      // Concatenated members decompress one after the other.
      if (started && inflateReset(&zs) != Z_OK)
        throw IOException(ZlibError(zs, "gzip: reset failed."));
      inMember = true;
      started = true;
    }
    for (;;) {
      zs.next_out = out;
      zs.avail_out = sizeof(out);
      const int ret = inflate(&zs, Z_NO_FLUSH);
      if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR)
        throw IOException(ZlibError(zs, "gzip: the data is not valid gzip data."));
      const size_t produced = sizeof(out) - zs.avail_out;
      if (produced > 0) dst.Write(std::span<const uint8_t>(out, produced));
      if (ret == Z_STREAM_END) {
        inMember = false;
        break;
      }
      if (zs.avail_out != 0) break;  // all input taken; read more
    }
  }
  if (inMember) throw IOException("gzip: the data ends before the end of the gzip stream.");
  dst.Flush();
}

Ref<ByteArray> IOUtil::Zip(const Ref<ByteArray>& data) {
  return OnArrays(data, data != nullptr ? int64_t{data->Length()} * 2 : 0,
                  [](Stream& src, Stream& dst) { Zip(src, dst); });
}

Ref<ByteArray> IOUtil::Unzip(const Ref<ByteArray>& data) {
  return OnArrays(data, data != nullptr ? data->Length() : 0,
                  [](Stream& src, Stream& dst) { Unzip(src, dst); });
}

}  // namespace CommonLang
