#pragma once
// Serves the table texts of one folder ("LevelTbl" is <folder>/LevelTbl.tsv) to a TableManager.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "data/TableManager.h"

inline TableManager::ResourceReader FolderResources(std::string folder) {
    return [folder = std::move(folder)](std::string_view name) -> std::optional<std::string> {
        std::ifstream in(folder + "/" + std::string(name) + ".tsv", std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
}

// The fixture folders sit beside this file.
inline std::string FixtureFolder(std::string_view name) {
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}
