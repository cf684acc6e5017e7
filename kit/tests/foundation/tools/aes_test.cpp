/*
 * Checks the AES helper against ciphertexts worked out independently, then on altered, broken and
 * concurrent input. Encrypt turns text into Base64 and Decrypt reverses it. Both return an
 * optional that is empty on failure, with the reason written to the error argument when one is
 * passed.
 */
#include "kit/foundation/tools/aes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using WimoWORKS::Cryptography::AES;

// Computed apart from the helper: PBKDF2-HMAC-SHA1 (1000 iterations, 32 bytes)
// of the kit's pass phrase and salt, then `openssl enc -aes-256-cbc` with the
// kit's vector, Base64.
struct Vector {
  const char* plain;
  const char* cipher;
};
const Vector kVectors[] = {
    {"", "5xk+yteT9kSha7YEDWDjkA=="},
    {"hello", "BTwE/jjJB+AZ/GvAPHKadg=="},
    {"player_coins", "mUGXlUePti+U0FAGpKiF9A=="},
    {"Grüße, 世界 🦊", "5RIzdg/lBOXtt5cVN/Rkzl+nr1FJvku8UzCkDGQT0XY="},
};

TEST(AESTest, KnownVectorsEncryptDeterministicallyAndDecryptBack) {
  AES aes;
  for (const Vector& v : kVectors) {
    EXPECT_EQ(aes.Encrypt(std::string(v.plain)), v.cipher) << v.plain;
    // The same object must give the same text again, so no chaining state may carry over between
    // calls.
    EXPECT_EQ(aes.Encrypt(std::string(v.plain)), v.cipher) << "second time: " << v.plain;
    EXPECT_EQ(aes.Decrypt(std::string(v.cipher)), v.plain) << v.cipher;
  }
  // Empty text still fills one 16-byte padding block, and 16 bytes make 24 Base64 characters.
  EXPECT_EQ(aes.Encrypt(std::string(""))->size(), 24u);
}

// Form decoding of URLs turns "+" into a space. Each vector holds a plus sign, so each one
// exercises the repair.
TEST(AESTest, SpacesAreReadAsPlusSigns) {
  AES aes;
  for (const Vector& v : kVectors) {
    std::string url_decoded = v.cipher;
    for (char& c : url_decoded)
      if (c == '+') c = ' ';
    EXPECT_EQ(aes.Decrypt(url_decoded), v.plain) << url_decoded;
  }
}

TEST(AESTest, TrailingNulCharactersAreDropped) {
  AES aes;
  // The explicit length keeps the two NULs; built from the literal alone, the string would end
  // after "a".
  std::string text("a\0\0", 3);
  auto cipher = aes.Encrypt(text);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(*cipher, "wd8BEvDJ/FImRVL0WW4bPA==");
  EXPECT_EQ(aes.Decrypt(*cipher), "a");
}

TEST(AESTest, FailuresComeBackEmptyWithAReason) {
  AES aes;
  struct Case {
    const char* what;
    std::optional<std::string> text;
  };
  // The cases fail at different stages: "aGVsbG8=" is valid Base64 but holds 5 bytes, not a
  // multiple of 16, while the last one is a whole block whose padding is wrong after decryption.
  const Case cases[] = {
      {"absent text", std::nullopt},
      {"a plain word", "hello"},
      {"a plain default", "default value"},
      {"bad Base64 letters", "5xk+yteT9kSha7YE*WDjkA=="},
      {"padding in the middle", "5xk=yteT9kSha7YEDWDjkA=="},
      {"not whole blocks", "aGVsbG8="},
      {"empty text", ""},
      {"padding that does not check out", "AAAAAAAAAAAAAAAAAAAAAA=="},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(aes.Decrypt(c.text, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_FALSE(aes.Encrypt(std::nullopt, &error));
  EXPECT_FALSE(error.empty());
}

TEST(AESTest, CallsFromManyThreadsEachGetTheirOwnResult) {
  AES aes;
  std::vector<std::thread> threads;
  // Each thread counts in its own element, so the counters need no lock; they are read after the
  // joins.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        // The offset by t starts the threads on different texts, so a mixed-up result would show.
        const Vector& v = kVectors[(t + i) % 4];
        if (aes.Encrypt(std::string(v.plain)) != v.cipher) ++wrong[t];
        if (aes.Decrypt(std::string(v.cipher)) != v.plain) ++wrong[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
