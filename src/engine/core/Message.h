#pragma once
// Messages to named scene objects: the native services answer this way ("Game Manager" receives
// OnGameCenterLoad with a JSON text). Components register their handlers with RegisterMessage.

#include <string>
#include <string_view>

namespace engine {

// Delivers to every handler of `method` on the first active object named `objectName`.
// False (and a log line) when no object or no handler took it.
[[nodiscard]] bool SendMessage(std::string_view objectName, std::string_view method, const std::string& text);

}  // namespace engine
