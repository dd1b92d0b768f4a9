/*
 * Builds the font chain by looking up fixed file names in a list of folders, checking only that
 * the files exist; the order of the add calls becomes the font index used by FontLibrary, whose
 * line heights come from the first entry.
 */
#include "engine/render/FontFiles.h"

#include <filesystem>

#include "engine/io/AppIdentity.h"

namespace engine {

std::vector<FontFile> FindFontFiles() {
    const std::vector<std::string> dirs = {"/usr/share/fonts/truetype/dejavu",
                                           "/usr/share/fonts/truetype/noto",
                                           "/usr/share/fonts/opentype/noto",
                                           "/usr/share/fonts/truetype",
                                           "/usr/share/fonts/opentype",
                                           "/usr/local/share/fonts",
                                           "/usr/share/fonts"};
    // The first folder holding the file wins, and subfolders are not searched. The error_code form
    // of exists makes a folder that cannot be read count as a miss instead of throwing.
    auto find = [&](const std::string& file) -> std::string {
        if (const char* extra = AppEnv("FONT_DIR")) {
            const std::filesystem::path p = std::filesystem::path(extra) / file;
            std::error_code ec;
            if (std::filesystem::exists(p, ec)) return p.string();
        }
        for (const auto& d : dirs) {
            const std::filesystem::path p = std::filesystem::path(d) / file;
            std::error_code ec;
            if (std::filesystem::exists(p, ec)) return p.string();
        }
        return {};
    };
    std::vector<FontFile> out;
    auto add = [&](const char* regular, const char* bold, int face) {
        FontFile f{find(regular), find(bold), face};
        // One face found stands in for the other; with neither, the font is skipped and later ones
        // move down an index.
        if (f.regular.empty()) f.regular = f.bold;
        if (f.bold.empty()) f.bold = f.regular;
        if (!f.regular.empty()) out.push_back(f);
    };
    add("DejaVuSans.ttf", "DejaVuSans-Bold.ttf", 0);
    add("NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0);
    add("NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0);
    add("NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", 0);
    return out;
}

}  // namespace engine
