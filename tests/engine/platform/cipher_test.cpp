/*
 * Checks AES-256-CBC encryption with Base64 output against a result made by openssl, then the
 * Base64 codec alone. The last test feeds malformed input to both directions and expects a failed
 * Result that carries a message.
 */
#include <gtest/gtest.h>

#include "engine/platform/Cipher.hpp"

using namespace engine;

namespace {
// 32 bytes, the key size of AES-256; the IV below is 16 bytes, one AES block.
const std::string kKey = "RiftwardenTestKey-0123456789abcd";
const std::string kIv = "TestIV-012345678";
const std::string kJson = "{\"Key\":\"имя\",\"Value\":\"Герой\"}";
// openssl enc -aes-256-cbc -K <hex of kKey> -iv <hex of kIv> -base64 -A
const std::string kExpected = "SfvRZ9nxmLK5dEQHUFpn+HNbure/2osY7vPkd5u2mlyu1w8Rje4eVSh9C8ru8roL";
}  // namespace

TEST(Cipher, MatchesOpensslAndRoundTrips) {
  auto encrypted = Cipher::EncryptToBase64(kJson, kKey, kIv);
  ASSERT_TRUE(encrypted) << encrypted.Error();
  EXPECT_EQ(encrypted.Value(), kExpected);
  auto decrypted = Cipher::DecryptFromBase64(kExpected, kKey, kIv);
  ASSERT_TRUE(decrypted) << decrypted.Error();
  EXPECT_EQ(decrypted.Value(), kJson);
  // Empty text still produces one whole block of padding: 16 bytes, or 24 Base64 characters.
  EXPECT_EQ(Cipher::EncryptToBase64("", kKey, kIv).Value(), "Hkpkd1muBRBKit5wz8evRg==");
}

TEST(Cipher, Base64EdgeCases) {
  EXPECT_EQ(Cipher::Base64Encode(std::string_view("a")), "YQ==");
  EXPECT_EQ(Cipher::Base64Encode(std::string_view("ab")), "YWI=");
  // The entry with a line break shows that CR and LF inside Base64 are skipped.
  for (auto [text, bytes] : {std::pair{"YQ==", "a"}, {"YWI=", "ab"}, {"YWJj", "abc"}, {"YW\r\nJj", "abc"}, {"", ""}}) {
    auto decoded = Cipher::Base64Decode(text);
    ASSERT_TRUE(decoded) << text << ": " << decoded.Error();
    EXPECT_EQ(std::string(decoded.Value().begin(), decoded.Value().end()), bytes);
  }
}

TEST(Cipher, BadInputGivesAnErrorNotACrash) {
  // 45 bytes is not a multiple of the 16-byte block.
  auto truncated = kExpected.substr(0, kExpected.size() - 4);  // one Base64 quad less: 45 bytes
  // Only the last character differs from kKey and the length is the same, so the failure comes
  // from the key's value and not its size.
  const std::string wrongKey = "RiftwardenTestKey-0123456789abcX";
  struct Case {
    const char* what;
    Result<std::string> result;
  } cases[] = {
      {"bad characters", Cipher::DecryptFromBase64("SfvR*9nx", kKey, kIv)},
      {"bad length", Cipher::DecryptFromBase64("SfvRZ9n", kKey, kIv)},
      {"padding in the middle", Cipher::DecryptFromBase64("Sf==Z9nx", kKey, kIv)},
      {"truncated ciphertext", Cipher::DecryptFromBase64(truncated, kKey, kIv)},
      {"empty input", Cipher::DecryptFromBase64("", kKey, kIv)},
      {"wrong key", Cipher::DecryptFromBase64(kExpected, wrongKey, kIv)},
      {"short key", Cipher::DecryptFromBase64(kExpected, "short", kIv)},
      {"short iv", Cipher::EncryptToBase64(kJson, kKey, "iv")},
  };
  for (auto& c : cases) {
    EXPECT_FALSE(c.result) << c.what;
    EXPECT_FALSE(c.result.Error().empty()) << c.what;
  }
}
