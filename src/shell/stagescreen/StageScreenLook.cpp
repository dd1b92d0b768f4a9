/*
 * Builds the stage's visuals and windows entirely in code: each builder creates objects, hangs
 * components on them and stores the parts those components drive in their fields. Motion comes
 * from animation clips whose curves address children by object name, so the names given here are
 * part of the contract between an object and its clip. AttachStageWindows ties the windows
 * together: it builds the dialogs, collects their pointers in StageDialogs, and hands them to a
 * StageWindows component through which the front canvas reaches them. Key handling gets closures
 * over the same dialogs. Order matters there, because later steps link to, stack or search what
 * earlier steps built.
 */
#include "shell/stagescreen/StageScreenLook.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/UiTranslator.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kestrel/ui/AndroidButtonHandler.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "rewards/RewardVideoAdsButton.h"
#include "shell/art/GameArt.h"
#include "shell/art/ResultArt.h"
#include "shell/art/RowSparks.h"
#include "shell/art/SkyFill.h"
#include "shell/art/UiKit.h"
#include "shell/stagescreen/FxAddScore.h"
#include "shell/stagescreen/FxBackground.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/stagescreen/PausePanel.h"
#include "shell/stagescreen/RowFlash.h"
#include "shell/stagescreen/ScoreListWindow.h"
#include "shell/windows/ContinueWindow.h"
#include "shell/windows/GameOverWindow.h"
#include "shell/windows/KeyHint.h"
#include "shell/windows/LanguageWindow.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/OptionWindow.h"
#include "shell/windows/RatingWindow.h"
#include "shell/windows/RewardWindow.h"
#include "shell/windows/ShareScreen.h"
#include "shell/windows/ShopItemGroup.h"
#include "shell/windows/WindowBuilders.h"
#include "stage/GameStageManager.h"
#include "stage/StageKeyboard.h"

namespace {

using engine::AnimProperty;
using engine::Color;
using engine::GameObject;
namespace Palette = ResultArt::Palette;

// ---- The sky ----------------------------------------------------------------------------------

// Far behind the board: a gradient, scattered stars, and the meteor's path.
constexpr float kSkyZ = 30.0f;
// Nearer than kSkyZ, so the meteor passes in front of the gradient and the stars but stays behind
// the board.
constexpr float kMeteorZ = 20.0f;

// Creates the sprite first and then sets scale and tint on it. The returned renderer also leads to
// its object, which is where BuildMeteor hangs the animator.
engine::SpriteRenderer* WorldSprite(GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                                    engine::Vector3 at, engine::Vector3 scale, Color color) {
    engine::SpriteRenderer* sr = engine::CreateSpriteObject(parent, name, sprite, at);
    sr->transform().SetLocalScale(scale);
    sr->color = color;
    return sr;
}

}  // namespace

// The depth is the one thing decided here; BuildWorldSky fits the sky to the camera.
void BuildSky(engine::Camera& camera) {
    // The night sky with its stars over whatever the camera sees, at any window shape.
    BuildWorldSky(camera, kSkyZ);
}

