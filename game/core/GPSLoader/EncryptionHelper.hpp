#pragma once
// The cipher of the local save copy: Base64 of AES-256-CBC (PKCS7) of the record's UTF-8 JSON,
// with one key and IV for every install so every stored copy stays readable. The key and IV are
// configuration: the data asset "Settings/SaveCipher" ({"key": 32 ASCII, "iv": 16 ASCII}), which
// the environment variables RIFTWARDEN_SAVE_KEY and RIFTWARDEN_SAVE_IV override.
#include <string>

#include "engine/core/StaticState.hpp"
#include "engine/platform/Result.hpp"

namespace game {

class EncryptionHelper {
 public:
  // Reads the settings once; false (logged) when they are missing or malformed.
  static bool Ready();
  static engine::Result<std::string> Encrypt(const std::string& plainText);
  static engine::Result<std::string> Decrypt(const std::string& cipherText);
  // Tests use their own settings.
  static void Configure(std::string key, std::string iv);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace game
