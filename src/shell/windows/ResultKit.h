#pragma once
// The names the stage screen's windows (pause panel, score list, banners) still build with: the
// widget kit UiKit in the result screens' look (UiKit::ResultText, ResultKey, ResultIconButton,
// ResultDialog). Nothing else includes this; it goes once the stage screen calls UiKit itself.

#include <string>

#include "shell/art/UiKit.h"

namespace ResultKit {

using UiKit::AddImage;
using UiKit::Dialog;
using UiKit::Key;
using UiKit::Label;
using UiKit::Node;
using UiKit::OnClick;
using UiKit::Picture;
using UiKit::Pinned;

struct LabelStyle : UiKit::LabelStyle {
    LabelStyle() : UiKit::LabelStyle(UiKit::ResultText()) {}
};

inline Key TextButton(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector2 pos,
                      engine::Color color, const std::string& key, const engine::Sprite& icon = {},
                      float fontSize = UiKit::kResultButtonTextSize) {
    return UiKit::TextButton(parent, name, size, pos, UiKit::ResultKey(color, fontSize), key, icon);
}

inline Key IconButton(engine::GameObject* parent, const std::string& name, float diameter, engine::Vector2 pos,
                      engine::Color color, const engine::Sprite& icon) {
    return UiKit::ResultIconButton(parent, name, diameter, pos, color, icon);
}

inline Dialog MakeDialog(engine::GameObject& canvas, const std::string& name, engine::Vector2 panelSize,
                         const std::string& titleKey, engine::Vector2 offset = {0, 0},
                         engine::Color header = ResultArt::Palette::PanelHeader) {
    return UiKit::MakeDialog(canvas, name, panelSize, titleKey, offset, UiKit::ResultDialog(header));
}

}  // namespace ResultKit