FxBackground* BuildMeteor(engine::Camera& camera) {
    GameObject* obj = GameObject::Create("FxBackground");
    const engine::Vector3 c = camera.transform().Position();
    // The camera's position is read once, at build time. The object is not a child of the camera,
    // so nothing here makes it follow a later camera move.
    obj->transform().SetPosition({c.x, c.y, kMeteorZ});
    auto* fx = obj->AddComponent<FxBackground>();
    GameObject* base = GameObject::Create("MeteorBase", obj);
    fx->meteorBase_ = base;
    // Built with alpha zero, so no streak is visible before the first Show.
    engine::SpriteRenderer* sr =
        WorldSprite(base, "Meteor", GameArt::Instance().Meteor(), {0, 0, 0}, {2.2f, 1.6f, 1}, {1, 1, 1, 0});
    // The animator sits on the sprite itself and the curves use an empty path, so they move the
    // sprite inside MeteorBase. The base keeps its own position, and shifting it shifts the whole
    // flight.
    auto* anim = sr->gameObject().AddComponent<engine::Animator>();
    auto idle = std::make_shared<engine::AnimationClip>("meteor_idle", 0.1f);
    idle->AddCurve("", AnimProperty::ColorA, {{0.0f, 0.0f}});
    // From upper left to lower right, brightest in the middle of the sky.
    auto show = std::make_shared<engine::AnimationClip>("meteor_show", 1.6f);
    // The two position curves share the clip's full 1.6 seconds, which keeps the path straight: 12
    // units to the right while falling 2.6.
    show->AddCurve("", AnimProperty::PositionX, {{0.0f, -6.0f}, {1.6f, 6.0f}});
    show->AddCurve("", AnimProperty::PositionY, {{0.0f, 1.3f}, {1.6f, -1.3f}});
    // Tilts the streak along its path: 2.6 down over 12 across is an angle of about 12 degrees.
    // Change this together with the position curves, or the streak will slide sideways.
    show->AddCurve("", AnimProperty::RotationZ, {{0.0f, -12.0f}});
    // Alpha is zero at both ends, so neither the start of the flight nor the return to Idle shows
    // as a jump.
    show->AddCurve("", AnimProperty::ColorA, {{0.0f, 0.0f}, {0.25f, 0.95f}, {1.1f, 0.95f}, {1.6f, 0.0f}});
    anim->AddClip(idle).AddClip(show);
    anim->AddState("Idle", "meteor_idle");
    // Show names Idle as the state that follows it, which brings alpha back to zero after each
    // flight.
    anim->AddState("Show", "meteor_show", 1.0f, "Idle");
    anim->AddTrigger("Show", "", "Show");
    fx->meteor_ = anim;
    return fx;
}

// ---- Effects ----------------------------------------------------------------------------------

namespace {

// Shows the chain banner's text on a glowing face that pops in every time the banner blinks on.
class BannerLook : public engine::Component {
  public:
    engine::Text* face = nullptr;
    engine::Animator* anim = nullptr;

  protected:
    // Copies before playing, so the pop starts with the current words and not those of the
    // previous chain. The null check on anim lets the component be enabled before its links are
    // set.
    void OnEnable() override {
        Copy();
        if (anim) anim->Play("Pop");
    }
    // Polled each frame, so a text changed while the banner is already showing still reaches the
    // face.
    void Update() override { Copy(); }

  private:
    // Reads the Text on this component's own object, the invisible one the canvas writes to, and
    // assigns only when the words differ. Without a face or a source text it does nothing.
    void Copy() {
        auto* source = gameObject().GetComponent<engine::Text>();
        if (face && source && face->text != source->text) face->text = source->text;
    }
};

// Plays its animator's pop each time its object is shown.
class PopOnEnable : public engine::Component {
  public:
    engine::Animator* anim = nullptr;

  protected:
    // Plays nothing while anim is null, which covers an enable that happens before the builder has
    // assigned it.
    void OnEnable() override {
        if (anim) anim->Play("Pop");
    }
};

}  // namespace

