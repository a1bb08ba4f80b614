#pragma once
// A font as an asset: a small data file naming the font file it reads,
//   { "type": "Engine.FontAsset", "fields": { "file": "fonts/DejaVuSans.ttf" } }
// A missing or unreadable font file fails the load with a message naming it.

#include <memory>
#include <string>

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/text/font.h"

namespace Engine {

class FontAsset : public Asset {
  ENGINE_OBJECT(FontAsset, "Engine.FontAsset", Asset)
 public:
  // The font labels use when they name none.
  static constexpr const char* kDefaultAddress = "fonts/dejavu_sans.json";

  static void DeclareFields(Fields<FontAsset>& f) { f.Add("file", &FontAsset::_file); }

  void OnLoaded() override;

  const std::string& File() const { return _file; }
  // Null only for an asset made in code and not given a font.
  Font* GetFont() const { return _font.get(); }
  void SetFont(std::unique_ptr<Font> font) { _font = std::move(font); }

 private:
  std::string _file;
  std::unique_ptr<Font> _font;
};

}  // namespace Engine
