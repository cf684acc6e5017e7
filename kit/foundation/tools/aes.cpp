/*
 * Turns text into Base64 ciphertext and back through OpenSSL's EVP interface. The public calls
 * take the lock, convert between Base64 and bytes, and pass empty strings so that Crypt picks the
 * build's values; Crypt derives the key and runs the cipher for both directions. A failing step
 * writes its reason through SetError and the empty optional travels up unchanged, while a
 * successful call leaves the error text untouched.
 */
#include "kit/foundation/tools/aes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

#include "aes_settings.h"

namespace WimoWORKS::Cryptography {

namespace {

void SetError(std::string* error, const char* text) {
  if (error) *error = text;
}

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  // EVP_EncodeBlock writes four characters for each group of up to three bytes, then a NUL. For 16
  // bytes the size is 4 * (18 / 3) = 24, and the NUL lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                          static_cast<int>(bytes.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict standard Base64: whole quads, '=' only as the last one or two characters.
std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text) {
  // Empty text passes this test and decodes to no bytes; the block check in Decrypt turns that
  // away.
  if (text.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  if (!text.empty() && text.back() == '=')
    pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Padding counts as zero bits so that the last quad completes, and the bytes it made are cut
    // off after the loop: "QUI=" gives 0x41 0x42 0x00, then loses one byte. A '=' anywhere else
    // has no value and fails the text.
    int v = i >= text.size() - pad ? 0 : Base64Value(text[i]);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    if (i % 4 == 3) {
      out.push_back(static_cast<uint8_t>(acc >> 16));
      out.push_back(static_cast<uint8_t>(acc >> 8));
      out.push_back(static_cast<uint8_t>(acc));
      acc = 0;
    }
  }
  out.resize(out.size() - pad);
  return out;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

AES::AES() : SaltBytes(aes_settings::kSalt), InitVectorBytes(aes_settings::kInitVector) {
  // Background tasks may still be inside OpenSSL while the process ends: keep
  // its exit-time clean-up from pulling the library out from under them.
  static std::once_flag once;
  std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); });
}

// One EVP context runs over the whole input; the encrypt flag changes only the direction and the
// text of the last error. Members are read, never written, so the callers' lock is what keeps
// calls apart.
std::optional<std::vector<uint8_t>> AES::Crypt(bool encrypt, const uint8_t* data, size_t size,
                                               const std::string& password, const std::string& salt,
                                               const std::string& initialVector,
                                               std::string* error) const {
  const std::string& vector = initialVector.empty() ? InitVectorBytes : initialVector;
  const std::string& salt_bytes = salt.empty() ? SaltBytes : salt;
  const std::string pass = password.empty() ? std::string(aes_settings::kPassword) : password;
  // OpenSSL takes the vector as a bare pointer and reads one AES block from it, so a shorter
  // string would be read past its end.
  if (vector.size() != 16) {
    SetError(error, "the initialisation vector is not 16 bytes long");
    return std::nullopt;
  }
  unsigned char key[KEY_BYTES];
  if (PKCS5_PBKDF2_HMAC_SHA1(pass.data(), static_cast<int>(pass.size()),
                             reinterpret_cast<const unsigned char*>(salt_bytes.data()),
                             static_cast<int>(salt_bytes.size()), KEY_ITERATIONS, KEY_BYTES,
                             key) != 1) {
    SetError(error, "key derivation failed");
    return std::nullopt;
  }
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  bool ready = ctx && EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key,
                                        reinterpret_cast<const unsigned char*>(vector.data()),
                                        encrypt ? 1 : 0) == 1;
  // The context holds its own key schedule by now. Wiping before the check covers both outcomes of
  // the set-up, and OPENSSL_cleanse is not optimised away as a memset on a dying buffer can be.
  OPENSSL_cleanse(key, sizeof key);
  if (!ready) {
    SetError(error, "cipher set-up failed");
    return std::nullopt;
  }
  // PKCS#7 adds 1 to 16 bytes, so 5 bytes encrypt to 16 and 16 bytes to 32; one spare block is
  // enough for both calls below.
  std::vector<uint8_t> out(size + 16);
  int written = 0;
  int tail = 0;
  // The order matters: the final call writes behind the bytes counted in `written`, and when
  // decrypting it is the step that checks and removes the padding.
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data, static_cast<int>(size)) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
    SetError(error, encrypt ? "encryption failed" : "the padding does not check out");
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(written + tail));
  return out;
}

std::optional<std::vector<uint8_t>> AES::EncryptToBytes(const std::string& plainText,
                                                        const std::string& password,
                                                        const std::string& salt,
                                                        const std::string& initialVector,
                                                        std::string* error) const {
  return Crypt(true, reinterpret_cast<const uint8_t*>(plainText.data()), plainText.size(), password,
               salt, initialVector, error);
}

std::optional<std::string> AES::Decrypt(const std::vector<uint8_t>& cipherTextBytes,
                                        const std::string& password, const std::string& salt,
                                        const std::string& initialVector,
                                        std::string* error) const {
  // Padding makes even an empty text encrypt to one 16-byte block, so zero bytes cannot have come
  // from Encrypt.
  if (cipherTextBytes.empty() || cipherTextBytes.size() % 16 != 0) {
    SetError(error, "the ciphertext is not a whole number of blocks");
    return std::nullopt;
  }
  auto plain = Crypt(false, cipherTextBytes.data(), cipherTextBytes.size(), password, salt,
                     initialVector, error);
  if (!plain) return std::nullopt;
  std::string text(plain->begin(), plain->end());
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

std::optional<std::string> AES::Encrypt(const std::optional<std::string>& plainText,
                                        std::string* error) {
  // std::mutex is not recursive: the private overloads called below must not take this lock
  // themselves.
  std::lock_guard<std::mutex> lock(LOCK);
  if (!plainText) {
    SetError(error, "no text to encrypt");
    return std::nullopt;
  }
  auto bytes = EncryptToBytes(*plainText, "", "", "", error);
  if (!bytes) return std::nullopt;
  return Base64Encode(*bytes);
}

std::optional<std::string> AES::Decrypt(const std::optional<std::string>& cipherText,
                                        std::string* error) {
  std::lock_guard<std::mutex> lock(LOCK);
  if (!cipherText) {
    SetError(error, "no text to decrypt");
    return std::nullopt;
  }
  std::string text = *cipherText;
  // A space is not in the Base64 alphabet, so this replacement cannot alter a text that was
  // intact, and without it Base64Decode would refuse the whole text.
  for (char& c : text)
    if (c == ' ') c = '+';
  auto bytes = Base64Decode(text);
  if (!bytes) {
    SetError(error, "the text is not Base64");
    return std::nullopt;
  }
  return Decrypt(*bytes, "", "", "", error);
}

}  // namespace WimoWORKS::Cryptography