// Returns the invisible source text, not the visible face. Callers write words and switch the
// object through it, and BannerLook carries the words over to the Face child.
engine::Text* BuildChainBanner(GameObject& canvas) {
    // The canvas keeps switching this text on and off; what shows are its children.
    engine::Text* banner = UiKit::Label(&canvas, "", 96.0f, {600.0f, 144.0f}, {0.0f, 0.0f},
                                        engine::TextAnchor::MiddleCenter, {1, 1, 1, 0});
    GameObject& obj = banner->gameObject();
    obj.SetName("RemoveMultiLine");
    banner->wrap = false;
    obj.transform().SetLocalPosition({0.0f, 330.0f, 0.0f});
    // The fill is already transparent; a zero width keeps the source text from drawing a rim
    // behind the face.
    banner->outlineWidth = 0.0f;
    // Replaces the size given at creation, as the local position above replaces the original
    // centre.
    banner->rectTransform().SetSize({640.0f, 150.0f});
    // Switched off before BannerLook is added, so its first enable comes when the canvas shows the
    // banner, with face and anim both in place.
    obj.SetActive(false);
    UiKit::Picture(&obj, "Glow", ResultArt::Glow(), {620, 190}, {0, 0}, {1.0f, 0.62f, 0.15f, 0.55f});
    UiKit::Picture(&obj, "SparkLeft", ResultArt::Sparkle(), {90, 90}, {-250, 30}, {1.0f, 0.95f, 0.7f, 1.0f});
    UiKit::Picture(&obj, "SparkRight", ResultArt::Sparkle(), {70, 70}, {250, -30}, {1.0f, 0.95f, 0.7f, 1.0f});
    UiKit::LabelStyle st = UiKit::ResultText();
    st.fontSize = 92.0f;
    st.bold = true;
    st.color = {1.0f, 0.86f, 0.22f, 1.0f};
    engine::Text* face = UiKit::Label(&obj, "Face", {620, 130}, {0, 0}, st);
    face->outlineWidth = 6.0f;
    face->outlineColor = {0.55f, 0.18f, 0.02f, 0.95f};
    face->shadowOffset = {0.0f, -7.0f};
    face->shadowColor = {0.1f, 0.02f, 0.0f, 0.6f};
    auto* look = obj.AddComponent<BannerLook>();
    look->face = face;
    auto* anim = obj.AddComponent<engine::Animator>();
    // BannerLook starts the pop on each enable, so the animator must not start it on its own as
    // well.
    anim->playOnStart = false;
    auto pop = std::make_shared<engine::AnimationClip>("banner_pop", 0.5f);
    // The paths are the names of this object's children, so renaming "Face" above without changing
    // it here would leave the face still. It overshoots to 1.22 at 0.14 s and settles at full size
    // by 0.28 s.
    pop->AddCurve("Face", AnimProperty::ScaleXY, {{0.0f, 0.4f}, {0.14f, 1.22f}, {0.28f, 1.0f}}, true);
    pop->AddCurve("Glow", AnimProperty::ScaleXY, {{0.0f, 0.5f}, {0.2f, 1.1f}, {0.5f, 1.0f}}, true);
    // Takes over from the 0.55 alpha the glow was built with: it flares to 0.75 and rests at 0.5
    // once the pop is over.
    pop->AddCurve("Glow", AnimProperty::ColorA, {{0.0f, 0.0f}, {0.14f, 0.75f}, {0.5f, 0.5f}});
    // The two sparkles turn in opposite directions, a quarter turn each over the clip.
    pop->AddCurve("SparkLeft", AnimProperty::RotationZ, {{0.0f, 0.0f}, {0.5f, 90.0f}});
    pop->AddCurve("SparkRight", AnimProperty::RotationZ, {{0.0f, 0.0f}, {0.5f, -90.0f}});
    pop->AddCurve("SparkLeft", AnimProperty::ScaleXY, {{0.0f, 0.0f}, {0.2f, 1.2f}, {0.5f, 0.8f}});
    pop->AddCurve("SparkRight", AnimProperty::ScaleXY, {{0.0f, 0.0f}, {0.25f, 1.2f}, {0.5f, 0.8f}});
    anim->AddClip(pop);
    anim->AddState("Pop", "banner_pop");
    look->anim = anim;
    return banner;
}

