#pragma once
// Points the game's text resources at one folder for the life of the object, then back at the
// game's own assets.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/io/Resources.h"

class ResourceFolder {
  public:
    explicit ResourceFolder(const std::string& path) { engine::Resources::SetRoot(path); }
    ~ResourceFolder() { engine::Resources::SetRoot(""); }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;
};

// The fixture folders sit beside this file.
inline std::string FixtureFolder(std::string_view name) {
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}
