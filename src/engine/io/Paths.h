#pragma once
// Where the game keeps its files on this machine: the persistent data folder (the preference store,
// share and screen images) and the temporary cache inside it. The folder comes from --data-dir when
// given, otherwise $XDG_DATA_HOME/FOLDER or ~/.local/share/FOLDER, FOLDER being the program's data
// folder (AppIdentity); it is created when first asked for.

#include <string>

namespace engine {

class Paths {
  public:
    // Uses `dir` as the data folder from now on (an empty text goes back to the per-user default).
    static void SetDataDir(const std::string& dir);
    // The data folder, without a trailing slash (callers append "/share.png"); created on demand.
    // A folder that cannot be created is reported in the log and still returned.
    static std::string PersistentDataPath();
    // The "cache" folder inside the data folder, created on demand.
    static std::string TemporaryCachePath();
    // The per-user default data folder (what PersistentDataPath gives without SetDataDir).
    static std::string DefaultDataDir();
};

}  // namespace engine
