/*
 * Feeds a file to OpenSSL's digest in blocks of 1 MiB, so memory use does not grow with the file,
 * and turns the result into hex text.
 */
#include "platform/sha256.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora::platform {

std::string Sha256OfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + file.string());
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 not available");
  std::vector<char> block(1 << 20);
  // The last block is usually short and sets the fail bit, so the byte count, not the stream
  // state, tells what to hash.
  while (in) {
    in.read(block.data(), std::streamsize(block.size()));
    if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), block.data(), size_t(in.gcount()));
  }
  if (in.bad()) throw std::runtime_error("Cannot read " + file.string());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  // High half first: the byte 0xa7 becomes "a7".
  for (unsigned int i = 0; i < length; ++i) text += kHex[digest[i] >> 4], text += kHex[digest[i] & 15];
  return text;
}

}  // namespace velmora::platform
