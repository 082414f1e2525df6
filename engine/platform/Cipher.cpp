/*
 * Encrypts and decrypts bytes through OpenSSL's EVP interface and converts between bytes and
 * Base64. EncryptToBase64 chains Encrypt and Base64Encode, and DecryptFromBase64 undoes them in
 * reverse order; the first step that fails ends the chain and its error text is passed on. Each
 * encryption or decryption makes its own context, so calls share no state.
 */
#include "engine/platform/Cipher.hpp"

#include <openssl/evp.h>

#include <memory>

namespace engine {

namespace {

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Returns an empty string when both sizes fit. OpenSSL receives bare pointers and reads a fixed
// number of bytes from them, so a shorter key or IV would be read past its end.
std::string CheckSizes(std::string_view key, std::string_view iv) {
  if (key.size() != Cipher::kKeySize)
    return "the key must be " + std::to_string(Cipher::kKeySize) + " bytes, not " + std::to_string(key.size());
  if (iv.size() != Cipher::kIvSize)
    return "the IV must be " + std::to_string(Cipher::kIvSize) + " bytes, not " + std::to_string(iv.size());
  return {};
}

const unsigned char* Raw(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsAsciiWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

Result<Bytes> Cipher::Encrypt(std::string_view plaintext, std::string_view key, std::string_view iv) {
  if (auto bad = CheckSizes(key, iv); !bad.empty()) return Failure{"Encrypt: " + bad};
  // The unique_ptr frees the context on every return path below.
  ContextPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Raw(key), Raw(iv)) != 1)
    return Failure{"Encrypt: the cipher could not be set up"};
  // EVP takes lengths as int; the margin leaves room for the padding too.
  if (plaintext.size() > static_cast<size_t>(INT32_MAX) - 32) return Failure{"Encrypt: the text is too long"};
  // PKCS7 adds 1 to 16 bytes, so one extra block is enough: 5 bytes of text become 16, and 16
  // become 32. The resize below trims the rest.
  Bytes out(plaintext.size() + kIvSize);
  int len = 0, tail = 0;
  if (EVP_EncryptUpdate(ctx.get(), out.data(), &len, Raw(plaintext), static_cast<int>(plaintext.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
    return Failure{"Encrypt: encryption failed"};
  out.resize(static_cast<size_t>(len + tail));
  return out;
}

Result<Bytes> Cipher::Decrypt(const Bytes& ciphertext, std::string_view key, std::string_view iv) {
  if (auto bad = CheckSizes(key, iv); !bad.empty()) return Failure{"Decrypt: " + bad};
  if (ciphertext.empty()) return Failure{"Decrypt: no data"};
  // CBC output is whole 16-byte blocks, so any other length cannot be complete.
  if (ciphertext.size() % 16 != 0)
    return Failure{"Decrypt: the data is " + std::to_string(ciphertext.size()) +
                   " bytes, not a whole number of blocks (truncated?)"};
  if (ciphertext.size() > static_cast<size_t>(INT32_MAX)) return Failure{"Decrypt: the data is too long"};
  ContextPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Raw(key), Raw(iv)) != 1)
    return Failure{"Decrypt: the cipher could not be set up"};
  Bytes out(ciphertext.size() + kIvSize);
  int len = 0, tail = 0;
  if (EVP_DecryptUpdate(ctx.get(), out.data(), &len, ciphertext.data(), static_cast<int>(ciphertext.size())) != 1)
    return Failure{"Decrypt: decryption failed"};
  // The update step holds back the last block, and this call checks and strips its padding. `tail`
  // is what remains of that block, 0 to 15 bytes.
  if (EVP_DecryptFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
    return Failure{"Decrypt: bad padding (wrong key or damaged data)"};
  out.resize(static_cast<size_t>(len + tail));
  return out;
}

std::string Cipher::Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Four characters for every three bytes begun, plus the terminating NUL that EVP_EncodeBlock
  // writes. For 4 bytes that is 4 * 2 + 1 = 9, cut to 8 by the resize.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Raw(bytes), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Cipher::Base64Encode(const Bytes& bytes) {
  return Base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Result<Bytes> Cipher::Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (IsAsciiWhite(c)) continue;
    // The reported position counts in the original text, white space included.
    if (!IsBase64Char(c) && c != '=')
      return Failure{"Base64: bad character at position " + std::to_string(i)};
    clean.push_back(c);
  }
  if (clean.empty()) return Bytes{};
  if (clean.size() % 4 != 0)
    return Failure{"Base64: length " + std::to_string(clean.size()) + " is not a multiple of 4"};
  size_t pad = 0;
  // The text has at least 4 characters here, so looking at the second to last is in range.
  if (clean.back() == '=') pad = clean[clean.size() - 2] == '=' ? 2 : 1;
  // "TQ==" has its first "=" at 2, which equals 4 - 2, and passes; "T===" has it at 1 and is
  // refused. Without any "=", find returns npos, which is never smaller.
  if (clean.find('=') < clean.size() - pad) return Failure{"Base64: \"=\" before the end"};
  // Every four characters decode to three bytes: "TQ==" fills 3, and taking off the padding of 2
  // leaves 1.
  Bytes out(clean.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), Raw(clean), static_cast<int>(clean.size()));
  if (n < 0) return Failure{"Base64: the text does not decode"};
  // EVP_DecodeBlock counts the padding as zero bytes.
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

Result<std::string> Cipher::EncryptToBase64(std::string_view plaintext, std::string_view key, std::string_view iv) {
  auto encrypted = Encrypt(plaintext, key, iv);
  if (!encrypted) return Failure{encrypted.Error()};
  return Base64Encode(encrypted.Value());
}

Result<std::string> Cipher::DecryptFromBase64(std::string_view base64, std::string_view key, std::string_view iv) {
  auto bytes = Base64Decode(base64);
  if (!bytes) return Failure{bytes.Error()};
  auto plain = Decrypt(bytes.Value(), key, iv);
  if (!plain) return Failure{plain.Error()};
  // Copying by range keeps zero bytes in the decrypted text.
  return std::string(plain.Value().begin(), plain.Value().end());
}

}  // namespace engine
