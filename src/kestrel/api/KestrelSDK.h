#pragma once
// The SDK's entry: initialises the service facades in their order (remote configuration and
// analytics, the second analytics service, the game service, store pages and sharing). The
// key-value cloud store is initialised apart, by the save logic.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Quillon::Kestrel::Api {

class KestrelSDK {
  public:
    // remoteConfigDefaults: an object of defaults, or null for none.
    static void Initialize(bool useSave, const nlohmann::ordered_json& remoteConfigDefaults);
    // From a text resource holding the defaults as a JSON object; none (null) gives no defaults,
    // and so does a text that is not a JSON object (with an error line).
    static void Initialize(bool useSave, const std::string* remoteConfigDefaultsJson);
};

}  // namespace Quillon::Kestrel::Api
