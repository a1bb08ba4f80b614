// Reads "progress.sav" files made of arbitrary bytes. The first byte chooses how the rest is used:
// even - stored as the file as it is (mostly exercises decryption and padding checks);
// odd  - encrypted with the build key first, so the plaintext stream reaches the reader.
// A record that is read must be written and read back unchanged.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kit/core/save/read_write_utility.h"
#include "platform/crypto/aes_cipher.h"
#include "platform/settings/build_settings.h"
#include "shell/save_data.h"

namespace {

std::string g_directory;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto settings = Engine::BuildSettings::Parse(
      R"({"saveKey": "cf7d88ce82bafd80f99d9e945e3ce6df", "saveIv": "663229e8150b7cc701c01482715ecb06",
          "saveLibraryName": "Galeway, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"})",
      "'fuzz settings'");
  if (!settings) std::abort();
  Engine::BuildSettings::SetCurrent(*settings);
  std::string pattern = (std::filesystem::temp_directory_path() / "galeway_fuzz_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  g_directory = pattern;
  // libFuzzer ends a run that found nothing through exit(), which runs this.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(g_directory, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Mossbank::Galeway::SaveData;
  using Tellwick::Kit::Core::ReadWriteUtility;
  if (size == 0) return 0;
  std::vector<std::uint8_t> file(data + 1, data + size);
  if (data[0] & 1) {
    const auto* settings = Engine::BuildSettings::Current();
    Engine::AesCipher cipher(settings->SaveKey(), settings->SaveIv());
    std::string error;
    std::vector<std::uint8_t> plain = std::move(file);
    if (!cipher.Encrypt(plain, file, error)) std::abort();
  }
  {
    std::ofstream out(g_directory + "/progress.sav", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  std::optional<SaveData> record = ReadWriteUtility::ReadDecrypt<SaveData>(g_directory, "progress.sav");
  if (!record) return 0;

  ReadWriteUtility::WriteEncrypt(*record, g_directory, "progress.sav");
  std::optional<SaveData> again = ReadWriteUtility::ReadDecrypt<SaveData>(g_directory, "progress.sav");
  if (!again) std::abort();
  // Compared through the stream so that a NaN play time compares equal to itself.
  if (ReadWriteUtility::ObjectToByteArray(*record) != ReadWriteUtility::ObjectToByteArray(*again))
    std::abort();
  return 0;
}
