#pragma once
// A file's contents as they are: any file loaded as a TextAsset.

#include <cstdint>
#include <span>
#include <string>

#include "platform/assets/asset.h"

namespace Engine {

class TextAsset final : public Asset {
  ENGINE_OBJECT(TextAsset, "Engine.TextAsset", Asset)
 public:
  const std::string& Text() const { return _text; }
  std::span<const std::uint8_t> Bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(_text.data()), _text.size()};
  }
  void SetText(std::string text) { _text = std::move(text); }

 private:
  std::string _text;
};

}  // namespace Engine
