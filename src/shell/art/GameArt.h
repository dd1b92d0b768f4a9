#pragma once
// Every picture of Torello, drawn in code when the game starts (no picture files ship with it).
// Sprites are at 200 pixels a world unit, so they stay sharp on large phones; their world sizes
// match the stage's geometry (a ring slot is 0.9 wide and 0.4 high).
//
//   const GameArt& art = GameArt::Instance();            // installed by the game's roots
//   ringRenderer->sprite = art.TorusImage(typeId);       // 0..9, 100 for the special ring
//
// Suggested depths (a smaller z is in front): buckets' glass -1 behind the rings at -2, the
// column covering -4 (hides a waiting ring at -2, not one at -6), the gold glow a child of its
// ring at local z +0.05 (a halo behind it). Panels, buttons and the slider parts are 9-sliced
// (Image::Type::Sliced, or SpriteRenderer's Sliced mode).
//
// Ring colours are chosen to differ in hue and brightness, and each carries its own white mark
// (circle, triangle, square, diamond, star, plus, hexagon, cross, ring, bars), so the colours can
// be told apart without seeing colour.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Installation.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

class GameArt {
  public:
    static constexpr int kTorusKinds = 10;
    static constexpr int kSpecialTorusId = 100;
    static constexpr float kPixelsPerUnit = 200.0f;

    enum class ButtonColor { Green, Blue, Orange, Red, Grey, Gold, Count };
    enum class Toggle { Sound, Music, Cloud };

    // The pictures installed now: those the game's roots (GameRoots) drew at start-up, or those of a
    // test or tool that installed its own the same way. Never drawn here: with none installed the
    // program stops with a message.
    static const GameArt& Instance();

    // Draws the pictures (or reads them back from the art cache, when it is open) and installs them
    // for as long as it lives. The game's roots hold one; a screen tried without the roots (a test,
    // a tool) holds its own. One at a time: a second while one is installed stops the program.
    using Installation = engine::Installation<const GameArt>;
    static constexpr const char* kInstalledName = "GameArt";

    // Rings: the ten types, the special ring, the error image; their base colours.
    const engine::Sprite& TorusImage(int typeId) const;
    const engine::Sprite& SpecialTorus() const { return special_; }
    const engine::Sprite& ErrorTorus() const { return error_; }
    engine::Color TorusColor(int typeId) const;
    const engine::Sprite& GoldGlow() const { return goldGlow_; }

    // The stage.
    const engine::Sprite& Background() const { return background_; }
    const engine::Sprite& BucketGlass() const { return bucketGlass_; }  // sliced, 0.9 wide
    const engine::Sprite& BucketCover() const { return bucketCover_; }  // 0.9 by 0.7
    const engine::Sprite& GateOn() const { return gateOn_; }
    const engine::Sprite& GateOff() const { return gateOff_; }
    const engine::Sprite& BucketBase() const { return bucketBase_; }  // sliced panel behind the row
    const engine::Sprite& BorderLine() const { return borderLine_; }
    const engine::Sprite& MoverDefault() const { return moverDefault_; }    // sliced
    const engine::Sprite& MoverExtended() const { return moverExtended_; }  // sliced
    const engine::Sprite& Meteor() const { return meteor_; }
    const engine::Sprite& RowFlashBand() const { return flashBand_; }
    const engine::Sprite& RowFlashCenter() const { return flashCenter_; }
    const engine::Sprite& Spark() const { return spark_; }

    // Screens.
    const engine::Sprite& Panel() const { return panel_; }            // sliced
    const engine::Sprite& PanelInset() const { return panelInset_; }  // sliced, for cells and lists
    const engine::Sprite& Button(ButtonColor c) const { return buttons_[static_cast<size_t>(c)]; }  // sliced
    const engine::Sprite& SliderTrack() const { return sliderTrack_; }                              // sliced
    const engine::Sprite& SliderFill() const { return sliderFill_; }                                // sliced
    const engine::Sprite& ToggleIcon(Toggle which, bool on) const;
    const engine::Sprite& ItemIcon(int itemId) const;  // 1..8; others: error
    const engine::Sprite& GoldPile(int index) const;   // 0..3, growing
    const engine::Sprite& GoldCoin() const { return coin_; }
    const engine::Sprite& CloseIcon() const { return close_; }
    const engine::Color BackdropColor() const { return {0.02f, 0.03f, 0.08f, 0.72f}; }

    // What the art cache must hold for the pictures to be read back and not painted: one step a
    // picture (painted and written when missing). A page's first start runs them between frames
    // before the pictures are installed, so no frame waits for all of them at once.
    static std::vector<std::function<void()>> CacheAhead();

  private:
    friend class engine::Installation<const GameArt>;
    class Batch;
    struct Colours {};
    GameArt();
    explicit GameArt(Colours);  // the ring colours only, no picture yet
    void AddPictures(Batch& batch);

    std::array<engine::Sprite, kTorusKinds> tori_;
    std::array<engine::Color, kTorusKinds> colors_{};
    engine::Sprite special_, error_, goldGlow_;
    engine::Sprite background_, bucketGlass_, bucketCover_, gateOn_, gateOff_, bucketBase_, borderLine_;
    engine::Sprite moverDefault_, moverExtended_, meteor_, flashBand_, flashCenter_, spark_;
    engine::Sprite panel_, panelInset_, sliderTrack_, sliderFill_, coin_, close_;
    std::array<engine::Sprite, static_cast<size_t>(ButtonColor::Count)> buttons_;
    std::array<engine::Sprite, 6> toggles_;
    std::array<engine::Sprite, 9> items_;
    std::array<engine::Sprite, 4> goldPiles_;
};
