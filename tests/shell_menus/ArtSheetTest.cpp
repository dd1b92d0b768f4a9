// Every picture of the menus on one sheet, to look at.

#include "ScreenFixture.h"
#include "engine/ui/Image.h"
#include "shell/art/MenuArt.h"
#include "shell/art/UiKit.h"

namespace {

using engine::Vector2;
using MenuArt::Icon;
namespace Palette = MenuArt::Palette;

// Lays out the menus' icons, panel, key, gold piles, items, coin and rings on one canvas over the
// gradient and takes a shot of it. The positions are worked out so that the groups form rows from
// top to bottom without overlapping.
class ArtSheetTest : public ScreenFixture {};

TEST_F(ArtSheetTest, EveryPictureIsPainted) {
    OpenDisplay();
    UiKit::AddImage(UiKit::Fill(canvasObj, "Bg"), MenuArt::Gradient(), engine::Color::White());
    const Icon icons[] = {Icon::Gear,     Icon::Help,    Icon::Speaker,   Icon::SpeakerOff, Icon::Music,
                          Icon::MusicOff, Icon::CloudUp, Icon::CloudDown, Icon::CloudOn,    Icon::CloudOff,
                          Icon::Trophy,   Icon::Medal,   Icon::Star,      Icon::MoreGames,  Icon::Exit,
                          Icon::Globe,    Icon::Check,   Icon::Close,     Icon::Play,       Icon::Crown,
                          Icon::Hourglass};
    const engine::Color colours[] = {Palette::Green,  Palette::Blue,   Palette::Red,
                                     Palette::Orange, Palette::Purple, Palette::Teal};
    int i = 0;
    for (Icon icon : icons) {
        // Six icons to a row, 108 apart, with rows 120 apart. Icon 7 has column 1 and row 1, so it
        // sits at (-162, 440). The 21 icons fill three rows and half of a fourth, at y = 200. The
        // colour index uses the same remainder, so each column has one colour.
        const float x = -270.0f + (i % 6) * 108.0f, y = 560.0f - (i / 6) * 120.0f;
        UiKit::MenuIconButton(canvasObj, "Icon", 100, {x, y}, colours[i % 6], icon);
        ++i;
    }
    // An Image with nothing set on it, the same size as the painted panel to its right.
    UiKit::Node(canvasObj, "Panel", {300, 200}, {-180, -40})->AddComponent<engine::Image>();
    auto* panel = UiKit::AddImage(UiKit::Node(canvasObj, "Panel2", {300, 200}, {180, -40}), MenuArt::Panel(),
                                  Palette::Panel, true);
    (void)panel;
    UiKit::TextButton(canvasObj, "Btn", {420, 110}, {0, -220}, UiKit::MenuKey(Palette::Green), "",
                      MenuArt::IconSprite(Icon::Play));
    // Centres at -270, -90, 90 and 270, so the row is symmetric about the middle.
    for (int s = 0; s < 4; ++s)
        UiKit::Picture(canvasObj, "Pile", MenuArt::GoldPile(s), {160, 130}, {-270.0f + s * 180, -360});
    // Item ids start at 1, hence id - 1: the centres run from -315 to 315 in steps of 90.
    for (int id = 1; id <= 8; ++id)
        UiKit::Picture(canvasObj, "Item", MenuArt::ItemIcon(id), {80, 80}, {-315.0f + (id - 1) * 90, -480});
    UiKit::Picture(canvasObj, "Coin", MenuArt::Coin(), {80, 80}, {-300, -580});
    UiKit::Picture(canvasObj, "Ring", MenuArt::Ring(Palette::Red), {80, 80}, {-200, -580});
    UiKit::Picture(canvasObj, "Ring", MenuArt::Ring(Palette::Blue), {80, 80}, {-100, -580});
    Shot("art_sheet");
}

}  // namespace
