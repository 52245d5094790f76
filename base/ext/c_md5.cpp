#include "base/ext/c_md5.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "base/ext/c_utils.h"
#include "base/io/file_stream.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

struct ContextFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

[[noreturn]] void DigestFailed() {
  throw InvalidOperationException("MD5 digest failed.");
}

Str ToText(const unsigned char* digest, unsigned int size) {
  return CUtils::ToHexString(std::span<const uint8_t>(digest, size));
}

// The algorithm, fetched once for the process: EVP_md5() leaves the fetch
// to every digest, which looks it up again under the library's locks.
// Never freed; null when the library has none, and every digest fails.
const EVP_MD* Md5() {
  static const EVP_MD* const md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return md;
}

}  // namespace

Str CMD5::CalculateMD5(Stream& stream) {
  std::unique_ptr<EVP_MD_CTX, ContextFree> ctx(EVP_MD_CTX_new());
  if (ctx == nullptr || Md5() == nullptr || EVP_DigestInit_ex(ctx.get(), Md5(), nullptr) != 1) DigestFailed();
  std::array<uint8_t, 8192> buffer;
  for (int32_t n; (n = stream.Read(buffer)) > 0;)
    if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<size_t>(n)) != 1) DigestFailed();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) DigestFailed();
  return ToText(digest, size);
}

Str CMD5::CalculateMD5(std::span<const uint8_t> data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (Md5() == nullptr || EVP_Digest(data.data(), data.size(), digest, &size, Md5(), nullptr) != 1) DigestFailed();
  return ToText(digest, size);
}

Str CMD5::CalculateMD5(const Str& text, const Encoding& encoding) {
  return CalculateMD5(encoding.GetBytes(text)->Span());
}

Str CMD5::CalculateMD5(const Str& fullPath) {
  if (fullPath.IsNull()) throw ArgumentNullException("path");
  FileStream file(fullPath.str(), FileMode::Open,
                  FileAccess::Read);  // closed by its destructor on every path
  return CalculateMD5(file);
}

}  // namespace CommonLang