// Both out pointers are written without a check, so the caller must pass valid addresses. Neither
// line gets words here; the caller fills them in through the returned texts.
engine::GameObject* BuildLevelUpBanner(GameObject& canvas, engine::Text** title, engine::Text** levelLine) {
    GameObject* banner = UiKit::Node(&canvas, "LevelUpBanner", {640, 220}, {0, 80});
    UiKit::Picture(banner, "Glow", ResultArt::Glow(), {660, 260}, {0, 0}, {0.35f, 0.8f, 1.0f, 0.5f});
    UiKit::Picture(banner, "SparkLeft", ResultArt::Sparkle(), {80, 80}, {-240, 50},
                   {0.85f, 0.97f, 1.0f, 1.0f});
    UiKit::Picture(banner, "SparkRight", ResultArt::Sparkle(), {64, 64}, {240, -40},
                   {0.85f, 0.97f, 1.0f, 1.0f});
    UiKit::LabelStyle st = UiKit::ResultText();
    st.fontSize = 76.0f;
    st.bold = true;
    st.color = {0.62f, 0.95f, 1.0f, 1.0f};
    engine::Text* face = UiKit::Label(banner, "Face", {620, 100}, {0, 30}, st);
    face->wrap = false;
    face->outlineWidth = 6.0f;
    face->outlineColor = {0.02f, 0.16f, 0.45f, 0.95f};
    face->shadowOffset = {0.0f, -6.0f};
    face->shadowColor = {0.0f, 0.02f, 0.12f, 0.6f};
    UiKit::LabelStyle sub = UiKit::ResultText();
    sub.fontSize = 44.0f;
    sub.bold = true;
    sub.color = {1.0f, 1.0f, 1.0f, 1.0f};
    engine::Text* level = UiKit::Label(banner, "Level", {620, 60}, {0, -52}, sub);
    level->wrap = false;
    level->outlineWidth = 4.0f;
    level->outlineColor = {0.02f, 0.1f, 0.3f, 0.9f};
    // It only shows: taps and drags go through to the board beneath.
    for (auto* g : banner->GetComponentsInChildren<engine::Graphic>(true)) g->raycastTarget = false;
    auto* anim = banner->AddComponent<engine::Animator>();
    // PopOnEnable is what starts the pop, once per showing.
    anim->playOnStart = false;
    auto pop = std::make_shared<engine::AnimationClip>("levelup_pop", 0.6f);
    pop->AddCurve("Face", AnimProperty::ScaleXY, {{0.0f, 0.3f}, {0.16f, 1.18f}, {0.3f, 1.0f}}, true);
    // The second line stays at scale zero until 0.12 s and peaks at 0.28 s, after the title's peak
    // at 0.16 s, so the level number follows the title.
    pop->AddCurve("Level", AnimProperty::ScaleXY, {{0.0f, 0.0f}, {0.12f, 0.0f}, {0.28f, 1.12f}, {0.4f, 1.0f}},
                  true);
    pop->AddCurve("Glow", AnimProperty::ScaleXY, {{0.0f, 0.4f}, {0.24f, 1.1f}, {0.6f, 1.0f}}, true);
    pop->AddCurve("Glow", AnimProperty::ColorA, {{0.0f, 0.0f}, {0.16f, 0.7f}, {0.6f, 0.45f}});
    pop->AddCurve("SparkLeft", AnimProperty::RotationZ, {{0.0f, 0.0f}, {0.6f, 90.0f}});
    pop->AddCurve("SparkRight", AnimProperty::RotationZ, {{0.0f, 0.0f}, {0.6f, -90.0f}});
    pop->AddCurve("SparkLeft", AnimProperty::ScaleXY, {{0.0f, 0.0f}, {0.22f, 1.2f}, {0.6f, 0.8f}});
    pop->AddCurve("SparkRight", AnimProperty::ScaleXY, {{0.0f, 0.0f}, {0.28f, 1.2f}, {0.6f, 0.8f}});
    anim->AddClip(pop);
    anim->AddState("Pop", "levelup_pop");
    // anim is assigned after AddComponent returns. The banner is still active at this point, so an
    // enable during the add finds anim null and plays nothing.
    banner->AddComponent<PopOnEnable>()->anim = anim;
    // Hidden as the last step, so that showing it later enables PopOnEnable with its animator set.
    banner->SetActive(false);
    *title = face;
    *levelLine = level;
    return banner;
}

