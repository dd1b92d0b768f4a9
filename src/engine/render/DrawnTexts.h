#pragma once
// Texts drawn lately, by text and style (Font.h): a screen built again (the main menu after every
// game, a window's labels) shows the same texts, and drawing one again means rasterising every glyph
// again (a font sized for another use keeps no glyphs). The pictures are shared, never changed by
// those who hold them; the oldest go first past a bound.

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

class DrawnTexts {
  public:
    static constexpr size_t kBudgetBytes = size_t{2} << 20;

    static std::string Key(const std::string& utf8, const TextStyle& st) {
        std::string key;
        key.reserve(utf8.size() + 48);
        key += std::to_string(st.pointSize) + ',' + (st.bold ? '1' : '0') + ',' +
               std::to_string(st.maxWidth_px) + ',' + std::to_string(st.hAlign) + ',' +
               std::to_string(st.lineSpacing) + ',' + std::to_string(st.outline_px) + ',' +
               std::to_string(st.pad_px) + '|';
        key += utf8;
        return key;
    }
    std::shared_ptr<Texture> Find(const std::string& key) {
        auto it = byKey_.find(key);
        if (it == byKey_.end()) return nullptr;
        drawn_.splice(drawn_.begin(), drawn_, it->second);
        return it->second->picture;
    }
    void Keep(std::string key, const std::shared_ptr<Texture>& picture) {
        const size_t bytes = static_cast<size_t>(picture->pitch()) * static_cast<size_t>(picture->height());
        if (bytes > kBudgetBytes / 4) return;
        drawn_.push_front({std::move(key), picture, bytes});
        byKey_[drawn_.front().key] = drawn_.begin();
        bytes_ += bytes;
        while (bytes_ > kBudgetBytes && !drawn_.empty()) {
            bytes_ -= drawn_.back().bytes;
            byKey_.erase(drawn_.back().key);
            drawn_.pop_back();
        }
    }
    void Forget() {
        byKey_.clear();
        drawn_.clear();
        bytes_ = 0;
    }

  private:
    struct Drawn {
        std::string key;
        std::shared_ptr<Texture> picture;
        size_t bytes = 0;
    };
    std::list<Drawn> drawn_;  // the last used first
    std::map<std::string, std::list<Drawn>::iterator> byKey_;
    size_t bytes_ = 0;
};

}  // namespace engine
