/*
 * Encrypts and decrypts whole buffers through OpenSSL's EVP interface. Both directions share one
 * routine that runs the init, update and final steps on a context of its own, so calls have
 * nothing in common but the key and IV. A failure returns false with the reason in error and
 * leaves out empty.
 */
#include "platform/crypto/aes_cipher.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace Engine {
namespace {

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// Reports the oldest queued OpenSSL error, then empties the queue so that a later failure can't
// pick up a leftover one.
std::string LibraryError(const char* what) {
  std::string text = what;
  unsigned long code = ERR_get_error();
  if (code != 0) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof(buffer));
    text += ": ";
    text += buffer;
  }
  ERR_clear_error();
  return text;
}

// EVP works with int lengths; one spare block keeps the padded output within range too.
constexpr std::size_t kMaxInput = static_cast<std::size_t>(INT_MAX) - AesCipher::kBlockSize;

// The input must not view out's storage, because out is cleared and resized before the input is
// read. On success error keeps its old text.
bool Run(bool encrypt, const AesCipher::Key& key, const AesCipher::Iv& iv, std::span<const std::uint8_t> in,
         std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  if (in.size() > kMaxInput) {
    error = "The data is too large to process.";
    return false;
  }
  Context context(EVP_CIPHER_CTX_new());
  if (!context) {
    error = LibraryError("Could not create the cipher context");
    return false;
  }
  int ok = encrypt ? EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data())
                   : EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data());
  if (ok != 1) {
    error = LibraryError("Could not set up the cipher");
    return false;
  }
  // Padding adds at most one block: 20 bytes encrypt to 16 from the update and 16 from the final
  // step, 32 in all, within the 36 allotted here.
  out.resize(in.size() + AesCipher::kBlockSize);
  int written = 0;
  int finalWritten = 0;
  ok = encrypt
           ? EVP_EncryptUpdate(context.get(), out.data(), &written, in.data(), static_cast<int>(in.size()))
           : EVP_DecryptUpdate(context.get(), out.data(), &written, in.data(), static_cast<int>(in.size()));
  if (ok == 1) {
    // The final step writes right behind the update's output. It adds the padding when encrypting,
    // and checks and strips it when decrypting.
    ok = encrypt ? EVP_EncryptFinal_ex(context.get(), out.data() + written, &finalWritten)
                 : EVP_DecryptFinal_ex(context.get(), out.data() + written, &finalWritten);
  }
  if (ok != 1) {
    // A failed decryption may already have written plaintext here, and clear() alone would leave
    // those bytes in memory.
    OPENSSL_cleanse(out.data(), out.size());
    out.clear();
    error = encrypt ? LibraryError("Encryption failed")
                    : LibraryError("Decryption failed (wrong key or padding)");
    return false;
  }
  out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
  return true;
}

}  // namespace

AesCipher::AesCipher(const Key& key, const Iv& iv) : _key(key), _iv(iv) {}

AesCipher::~AesCipher() {
  OPENSSL_cleanse(_key.data(), _key.size());
  OPENSSL_cleanse(_iv.data(), _iv.size());
}

bool AesCipher::Encrypt(std::span<const std::uint8_t> plaintext, std::vector<std::uint8_t>& out,
                        std::string& error) const {
  return Run(true, _key, _iv, plaintext, out, error);
}

bool AesCipher::Decrypt(std::span<const std::uint8_t> ciphertext, std::vector<std::uint8_t>& out,
                        std::string& error) const {
  // Even an empty plaintext encrypts to one full block of padding, so valid ciphertext has at
  // least 16 bytes.
  if (ciphertext.empty() || ciphertext.size() % kBlockSize != 0) {
    out.clear();
    error = "The encrypted data is not a whole number of 16-byte blocks.";
    return false;
  }
  return Run(false, _key, _iv, ciphertext, out, error);
}

}  // namespace Engine
