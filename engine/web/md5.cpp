/*
 * Hashes bytes with OpenSSL's one-shot digest call and spells the result in hex; if the digest
 * fails, the answer is an empty string.
 */
#include "engine/web/md5.h"

#include <openssl/evp.h>

namespace eng {

std::string md5_hex(std::string_view utf8) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(utf8.data(), utf8.size(), digest, &len, EVP_md5(), nullptr) != 1) return {};
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

}  // namespace eng