// The function given to the template builds the parts under the root it receives and hands the
// three texts to FxAddScore, which can then fill them. No code here starts the Rise state, and
// playOnStart is left at its default.
engine::Template FloatingScoreTemplate() {
    return engine::Template("FxAddScore", [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSize({300, 120});
        auto* fx = root.AddComponent<FxAddScore>();
        // An extra level between the root and the texts: the clip moves and scales Body, so the
        // root keeps whatever position it was spawned at.
        GameObject* body = UiKit::Node(&root, "Body", {300, 120});
        UiKit::LabelStyle st = UiKit::ResultText();
        st.fontSize = 50.0f;
        st.bold = true;
        engine::Text* score = UiKit::Label(body, "Score", {260, 66}, {0, 0}, st);
        score->outlineWidth = 5.0f;
        score->outlineColor = {0.05f, 0.06f, 0.16f, 0.9f};
        score->shadowOffset = {0, -4};
        fx->scoreText_ = score;
        UiKit::LabelStyle x = UiKit::ResultText();
        x.fontSize = 30.0f;
        x.bold = true;
        x.color = {1.0f, 0.92f, 0.45f, 1.0f};
        x.alignment = engine::TextAnchor::MiddleLeft;
        engine::Text* xs = UiKit::Label(body, "XScore", {110, 40}, {60, -40}, x);
        xs->outlineWidth = 3.0f;
        xs->outlineColor = {0.35f, 0.15f, 0.0f, 0.9f};
        fx->xScoreText_ = xs;
        // The chain bonus under the row's points, in the banner's gold with a dark rim.
        UiKit::LabelStyle b = UiKit::ResultText();
        b.fontSize = 34.0f;
        b.bold = true;
        b.color = {1.0f, 0.80f, 0.25f, 1.0f};
        // A long bonus text may shrink from 34 down to 20 to fit the 520-wide box.
        b.shrinkTo = 20.0f;
        engine::Text* bonus = UiKit::Label(body, "Bonus", {520, 46}, {0, -88}, b);
        bonus->outlineWidth = 3.0f;
        bonus->outlineColor = {0.30f, 0.10f, 0.0f, 0.95f};
        bonus->shadowOffset = {0, -3};
        // Starts hidden, so a score without a bonus has no stray line. The Bonus curve below
        // changes alpha alone and does not switch the object on, so that is left to whoever sets
        // the bonus.
        bonus->gameObject().SetActive(false);
        fx->bonusText_ = bonus;
        auto* anim = root.AddComponent<engine::Animator>();
        auto rise = std::make_shared<engine::AnimationClip>("score_rise", 1.0f);
        rise->AddCurve("Body", AnimProperty::ScaleXY, {{0.0f, 0.3f}, {0.12f, 1.3f}, {0.26f, 1.0f}}, true);
        // Climbs 16 units while the pop settles, then another 80 by the end of the second.
        rise->AddCurve("Body", AnimProperty::PositionY, {{0.0f, 0.0f}, {0.26f, 16.0f}, {1.0f, 96.0f}}, true);
        rise->AddCurve("Body/Score", AnimProperty::ColorA, {{0.0f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}});
        rise->AddCurve("Body/XScore", AnimProperty::ColorA, {{0.0f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}});
        // Holds full alpha until 0.7 s, a tenth of a second longer than the two score texts, but
        // ends with them.
        rise->AddCurve("Body/Bonus", AnimProperty::ColorA, {{0.0f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}});
        // Fires at the clip's last moment, when all three texts have reached alpha zero, so the
        // removal is not seen. Moving it earlier would cut the fade short.
        rise->AddEvent(1.0f, "DestroySelf");
        anim->AddClip(rise);
        anim->AddState("Rise", "score_rise");
    });
}

// Builds two spark emitters, a band and a core under one root. The clip drives band and core by
// their object names, while the emitters are only handed to RowFlash and have no curves.
engine::Template RowFlashTemplate() {
    return engine::Template("FxRemoveLine", [](GameObject& root) {
        auto* fx = root.AddComponent<RowFlash>();
        for (const char* name : {"GlowLeft", "GlowRight"}) {
            GameObject* g = GameObject::Create(name, &root);
            // Smaller z is nearer: the sparks at -0.2 lie over the core at -0.1, which lies over
            // the band at 0.
            g->transform().SetLocalPosition({0.0f, 0.0f, -0.2f});
            auto* em = g->AddComponent<engine::ParticleEmitter>();
            // The name is wrapped in a std::string so that the characters are compared; comparing
            // the bare pointers would test addresses instead.
            SetRowSparks(*em, std::string(name) == "GlowLeft" ? RowSparksSide::Left : RowSparksSide::Right);
            (std::string(name) == "GlowLeft" ? fx->glowLeft_ : fx->glowRight_) = em;
        }
        GameObject* band = GameObject::Create("Lightning", &root);
        // A local copy, so the changed pixelsPerUnit below does not alter the shared art.
        engine::Sprite light = GameArt::Instance().RowFlashBand();
        // Makes the world width independent of the texture's resolution: a band 1080 pixels wide
        // would get 200 pixels per unit, and 1080 / 200 is 5.4 units.
        light.pixelsPerUnit = static_cast<float>(light.Rect().w) / 5.4f;  // 5.4 world units wide at scale 1
        auto* sr = band->AddComponent<engine::SpriteRenderer>();
        sr->sprite = light;
        // Band and core are both built transparent and have their alpha at zero in the idle clip,
        // so the flash can wait unseen until it is triggered.
        sr->color = {1.0f, 0.97f, 0.85f, 0.0f};
        fx->lightning_ = band;
        GameObject* core = GameObject::Create("Core", &root);
        core->transform().SetLocalPosition({0.0f, 0.0f, -0.1f});
        auto* cr = core->AddComponent<engine::SpriteRenderer>();
        cr->sprite = GameArt::Instance().RowFlashCenter();
        cr->color = {1.0f, 1.0f, 0.9f, 0.0f};
        auto* anim = root.AddComponent<engine::Animator>();
        auto idle = std::make_shared<engine::AnimationClip>("flash_idle", 0.1f);
        idle->AddCurve("Lightning", AnimProperty::ColorA, {{0.0f, 0.0f}});
        idle->AddCurve("Core", AnimProperty::ColorA, {{0.0f, 0.0f}});
        auto flash = std::make_shared<engine::AnimationClip>("flash_show", 0.5f);
        // The band and the core flare almost together, at 0.06 s and 0.05 s, but the core is gone
        // by 0.35 s while the band fades until 0.5 s.
        flash->AddCurve("Lightning", AnimProperty::ColorA, {{0.0f, 0.0f}, {0.06f, 1.0f}, {0.5f, 0.0f}});
        flash->AddCurve("Lightning", AnimProperty::ScaleY, {{0.0f, 0.4f}, {0.1f, 1.4f}, {0.5f, 0.7f}}, true);
        flash->AddCurve("Core", AnimProperty::ColorA, {{0.0f, 0.0f}, {0.05f, 0.9f}, {0.35f, 0.0f}});
        // The core spreads along the row, from half to three times its width, much more than it
        // grows in height.
        flash->AddCurve("Core", AnimProperty::ScaleX, {{0.0f, 0.5f}, {0.35f, 3.0f}});
        flash->AddCurve("Core", AnimProperty::ScaleY, {{0.0f, 0.3f}, {0.35f, 0.9f}});
        anim->AddClip(idle).AddClip(flash);
        anim->AddState("Idle", "flash_idle");
        anim->AddState("Show", "flash_show", 1.0f, "Idle");
        // The trigger is "show" in lower case although the state is "Show", and the meteor's
        // trigger is capitalised. Code that fires either one must use the matching spelling.
        anim->AddTrigger("show", "", "Show");
        fx->centerAni_ = anim;
    });
}

