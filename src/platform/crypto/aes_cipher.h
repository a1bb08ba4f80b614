#pragma once
// AES-128 in CBC mode with PKCS#7 padding over whole byte buffers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AesCipher {
 public:
  static constexpr std::size_t kKeySize = 16;
  static constexpr std::size_t kBlockSize = 16;
  using Key = std::array<std::uint8_t, kKeySize>;
  using Iv = std::array<std::uint8_t, kBlockSize>;

  AesCipher(const Key& key, const Iv& iv);
  ~AesCipher();  // wipes the key material
  AesCipher(const AesCipher&) = delete;
  AesCipher& operator=(const AesCipher&) = delete;

  // Replaces out with the padded ciphertext (a positive multiple of 16 bytes). False with a reason in
  // error when the library fails; out is then empty.
  bool Encrypt(std::span<const std::uint8_t> plaintext, std::vector<std::uint8_t>& out,
               std::string& error) const;
  // Replaces out with the plaintext. False when the length is not a positive multiple of 16 or the
  // padding is wrong (a wrong key almost always shows as wrong padding); out is then empty.
  bool Decrypt(std::span<const std::uint8_t> ciphertext, std::vector<std::uint8_t>& out,
               std::string& error) const;

 private:
  Key _key;
  Iv _iv;
};

}  // namespace Engine
