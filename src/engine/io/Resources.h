#pragma once
// Text resources by name, read from the assets folder: the game's tables ("LevelTbl" is
// assets/tables/LevelTbl.tsv) and its translations ("Localization/English" is
// assets/Localization/English.json). A name is looked up under assets/tables, then under assets, each
// with the extensions "", ".tsv", ".csv", ".txt", ".json" in that order.
//
// The assets folder is the one given to SetRoot, else $PREFIX_ASSETS (the program's environment
// prefix, AppIdentity), else <executable dir>/assets when it exists, else the program's default
// folder (AppIdentity), else the source tree's assets folder. Names stay inside it: an absolute name, a ".."
// part, a backslash or a NUL is refused with a log line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
  public:
    // The text of a resource, or nullopt when there is none of that name (or the name is refused).
    static std::optional<std::string> Load(std::string_view name);
    // Names of the resources in a folder ("Localization/" gives "Localization/English", ...), sorted,
    // each once. Subfolders are not entered; files with other extensions are not resources.
    static std::vector<std::string> List(std::string_view folder);

    // Sets the assets folder (an empty text goes back to the automatic choice).
    static void SetRoot(const std::string& path);
    static std::string Root();
};

}  // namespace engine
