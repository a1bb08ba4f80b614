/*
 * Loads the font behind the asset once its fields are set: reads the named file whole, hands the
 * bytes to Font::FromBytes, and passes the reason for a failure to FailLoad.
 */
#include "platform/text/font_asset.h"

#include "platform/assets/asset_store.h"

namespace Engine {

void FontAsset::OnLoaded() {
  Asset::OnLoaded();
  if (_file.empty()) {
    FailLoad("fields.file names no font file");
    return;
  }
  std::string bytes;
  std::string error;
  if (!AssetStore::Current().ReadText(_file, bytes, &error)) {
    FailLoad("its font file '" + _file + "' could not be read: " + error);
    return;
  }
  _font = Font::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
  if (!_font) FailLoad("its font file '" + _file + "': " + error);
}

}  // namespace Engine
