#pragma once
// Who the program is, as the game's main() tells the engine before anything else: its name, the
// folder its data lives in, the prefix of its environment variables, its usage text and its own
// command-line switches. The engine itself names no game.
//
//   engine::AppIdentity id;
//   id.name = "mygame";                 // messages, the usage line
//   id.dataFolder = "mygame";           // ~/.local/share/mygame
//   id.envPrefix = "MYGAME";            // MYGAME_ASSETS, MYGAME_FONT_DIR
//   id.flags = {"demo"};                // --demo sets AppOptions::Flag("demo"); --demo=fast also
//                                       // sets AppOptions::Value("demo") to "fast"
//   id.installedAssetsDir = "../share/games/mygame/assets";   // from /usr/games/mygame
//   id.valueOptions = {"level"};        // --level 3 sets AppOptions::Value("level")
//   engine::SetAppIdentity(id);

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AppIdentity {
    std::string name = "game";
    std::string dataFolder = "game";  // below $XDG_DATA_HOME, or ~/.local/share
    std::string envPrefix = "GAME";   // environment variables are PREFIX_NAME
    std::string usage;                // the --help text; empty: one made from the options
    std::vector<std::string> flags;   // the game's own switches, each given as --NAME or --NAME=VALUE
    std::vector<std::string>
        valueOptions;  // the game's own options with a value: --NAME VALUE or --NAME=VALUE
    // Where an installed copy keeps its assets, relative to the program's folder (an absolute path
    // is taken as it is); looked at after an "assets" folder beside the program.
    std::string installedAssetsDir;
    std::string defaultAssetsDir;  // when neither the environment nor the program's folder has one
};

void SetAppIdentity(AppIdentity identity);
const AppIdentity& CurrentAppIdentity();

// The environment variable `suffix` of this program ("ASSETS": "GAME_ASSETS"), and its value
// (null when unset).
std::string AppEnvName(std::string_view suffix);
const char* AppEnv(std::string_view suffix);

}  // namespace engine
