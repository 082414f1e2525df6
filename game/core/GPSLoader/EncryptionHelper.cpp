/*
 * Encrypts and decrypts the save text with one cached key and IV. Ready, Encrypt and Decrypt all
 * go through Current, which loads the settings on first use. Invalid settings are cached as well,
 * so the error is logged once and calls keep failing until Configure or Reset changes the cache.
 */
#include "game/core/GPSLoader/EncryptionHelper.hpp"

#include <optional>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Cipher.hpp"
#include "engine/platform/EnvironmentOverrides.hpp"

namespace game {

namespace {
struct CipherSettings {
  std::string key, iv;
  bool valid = false;
};
// A function-local static is built on first call, so it can be used even while other files'
// statics are being initialized.
std::optional<CipherSettings>& Settings() {
  static std::optional<CipherSettings> settings;
  return settings;
}

bool Ascii(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

CipherSettings Load() {
  CipherSettings s;
  if (auto json = engine::DataAssets::Load("Settings/SaveCipher")) {
    engine::DataReader r(*json, "Settings/SaveCipher");
    s.key = r.String("key");
    s.iv = r.String("iv");
  }
  // Each variable overrides its own half, so a key from the environment can pair with the asset's
  // IV.
  if (auto k = engine::EnvironmentOverrides::Get("RIFTWARDEN_SAVE_KEY")) s.key = *k;
  if (auto v = engine::EnvironmentOverrides::Get("RIFTWARDEN_SAVE_IV")) s.iv = *v;
  // Sizes count bytes; the ASCII check makes that the same as counting characters.
  s.valid = s.key.size() == engine::Cipher::kKeySize && s.iv.size() == engine::Cipher::kIvSize && Ascii(s.key) &&
            Ascii(s.iv);
  if (!s.valid)
    engine::Log::Error("Save cipher settings (Settings/SaveCipher or RIFTWARDEN_SAVE_KEY/IV) need a 32-character "
                       "key and a 16-character IV of printable ASCII; the save cannot be read or written");
  return s;
}

// The reference points into the cache, so it must not be held across a Reset.
const CipherSettings& Current() {
  if (!Settings()) Settings() = Load();
  return *Settings();
}
}  // namespace

bool EncryptionHelper::Ready() { return Current().valid; }

engine::Result<std::string> EncryptionHelper::Encrypt(const std::string& plainText) {
  const CipherSettings& s = Current();
  if (!s.valid) return engine::Failure{"save cipher not configured"};
  return engine::Cipher::EncryptToBase64(plainText, s.key, s.iv);
}

engine::Result<std::string> EncryptionHelper::Decrypt(const std::string& cipherText) {
  const CipherSettings& s = Current();
  if (!s.valid) return engine::Failure{"save cipher not configured"};
  return engine::Cipher::DecryptFromBase64(cipherText, s.key, s.iv);
}

// Filling the cache keeps Load from running; a wrong length here makes Encrypt and Decrypt return
// a failure.
void EncryptionHelper::Configure(std::string key, std::string iv) {
  CipherSettings s{std::move(key), std::move(iv), false};
  s.valid = s.key.size() == engine::Cipher::kKeySize && s.iv.size() == engine::Cipher::kIvSize;
  Settings() = s;
}

void EncryptionHelper::Reset() { Settings().reset(); }

}  // namespace game