// ---- Windows and keys -------------------------------------------------------------------------

namespace {

// SS_CheckLine counts as play too, so the pause key keeps working while rows are being checked. In
// any other state, such as SS_End, the key does nothing.
bool Playing(const GameStageManager& stage) {
    const StageState s = stage.State();
    return s == StageState::SS_Play || s == StageState::SS_CheckLine;
}

// Plain pointers that own nothing. All seven must be set before ConnectWindows, because
// StageWindows calls straight through them.
struct StageDialogs {
    ContinueWindow* continueWindow = nullptr;
    GameOverWindow* gameOverWindow = nullptr;
    ShopItemGroup* shop = nullptr;
    RatingWindow* rating = nullptr;
    RewardWindow* reward = nullptr;
    OptionWindow* option = nullptr;
    LanguageWindow* language = nullptr;
};

// The front canvas's window links, answered by the real windows. It lives on the window canvas.
class StageWindows : public engine::Component, public StageWindowLinks {
  public:
    StageDialogs d;
    // Needed for one call alone: it is the translator manager handed to the language window.
    GameStageUiCanvas* ui = nullptr;

    void ContinueWindowShowHide(bool show) override { d.continueWindow->WindowShowHide(show); }
    void ContinueWindowInit(int count, int price, int best, int score, const std::string& time,
                            int level) override {
        d.continueWindow->Init(count, price, best, score, time, level);
    }
    void ContinueWindowSetState(BaseState* state) override { d.continueWindow->ssContinue = state; }
    void GameoverWindowShowHide(bool show) override { d.gameOverWindow->WindowShowHide(show); }
    void GameoverWindowInit(int score, int gold, const std::string& time, int level) override {
        d.gameOverWindow->Init(score, gold, time, level);
    }
    void GameoverWindowSetState(BaseState* state) override { d.gameOverWindow->ssGameOver = state; }
    void RatingWindowShowHide(bool show) override { d.rating->WindowShowHide(show); }
    void ShopItemGroupShowHide(bool show) override { d.shop->WindowShowHide(show); }
    void ShopItemGroupInit() override { d.shop->Init(); }
    void RewardWindowShowHide(bool show) override { d.reward->WindowShowHide(show); }
    // Does nothing when the roots offer no way to set a handler. The handler captures the reward
    // window's plain pointer, not this component, so the window has to live as long as the handler
    // stays registered.
    void RegisterRewardHandler() override {
        RewardWindow* reward = d.reward;
        if (Roots().setRewardHandler) {
            Roots().setRewardHandler(
                [reward](RewardWindowRewardType rt, int value) { reward->RewardEventHandler(rt, value); });
        }
    }
    void OptionWindowShowHide(bool show) override { d.option->WindowShowHide(show); }
    void LanguageWindowShowHide(bool show) override { d.language->WindowShowHide(show); }
    void LanguageWindowSetTranslatorManager() override { d.language->uiTranslatorManager_ = ui; }
};

// Stores a copy of the dialog pointers, so a change to the caller's struct afterwards is not seen.
// The component lives on the window canvas, and ui.windows_ is valid as long as that component is.
void ConnectWindows(GameObject& canvasObj, GameStageUiCanvas& ui, const StageDialogs& d) {
    auto* windows = canvasObj.AddComponent<StageWindows>();
    windows->d = d;
    windows->ui = &ui;
    RatingWindow* rating = d.rating;
    // Lets the game-over window open the rating prompt through a callback instead of a link to the
    // window itself.
    d.gameOverWindow->ratingWindow_ = [rating](bool show) { rating->WindowShowHide(show); };
    ui.windows_ = windows;
}

// Escape closes the dialog on top: each answers whether it was open.
template <class W>
std::function<bool()> Closer(W* window) {
    // A null window counts as closed. The answer is false when there was nothing to close, and
    // true only after the window has been told to hide.
    return [window] {
        if (!window || !window->IsActive()) return false;
        window->WindowShowHide(false);
        return true;
    };
}

// The same test as in Closer, without closing anything.
template <class W>
std::function<bool()> IsOpen(W* window) {
    return [window] { return window && window->IsActive(); };
}

}  // namespace

