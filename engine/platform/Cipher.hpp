#pragma once
// AES-256-CBC with PKCS7 padding, and Base64 (standard alphabet, "=" padding, no line breaks).
// Every failure (bad key size, bad Base64, truncated data, bad padding) comes back as an error
// result. Note that CBC has no integrity check: a wrong key is usually caught as bad padding, but
// about one time in 256 it decrypts to garbage, which the caller's parser must then reject.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.hpp"

namespace engine {

using Bytes = std::vector<uint8_t>;

class Cipher {
 public:
  static constexpr size_t kKeySize = 32;
  static constexpr size_t kIvSize = 16;

  static Result<Bytes> Encrypt(std::string_view plaintext, std::string_view key, std::string_view iv);
  static Result<Bytes> Decrypt(const Bytes& ciphertext, std::string_view key, std::string_view iv);

  static std::string Base64Encode(const Bytes& bytes);
  static std::string Base64Encode(std::string_view bytes);
  // ASCII white space is skipped; anything else outside the alphabet, a length that is not a
  // multiple of 4 or misplaced "=" is an error.
  static Result<Bytes> Base64Decode(std::string_view text);

  // Text in, Base64 out, and back: the form the local save copy is stored in.
  static Result<std::string> EncryptToBase64(std::string_view plaintext, std::string_view key, std::string_view iv);
  static Result<std::string> DecryptFromBase64(std::string_view base64, std::string_view key, std::string_view iv);
};

}  // namespace engine
