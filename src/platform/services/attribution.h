#pragma once
// The attribution SDK: configured with the app token, started once; it needs a component of its
// own on a scene object that lives as long as the game.

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace Engine {

enum class AttributionEnvironment : std::uint8_t { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel : std::uint8_t {
  Verbose = 0,
  Debug = 1,
  Info = 2,
  Warn = 3,
  Error = 4,
  Suppress = 5
};

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Sandbox;
  bool allowSuppressLogLevel = false;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  bool sendInBackground = false;
};

// The SDK's own component; Start needs one that is alive.
class AttributionHost : public Behaviour {
  ENGINE_OBJECT(AttributionHost, "Engine.AttributionHost", Behaviour)
};

class Attribution {
 public:
  virtual ~Attribution() = default;
  // Starts sending; false (and an error logged) without a live host or without a token.
  virtual bool Start(const AttributionConfig& config) = 0;
  virtual bool IsStarted() const = 0;

  static Attribution& Current();
};

}  // namespace Engine
