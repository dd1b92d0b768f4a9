// Headless frames: the offscreen display draws what a window would, and the pixels say whether
// depth order, tints, canvases and text came out right.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Font.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

using namespace engine;

std::shared_ptr<Texture> Solid(Color c, int size = 100) {
    auto t = Texture::Create(size, size);
    t->Fill(c);
    return t;
}

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        DisplayOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        ASSERT_TRUE(display.Open(rt, o));
        GameObject* camObj = GameObject::Create("Main Camera");
        camera = camObj->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
    }

    SpriteRenderer* Square(const char* name, Color c, Vector3 pos) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetLocalPosition(pos);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite(Solid(Color::White()));
        sr->color = c;
        return sr;
    }

    Rgba8 PixelAt(float worldX, float worldY) {
        auto frame = display.CaptureFrame();
        const Vector2 p = camera->WorldToScreenPoint({worldX, worldY, 0});
        return frame->GetPixel8(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    Runtime rt;
    Display display;
    Camera* camera = nullptr;
};

TEST_F(RenderTest, SmallerZIsDrawnInFrontWhateverTheCreationOrder) {
    Square("Front", {1, 0, 0}, {0, 0, -6});
    Square("Middle", {0, 1, 0}, {0.3f, 0, -4});
    Square("Back", {0, 0, 1}, {0.6f, 0, -2});
    rt.Step(0.016);
    EXPECT_EQ(PixelAt(0.1f, 0), (Rgba8{255, 0, 0, 255}));    // all three overlap: red, z -6
    EXPECT_EQ(PixelAt(0.65f, 0), (Rgba8{0, 255, 0, 255}));   // green over blue
    EXPECT_EQ(PixelAt(1.0f, 0), (Rgba8{0, 0, 255, 255}));    // blue alone
    EXPECT_EQ(PixelAt(-2.0f, 3.0f), (Rgba8{0, 0, 0, 255}));  // the background
}

TEST_F(RenderTest, AFrameLikeTheLastIsSkippedAndAnyChangeIsDrawn) {
    auto* sr = Square("Square", {1, 0, 0}, {0, 0, 0});
    rt.Step(0.016);
    const uint64_t drawn = display.DrawnFrames();
    rt.Step(0.016);
    rt.Step(0.016);
    EXPECT_EQ(display.DrawnFrames(), drawn);
    EXPECT_GE(display.SkippedFrames(), 2u);
    sr->transform().SetLocalPosition({0.5f, 0, 0});
    rt.Step(0.016);
    EXPECT_EQ(display.DrawnFrames(), drawn + 1);
    sr->sprite.texture->SetPixel(0, 0, {0, 0, 1});  // same place, new pixels
    rt.Step(0.016);
    EXPECT_EQ(display.DrawnFrames(), drawn + 2);
    EXPECT_EQ(PixelAt(0.5f, 0), (Rgba8{255, 0, 0, 255}));
}

TEST_F(RenderTest, TintScaleAndHalfTransparencyShowInThePixels) {
    auto* sr = Square("Square", {1, 1, 1, 0.5f}, {0, 0, 0});
    sr->transform().SetLocalScale({2, 2, 1});
    rt.Step(0.016);
    const Rgba8 mid = PixelAt(0.9f, 0.9f);  // a 1-unit sprite scaled twice reaches 1 unit out
    EXPECT_NEAR(mid.r, 128, 2);
    EXPECT_EQ(PixelAt(1.1f, 0), (Rgba8{0, 0, 0, 255}));
}

TEST_F(RenderTest, CameraCanvasSortsWithSpritesByItsPlane) {
    GameObject* cobj = GameObject::Create("Background");
    auto* canvas = cobj->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->planeZ = 10;
    GameObject* panel = GameObject::Create("Panel", cobj);
    panel->AddComponent<RectTransform>()->SetSize({300, 300});
    panel->AddComponent<Image>()->color = {0, 1, 0};
    Square("Ring", {1, 0, 0}, {0, 0, -2});
    rt.Step(0.016);
    EXPECT_EQ(PixelAt(0, 0), (Rgba8{255, 0, 0, 255}));     // the ring is in front of the panel
    EXPECT_EQ(PixelAt(1.2f, 0), (Rgba8{0, 255, 0, 255}));  // the panel is 3 units wide
}

TEST_F(RenderTest, OverlayCanvasDrawsOverTheWorld) {
    Square("Ring", {1, 0, 0}, {0, 0, -50});
    GameObject* cobj = GameObject::Create("Overlay");
    cobj->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", cobj);
    auto* r = panel->AddComponent<RectTransform>();
    r->SetSize({100, 100});
    panel->AddComponent<Image>()->color = {0, 0, 1};
    rt.Step(0.016);
    EXPECT_EQ(PixelAt(0, 0), (Rgba8{0, 0, 255, 255}));
}

int InkPixels(const Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (t.GetPixel8(x, y).a > 128) ++n;
    return n;
}

class ScriptGlyphs : public ::testing::TestWithParam<const char*> {};

TEST_P(ScriptGlyphs, EveryCharacterHasAGlyphAndInk) {
    FontLibrary& fonts = FontLibrary::Instance();
    ASSERT_TRUE(fonts.HasFonts());
    TextStyle st;
    st.pointSize = 40;
    auto tex = fonts.Render(GetParam(), st);
    ASSERT_TRUE(tex);
    EXPECT_GT(InkPixels(*tex), 150) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(FourScripts, ScriptGlyphs,
                         ::testing::Values("한국어", "日本語", "中文(简体)", "ไทย", "English", "Русский"));

TEST(FontFallback, MixedScriptsInOneLabelAllFindAFont) {
    FontLibrary& fonts = FontLibrary::Instance();
    for (char32_t c : {U'한', U'日', U'简', U'ไ', U'Ж', U'A'})
        EXPECT_TRUE(fonts.HasGlyph(c)) << static_cast<int>(c);
    TextStyle st;
    st.pointSize = 40;
    const Vector2 alone = fonts.Measure("한국어", st);
    const Vector2 mixed = fonts.Measure("한국어 日本語 中文(简体) ไทย", st);
    EXPECT_GT(mixed.x, alone.x * 3);
}

// A label growing through many sizes (its scale animation) opens no font file more than once, and
// a size asked again after others draws the same pixels as a font freshly opened at that size.
TEST(FontSizes, ManySizesOpenEachFileOnceAndDrawAlike) {
    FontLibrary& fonts = FontLibrary::Instance();
    fonts.Clear();
    TextStyle st;
    st.pointSize = 33;
    st.outline_px = 2;
    auto first = fonts.Render("Level 7 한국어 ไทย", st);
    ASSERT_TRUE(first);
    for (int size = 10; size <= 90; size += 3) {
        TextStyle other;
        other.pointSize = size;
        other.bold = size % 2 == 0;
        other.outline_px = size % 3;
        EXPECT_TRUE(fonts.Render("Level 7 한국어 ไทย", other));
    }
    EXPECT_LE(fonts.OpenFonts(), 8);  // four files of the chain, regular and bold
    fonts.ForgetDrawnTexts();         // drawn again by the font sized back, not the kept picture
    auto again = fonts.Render("Level 7 한국어 ไทย", st);
    ASSERT_TRUE(again);
    ASSERT_NE(again.get(), first.get());
    ASSERT_EQ(again->width(), first->width());
    ASSERT_EQ(again->height(), first->height());
    int differing = 0;
    for (int y = 0; y < first->height(); ++y)
        for (int x = 0; x < first->width(); ++x)
            differing += first->GetPixel8(x, y).a != again->GetPixel8(x, y).a ? 1 : 0;
    EXPECT_EQ(differing, 0);
    fonts.Clear();
    EXPECT_EQ(fonts.OpenFonts(), 0);
}

// A text asked again in the same style is the picture drawn before; any difference of style (or a
// Clear of the fonts) draws a picture of its own.
TEST(FontSizes, TextsDrawnLatelyAreKeptByTextAndStyle) {
    FontLibrary& fonts = FontLibrary::Instance();
    fonts.Clear();
    TextStyle st;
    st.pointSize = 30;
    auto plain = fonts.Render("Best 1200", st);
    ASSERT_TRUE(plain);
    EXPECT_EQ(fonts.Render("Best 1200", st).get(), plain.get());
    struct Case {
        const char* name;
        const char* text;
        void (*change)(TextStyle&);
    };
    const Case cases[] = {
        {"other text", "Best 1201", [](TextStyle&) {}},
        {"size", "Best 1200", [](TextStyle& s) { s.pointSize = 31; }},
        {"bold", "Best 1200", [](TextStyle& s) { s.bold = true; }},
        {"outline", "Best 1200", [](TextStyle& s) { s.outline_px = 2; }},
        {"padding", "Best 1200", [](TextStyle& s) { s.pad_px = 2; }},
        {"wrap", "Best 1200", [](TextStyle& s) { s.maxWidth_px = 40; }},
        {"alignment", "Best 1200", [](TextStyle& s) { s.hAlign = 2; }},
        {"line spacing", "Best 1200", [](TextStyle& s) { s.lineSpacing = 1.5f; }},
    };
    for (const Case& c : cases) {
        TextStyle other = st;
        c.change(other);
        auto drawn = fonts.Render(c.text, other);
        ASSERT_TRUE(drawn) << c.name;
        EXPECT_NE(drawn.get(), plain.get()) << c.name;
    }
    fonts.Clear();
    auto fresh = fonts.Render("Best 1200", st);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh.get(), plain.get());
    ASSERT_EQ(fresh->width(), plain->width());
    ASSERT_EQ(fresh->height(), plain->height());
    int differing = 0;
    for (int y = 0; y < plain->height(); ++y)
        for (int x = 0; x < plain->width(); ++x)
            differing += plain->GetPixel8(x, y).a != fresh->GetPixel8(x, y).a ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST(FontWrap, LongTextBreaksIntoLinesWithinTheWidth) {
    FontLibrary& fonts = FontLibrary::Instance();
    TextStyle st;
    st.pointSize = 30;
    const Vector2 one = fonts.Measure("Rings fall", st);
    st.maxWidth_px = static_cast<int>(one.x) + 4;
    const Vector2 wrapped = fonts.Measure("Rings fall into buckets one at a time", st);
    EXPECT_LE(wrapped.x, st.maxWidth_px);
    EXPECT_GE(wrapped.y, one.y * 3);
    const Vector2 broken = fonts.Measure("one\ntwo", TextStyle{30});
    EXPECT_NEAR(broken.y, one.y * 2, 1);
}

TEST_F(RenderTest, TextLabelShowsInkInItsColour) {
    GameObject* cobj = GameObject::Create("Overlay");
    cobj->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", cobj);
    label->AddComponent<RectTransform>()->SetSize({700, 200});
    auto* text = label->AddComponent<Text>();
    text->text = "한국어 日本語 ไทย";
    text->fontSize = 60;
    text->color = {1, 1, 0};
    text->alignment = TextAnchor::MiddleCenter;
    rt.Step(0.016);
    auto frame = display.CaptureFrame();
    int yellow = 0;
    for (int y = 540; y < 740; ++y)
        for (int x = 10; x < 710; ++x) {
            const Rgba8 p = frame->GetPixel8(x, y);
            if (p.r > 200 && p.g > 200 && p.b < 60) ++yellow;
        }
    EXPECT_GT(yellow, 1500);
}

// A font file may come after the texts were drawn (the web build fetches its CJK font when the
// language is chosen): once the fonts are dropped, every label is drawn again, and only then.
TEST_F(RenderTest, LabelsAreDrawnAgainOnlyAfterTheFontsWereDropped) {
    GameObject* cobj = GameObject::Create("Overlay");
    cobj->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", cobj);
    label->AddComponent<RectTransform>()->SetSize({700, 200});
    auto* text = label->AddComponent<Text>();
    text->text = "언어";
    text->fontSize = 60;
    for (int i = 0; i < 3; ++i) rt.Step(0.016);
    const uint64_t drawn = display.DrawnFrames();
    rt.Step(0.016);
    EXPECT_EQ(display.DrawnFrames(), drawn) << "an unchanged label is not drawn again";
    const uint64_t before = FontLibrary::Instance().Generation();
    FontLibrary::Instance().Clear();
    EXPECT_EQ(FontLibrary::Instance().Generation(), before + 1);
    rt.Step(0.016);
    EXPECT_EQ(display.DrawnFrames(), drawn + 1)
        << "the label's picture is made again with the fonts found now";
    EXPECT_TRUE(FontLibrary::Instance().HasGlyph(U'언'));
    rt.Step(0.016);
    EXPECT_EQ(display.DrawnFrames(), drawn + 1);
}

TEST_F(RenderTest, RenderTargetReadsBackAndWritesPng) {
    RenderTexture target(200, 100);
    GameObject* camObj = GameObject::Create("Card Camera");
    auto* cardCam = camObj->AddComponent<Camera>();
    cardCam->targetTexture = &target;
    cardCam->orthographicSize = 0.5f;
    cardCam->backgroundColor = {0, 0, 1, 1};
    Square("Red", {1, 0, 0}, {0, 0, 0})->transform().SetLocalScale({0.5f, 0.5f, 1});
    rt.Step(0.016);
    ASSERT_TRUE(target.HasContent());
    auto image = target.ReadPixels();
    EXPECT_EQ(image->GetPixel8(100, 50), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(image->GetPixel8(5, 5), (Rgba8{0, 0, 255, 255}));
    const std::string path = std::string(TORELLO_BIN_DIR) + "/render_card_test.png";
    ASSERT_TRUE(image->SavePng(path));
    auto back = Texture::Load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 200);
    EXPECT_EQ(back->GetPixel8(100, 50), (Rgba8{255, 0, 0, 255}));
    std::remove(path.c_str());
}

// A screenshot written in the background holds the same picture as one written at once, and is on
// disk once the display says the writes are done.
TEST_F(RenderTest, BackgroundScreenshotMatchesTheOneWrittenAtOnce) {
    Square("red", {1, 0, 0, 1}, {0, 0, 0});
    rt.Step(0.016);
    const testsupport::TempDir folder;
    const std::string& dir = folder.Path();
    const std::string now = dir + "/shot-now.png", later = dir + "/shot-later.png";
    std::remove(later.c_str());
    display.SetDrawEveryFrame(false);  // as the game's offscreen runs: frames drawn for captures only
    ASSERT_TRUE(display.SaveScreenshot(now));
    ASSERT_TRUE(display.SaveScreenshotInBackground(later));
    Display::WaitForScreenshots();
    auto a = Texture::Load(now);
    auto b = Texture::Load(later);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width(), b->width());
    ASSERT_EQ(a->height(), b->height());
    int differing = 0;
    for (int y = 0; y < a->height(); y += 7)
        for (int x = 0; x < a->width(); x += 7) {
            const Rgba8 p = a->GetPixel8(x, y), q = b->GetPixel8(x, y);
            differing += (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(PixelAt(0, 0).r, 255);  // the display draws on after its copies were released
}

// A whole frame draws every picture on the screen, so the copies of the pictures it did not draw
// (one taken away) go after it; a partial frame, which redraws only what changed, keeps them. The
// pictures still shown keep theirs, and the frames look the same as ones drawn whole.
TEST_F(RenderTest, AWholeFrameLetsGoOfTheCopiesOfPicturesNoLongerShown) {
    display.SetVerifyPartialFrames(true);
    auto make = [](uint8_t shade) {
        auto t = Texture::Create(100, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                t->SetPixel8(x, y, {static_cast<uint8_t>(x * 2), shade, static_cast<uint8_t>(y * 2), 255});
        return t;
    };
    auto place = [&](const char* name, Vector3 at, uint8_t shade) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalScale({1.5f, 1.5f, 1});  // drawn larger than the picture: resampled
        o->AddComponent<SpriteRenderer>()->sprite = Sprite(make(shade));
        return o;
    };
    place("Kept", {-1.5f, 0, 0}, 40);
    rt.Step(0.016);
    rt.Step(0.016);
    const size_t keptOnly = Texture::ResampledBytes();
    GameObject* gone = place("Gone", {1.5f, 0, 0}, 200);
    rt.Step(0.016);
    const size_t both = Texture::ResampledBytes();
    ASSERT_GT(both, keptOnly);
    const uint64_t partial = display.PartialFrames();
    gone->SetActive(false);
    rt.Step(0.016);
    ASSERT_EQ(display.PartialFrames(), partial + 1) << "taking one picture away redraws its place only";
    EXPECT_EQ(Texture::ResampledBytes(), both) << "a partial frame does not know what else is shown";
    const uint64_t drawn = display.DrawnFrames();
    camera->backgroundColor = {0, 0, 0.2f, 1};  // a new background: the frame is drawn whole
    rt.Step(0.016);
    ASSERT_EQ(display.DrawnFrames(), drawn + 1);
    ASSERT_EQ(display.PartialFrames(), partial + 1);
    EXPECT_EQ(Texture::ResampledBytes(), keptOnly);
    gone->SetActive(true);
    rt.Step(0.016);
    EXPECT_EQ(Texture::ResampledBytes(), both) << "shown again, its copy is made again";
    EXPECT_EQ(display.PartialMismatches(), 0u);
}

// Offscreen, a frame drawn only for a background screenshot keeps about one screen's worth of
// resampled copies at a time and none after it: the picture is the one drawn with the whole budget.
TEST_F(RenderTest, ABackgroundScreenshotOffscreenKeepsFewCopiesAndTheSamePicture) {
    for (int i = 0; i < 6; ++i) {
        auto picture = Texture::Create(100, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                picture->SetPixel8(x, y,
                                   {static_cast<uint8_t>(x * 2 + i * 20), static_cast<uint8_t>(y * 2),
                                    static_cast<uint8_t>(40 * i), static_cast<uint8_t>(128 + x)});
        GameObject* o = GameObject::Create("Picture");
        o->transform().SetLocalPosition({-1.5f + 0.6f * i, -2.0f + 0.8f * i, -0.1f * i});
        o->transform().SetLocalScale({4, 4, 1});  // each some 500 px wide on the screen, 1 MB a copy
        o->AddComponent<SpriteRenderer>()->sprite = Sprite(picture);
    }
    rt.Step(0.016);
    const testsupport::TempDir folder;
    const std::string& dir = folder.Path();
    const std::string whole = dir + "/shot-whole-budget.png", offscreen = dir + "/shot-offscreen.png";
    ASSERT_TRUE(display.SaveScreenshot(whole));  // drawn as every frame is: all copies kept
    EXPECT_GT(Texture::ResampledBytes(), size_t{720 * 1280 * 4}) << "the copies are more than a screen";
    display.SetDrawEveryFrame(false);
    std::remove(offscreen.c_str());
    ASSERT_TRUE(display.SaveScreenshotInBackground(offscreen));
    EXPECT_EQ(Texture::ResampledBytes(), 0u) << "no copy waits for the next capture";
    EXPECT_EQ(Texture::ResampledBudget(), Texture::kResampledBudgetBytes);
    Display::WaitForScreenshots();
    auto a = Texture::Load(whole);
    auto b = Texture::Load(offscreen);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width(), b->width());
    ASSERT_EQ(a->height(), b->height());
    int differing = 0;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x) differing += a->GetPixel8(x, y) == b->GetPixel8(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0);
    std::remove(whole.c_str());
    std::remove(offscreen.c_str());
}

}  // namespace