// Windows are children of one canvas and a later child draws over an earlier one, so the order of
// the Build calls is also the stacking order unless a sibling index is set. The closures made here
// keep plain pointers to the stage and to several windows, so those must outlive the canvas and
// the keyboard object.
GameObject* AttachStageWindows(GameStageManager& stage, GameStageUiCanvas& ui) {
    GameObject* canvasObj = GameObject::Create("StageWindowCanvas");
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 10;
    ui.windowCanvas_ = canvasObj;

    // The pause key in the bottom left corner, beside the level readout and clear of every column
    // and gate however many columns the board has; it only pauses a game in play.
    GameObject* corner = UiKit::Pinned(canvasObj, "PauseKey", {0.0f, 0.0f}, {96, 96}, {12, 64});
    const UiKit::Key pause =
        UiKit::ResultIconButton(corner, "PauseButton", 88, {0, 0}, Palette::PanelHeader, ResultArt::Pause());
    // The click handlers below copy this pointer, so they do not depend on the function's own
    // parameter after it returns.
    GameStageManager* s = &stage;
    UiKit::OnClick(pause, [s] {
        if (Playing(*s)) s->OnOptionButtonClick();
    });

    ContinueWindow* cw = BuildContinueWindow(*canvasObj, &stage);
    cw->host_ = stage.host_;
    // The rewarded video for gold, offered when the gold cannot pay a continue. It watches for a
    // loaded video while the window is open; its reward goes through the game's reward handler.
    auto* video = cw->gameObject().AddComponent<RewardVideoAdsButton>();
    // Filled from the roots as they stand now. Without a player record, videoAds keeps its default
    // value.
    RewardVideoAdsButton::Services services;
    if (Player* player = Roots().player) services.videoAds = &player->rewardVideoAdsManager_;
    services.ads = Roots().adsManager;
    services.config = Roots().firebaseConfig;
    video->SetServices(services);
    // The two callbacks hold a Ref and test Get() on each call, so a button that has been
    // destroyed reads as "no video ready" and a tap on it does nothing.
    engine::Ref<RewardVideoAdsButton> v(video);
    cw->videoReady_ = [v] {
        const RewardVideoAdsButton* r = v.Get();
        return r && r->IsEnabledLook();
    };
    cw->watchVideo_ = [v] {
        if (RewardVideoAdsButton* r = v.Get()) r->OnButtonClicked();
    };
    // Built ahead of the game-over window and the pause panel, since both are given a link to it.
    ScoreListWindow* list = BuildScoreListWindow(*canvasObj, &stage);
    GameOverWindow* gw = BuildGameOverWindow(*canvasObj, &stage);
    gw->scoreListWindow_ = list;
    // Must run before the next line, which reads the share card from the stage.
    BuildShareScreen(stage);
    gw->shareCard_ = stage.shareScreen_;
    PausePanel* pausePanel = BuildPausePanel(*canvasObj, stage, &ui, list);
    // The shared dialogs, over the stage's own windows; the item selection's Ready starts the
    // next game.
    StageDialogs dialogs;
    dialogs.continueWindow = cw;
    dialogs.gameOverWindow = gw;
    dialogs.shop = BuildShopItemGroup(*canvasObj, [s] { s->OnReadyButtonClick(); });
    // Closing the item selection after a game goes back to the game-over window, whose keys start
    // another game or go to the menu: no tap leaves the stage without a working button.
    dialogs.shop->onClosed_ = [s, gw] {
        // In any other state, closing the item selection leaves the game-over window alone, for
        // instance when a new game is already under way.
        if (s->State() == StageState::SS_End) gw->WindowShowHide(true);
    };
    dialogs.rating = BuildRatingWindow(*canvasObj);
    dialogs.reward = BuildRewardWindow(*canvasObj);
    dialogs.option = BuildOptionWindow(*canvasObj);
    dialogs.language = BuildLanguageWindow(*canvasObj);
    dialogs.option->languageWindow_ = dialogs.language;
    // The score list opens over every other window, the language list over the options.
    list->WindowRoot().SetSiblingIndex(static_cast<int>(canvasObj->ChildCount()) - 1);
    ui.pausePanel_ = pausePanel->WindowRoot();
    // Called once the struct is complete, because StageWindows works on a copy of it.
    ConnectWindows(*canvasObj, ui, dialogs);
    // A language chosen in the options re-translates every label of the stage's windows.
    for (UiTranslator* t : canvasObj->GetComponentsInChildren<UiTranslator>(true))
        ui.uiTranslators_.push_back(t);

    // A root object of its own, not a child of the window canvas, so switching that canvas off
    // does not disable the keys.
    GameObject* keys = GameObject::Create("StageKeyboard");
    auto* keyboard = keys->AddComponent<StageKeyboard>();
    keyboard->stageManager_ = &stage;
    // The language list comes before the options because it opens over them: tried in this order,
    // one Escape closes the list and the next one the options.
    for (auto close : {Closer(dialogs.language), Closer(dialogs.option), Closer(list), Closer(dialogs.rating),
                       Closer(dialogs.reward)}) {
        keyboard->closeDialogs_.push_back(close);
    }
    // Only the language list, the options and the score list report themselves as open. The rating
    // and reward windows can be closed by key but are not in this list.
    for (auto open : {IsOpen(dialogs.language), IsOpen(dialogs.option), IsOpen(list)}) {
        keyboard->dialogOpen_.push_back(open);
    }
    // The pause key resumes where a tap or Enter on Resume would, at the start of the next frame
    // before input: closing the panel in the middle of Update left its picture on the window.
    keyboard->resume_ = [pausePanel] {
        // Without a running Runtime there is no next frame to post to, so the panel resumes at
        // once.
        engine::Runtime* rt = engine::Runtime::Current();
        if (!rt) return pausePanel->OnResumeButtonClick();
        // The posted call runs later, when the panel may be gone; the Ref is tested before use.
        engine::Ref<PausePanel> panel(pausePanel);
        rt->Post([panel] {
            if (PausePanel* p = panel.Get()) p->OnResumeButtonClick();
        });
    };
    // The play keys along the bottom edge for the player's first games.
    const QuestManager* quests = Roots().questManager;
    // A missing quest manager is treated like a new player, so the hint is shown. With one, the
    // hint stops as soon as the count reaches kFirstGames.
    if (!quests || quests->gameCount_ < KeyHint::kFirstGames) {
        UiKit::LabelStyle hintStyle = UiKit::MenuText(20);
        hintStyle.shrinkTo = 11;  // one line, however long the language's words
        GameObject* hintBar = UiKit::Pinned(canvasObj, "KeyHintBar", {0.5f, 0.0f}, {700, 30}, {0, 12});
        KeyHint::Build(hintBar, "KeyHint", {700, 30}, {0, 0}, hintStyle);
        hintBar->SetSiblingIndex(0);  // under every window
    }
    // The phone's back key ends in the same StageKeyboard that holds the closers above, so both
    // platforms share one set of rules.
    auto* back = keys->AddComponent<Quillon::Kestrel::Util::AndroidButtonHandler>();
    back->OnBackButton.Subscribe([keyboard] { keyboard->OnBackKey(); });
    return canvasObj;
}
