/*
 * Checks AES-128 in CBC mode with padding, using one key and IV that the tests share. A published
 * vector fixes the exact bytes, a round trip covers the lengths around block boundaries, and a
 * table of bad inputs fixes the failure contract. Encrypt and Decrypt report through a bool, an
 * output vector and an error text, and a failed Decrypt must leave the output empty and the text
 * filled.
 */
#include "platform/crypto/aes_cipher.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>

namespace Engine {
namespace {

std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  // Two digits make one byte, and an odd last digit is dropped. Writing i + 1 < size avoids
  // unsigned wraparound on empty text.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

template <class Block>
Block BlockFromHex(std::string_view hex) {
  // Short input leaves the rest zero. The copy below has no bounds check, so the text must not
  // hold more bytes than Block.
  Block block{};
  auto bytes = FromHex(hex);
  std::copy(bytes.begin(), bytes.end(), block.begin());
  return block;
}

// The CBC-AES128 example of NIST SP 800-38A (F.2.1), first block.
const auto kNistKey = BlockFromHex<AesCipher::Key>("2b7e151628aed2a6abf7158809cf4f3c");
const auto kNistIv = BlockFromHex<AesCipher::Iv>("000102030405060708090a0b0c0d0e0f");
const auto kNistPlain = FromHex("6bc1bee22e409f96e93d7e117393172a");

TEST(AesCipher, MatchesTheStandardCbcExampleAndAppendsAFullPaddingBlock) {
  AesCipher cipher(kNistKey, kNistIv);
  std::vector<std::uint8_t> out;
  std::string error;
  ASSERT_TRUE(cipher.Encrypt(kNistPlain, out, error)) << error;
  // The first block is the published one; a whole block of padding (16 x 0x10) follows.
  EXPECT_EQ(FromHex("7649abac8119b246cee98e9b12e9197d8964e0b149c10b7b682e6e39aaeb731c"), out);

  std::vector<std::uint8_t> back;
  ASSERT_TRUE(cipher.Decrypt(out, back, error)) << error;
  EXPECT_EQ(kNistPlain, back);
}

TEST(AesCipher, RoundTripsEveryLengthAroundTheBlockSize) {
  AesCipher cipher(kNistKey, kNistIv);
  for (std::size_t length = 0; length <= 33; ++length) {
    std::vector<std::uint8_t> plain(length);
    for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 1);
    std::vector<std::uint8_t> encrypted, decrypted;
    std::string error;
    ASSERT_TRUE(cipher.Encrypt(plain, encrypted, error)) << error;
    // Padding is added even to full blocks: 0 and 15 bytes give 16, 16 gives 32, and 33 gives 48.
    EXPECT_EQ((length / 16 + 1) * 16, encrypted.size()) << length;
    ASSERT_TRUE(cipher.Decrypt(encrypted, decrypted, error)) << length << ": " << error;
    EXPECT_EQ(plain, decrypted) << length;
  }
}

TEST(AesCipher, RejectsDamagedOrForeignCiphertextWithoutOutput) {
  AesCipher cipher(kNistKey, kNistIv);
  std::vector<std::uint8_t> good;
  std::string error;
  // 18 bytes encrypt to two blocks, which leaves enough for the 16- and 17-byte cuts below.
  ASSERT_TRUE(cipher.Encrypt(FromHex("00112233445566778899aabbccddeeff0011"), good, error));

  auto lastByteFlipped = good;
  lastByteFlipped.back() ^= 0x01;
  // This block decrypts to the first 16 plain bytes, ending in 0xff, which cannot be a padding
  // length.
  std::vector<std::uint8_t> badPadding(good.begin(), good.begin() + 16);  // a data block read as the last

  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
    AesCipher::Key key;
  };
  auto otherKey = kNistKey;
  otherKey[0] ^= 0x80;
  const Case cases[] = {
      {"empty", {}, kNistKey},
      {"one byte short of a block", std::vector<std::uint8_t>(15, 0x41), kNistKey},
      {"one byte over a block", std::vector<std::uint8_t>(good.begin(), good.begin() + 17), kNistKey},
      {"last block damaged", lastByteFlipped, kNistKey},
      {"no padding at the end", badPadding, kNistKey},
      {"wrong key", good, otherKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    AesCipher reader(c.key, kNistIv);
    // Filled beforehand, so the check below proves that a failure clears old contents.
    std::vector<std::uint8_t> out = {1, 2, 3};
    std::string reason;
    EXPECT_FALSE(reader.Decrypt(c.data, out, reason)) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
  }
}

}  // namespace
}  // namespace Engine
