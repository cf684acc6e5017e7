#pragma once
// Deterministic text encryption for the native tools storage: AES-256-CBC
// with PKCS#7 padding, the key derived anew on every call by PBKDF2-HMAC-SHA1
// (1000 iterations) from the build's pass phrase and salt, a fixed
// initialisation vector, and standard Base64 on the wire. One text always
// gives the same ciphertext, which lets the kit match the native library's
// answers by encrypted key.
//
// The pass phrase, salt and vector are settings of the build configuration
// (WIMO_AES_PASSWORD, WIMO_AES_SALT, WIMO_AES_INITVECTOR); they are never
// logged or returned.
//
// Threads: any. One call of one helper runs at a time (its lock); calls wait
// in no particular order. Failures come back as an empty result with the
// reason in `error`; nothing is thrown.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace WimoWORKS::Cryptography {

class AES {
 public:
  static constexpr int KEY_ITERATIONS = 1000;
  static constexpr int KEY_BYTES = 32;

  AES();

  // Base64 of the ciphertext of the text's UTF-8 bytes; empty for an absent text.
  std::optional<std::string> Encrypt(const std::optional<std::string>& plainText,
                                     std::string* error = nullptr);
  // The text back from a text made by Encrypt. Spaces are read as '+' (a
  // Base64 text that went through URL decoding), trailing U+0000 characters
  // are dropped. Empty when the text is absent, not Base64, not whole blocks
  // or its padding does not check out.
  std::optional<std::string> Decrypt(const std::optional<std::string>& cipherText,
                                     std::string* error = nullptr);

 private:
  // An empty password, salt or vector selects the build's value.
  std::optional<std::vector<uint8_t>> EncryptToBytes(const std::string& plainText,
                                                     const std::string& password,
                                                     const std::string& salt,
                                                     const std::string& initialVector,
                                                     std::string* error) const;
  std::optional<std::string> Decrypt(const std::vector<uint8_t>& cipherTextBytes,
                                     const std::string& password, const std::string& salt,
                                     const std::string& initialVector, std::string* error) const;
  std::optional<std::vector<uint8_t>> Crypt(bool encrypt, const uint8_t* data, size_t size,
                                            const std::string& password, const std::string& salt,
                                            const std::string& initialVector,
                                            std::string* error) const;

  std::mutex LOCK;
  const std::string SaltBytes;
  const std::string InitVectorBytes;
};

}  // namespace WimoWORKS::Cryptography
