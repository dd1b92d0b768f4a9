// With the software renderer a frame redraws only what changed since the last one. Whatever
// changes (pictures moving over each other, colours, depth order, rotation, tiny scaled pictures,
// texts, clipped lists, things appearing and going), the window must show exactly what a full
// redraw shows, frame after frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

std::shared_ptr<Texture> Pattern(int seed) {
    auto t = Texture::Create(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const int v = (x * (seed + 3) + y * (seed + 7)) % 256;
            const bool hole = ((x / 20) + (y / 20) + seed) % 4 == 0;
            t->SetPixel8(x, y,
                         {static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v),
                          static_cast<uint8_t>(seed * 40), static_cast<uint8_t>(hole ? 0 : 120 + v / 2)});
        }
    return t;
}

struct Scene {
    std::vector<SpriteRenderer*> sprites;
    std::vector<Text*> labels;
    std::vector<RectTransform*> panels;
    RectTransform* listContent = nullptr;
};

Scene Build() {
    Scene s;
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = {0.1f, 0.1f, 0.3f, 1};
    const std::shared_ptr<Texture> textures[] = {Pattern(0), Pattern(1), Pattern(2)};
    for (int i = 0; i < 24; ++i) {
        GameObject* o = GameObject::Create("Sprite" + std::to_string(i));
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite(textures[i % 3]);
        o->transform().SetLocalPosition(
            {Random::Range(-3.0f, 3.0f), Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f)});
        const float scale = i % 6 == 0 ? 0.1f : Random::Range(0.5f, 2.5f);  // some too small to resample
        o->transform().SetLocalScale({scale, scale, 1});
        if (i % 5 == 0) o->transform().SetLocalRotationZ(Random::Range(0.0f, 90.0f));
        s.sprites.push_back(sr);
    }
    GameObject* canvasObj = GameObject::Create("Overlay");
    canvasObj->AddComponent<Canvas>();
    for (int i = 0; i < 3; ++i) {
        GameObject* panel = GameObject::Create("Panel" + std::to_string(i), canvasObj);
        auto* rt = panel->AddComponent<RectTransform>();
        rt->SetSize({200, 90});
        rt->SetAnchoredPosition({Random::Range(-200.0f, 200.0f), Random::Range(-500.0f, 500.0f)});
        panel->AddComponent<Image>()->color = {0.9f, 0.5f, 0.1f, 0.6f};
        GameObject* label = GameObject::Create("Label", panel);
        label->AddComponent<RectTransform>()->SetSize({200, 90});
        auto* text = label->AddComponent<Text>();
        text->text = "Score " + std::to_string(i);
        text->fontSize = 36;
        text->alignment = TextAnchor::MiddleCenter;
        s.panels.push_back(rt);
        s.labels.push_back(text);
    }
    // A scrolled list: its rows are clipped to the list's rectangle.
    GameObject* list = GameObject::Create("List", canvasObj);
    auto* listRect = list->AddComponent<RectTransform>();
    listRect->SetSize({300, 300});
    listRect->SetAnchoredPosition({0, -300});
    auto* scroll = list->AddComponent<ScrollArea>();
    GameObject* content = GameObject::Create("Content", list);
    s.listContent = content->AddComponent<RectTransform>();
    s.listContent->SetSize({300, 900});
    scroll->content = s.listContent;
    for (int i = 0; i < 9; ++i) {
        GameObject* row = GameObject::Create("Row", content);
        auto* rr = row->AddComponent<RectTransform>();
        rr->SetSize({280, 90});
        rr->SetAnchoredPosition({0, 400.0f - i * 100.0f});
        row->AddComponent<Image>()->color = {0.2f + 0.08f * i, 0.8f, 0.4f, 1};
    }
    return s;
}

// One random change of the kinds a game screen makes.
void Change(Scene& s) {
    SpriteRenderer* sr = s.sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(s.sprites.size())))];
    Transform& t = sr->transform();
    switch (Random::Range(0, 9)) {
        case 0:
            t.SetLocalPosition(t.LocalPosition() +
                               Vector3{Random::Range(-0.3f, 0.3f), Random::Range(-0.3f, 0.3f), 0});
            break;
        case 1:
            sr->color = {Random::Value(), Random::Value(), Random::Value(), Random::Range(0.2f, 1.0f)};
            break;
        case 2:
            t.SetLocalPosition({t.LocalPosition().x, t.LocalPosition().y, Random::Range(-5.0f, 5.0f)});
            break;
        case 3:
            t.SetLocalRotationZ(t.LocalRotationZ() + Random::Range(5.0f, 40.0f));
            break;
        case 4:
            sr->gameObject().SetActive(!sr->gameObject().activeSelf());
            break;
        case 5:
            s.labels[static_cast<size_t>(Random::Range(0, 3))]->text =
                "Score " + std::to_string(Random::Range(0, 100000));
            break;
        case 6: {
            RectTransform* p = s.panels[static_cast<size_t>(Random::Range(0, 3))];
            p->SetAnchoredPosition(p->AnchoredPosition() +
                                   Vector2{Random::Range(-40.0f, 40.0f), Random::Range(-40.0f, 40.0f)});
            break;
        }
        case 7:
            s.listContent->SetAnchoredPosition({0, Random::Range(-300.0f, 300.0f)});
            break;
        default: {
            const float scale = Random::Range(0.05f, 2.0f);
            t.SetLocalScale({scale, scale, 1});
            break;
        }
    }
}

uint64_t Hash(const Texture& t) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const Rgba8 p = t.GetPixel8(x, y);
            for (uint8_t b : {p.r, p.g, p.b}) h = (h ^ b) * 1099511628211ull;
        }
    return h;
}

struct RunResult {
    std::vector<uint64_t> frames;
    uint64_t partialFrames = 0;
    uint64_t redrawnPixels = 0;  // over all frames
};

RunResult Play(bool partial, int frames) {
    RunResult out;
    Runtime rt;
    rt.Scenes().Register(0, "Test", nullptr);
    rt.Scenes().LoadScene(0);
    rt.Step(0.016);
    Display display;
    DisplayOptions o;
    o.headless = true;
    o.width = 360;
    o.height = 640;
    o.partialRedraw = partial;
    EXPECT_TRUE(display.Open(rt, o));
    Random::Seed(2024);
    Scene scene = Build();
    for (int i = 0; i < frames; ++i) {
        // Mostly one change a frame, sometimes several, sometimes none.
        const int changes = Random::Range(0, 4);
        for (int c = 0; c < changes; ++c) Change(scene);
        rt.Step(0.016);
        out.frames.push_back(Hash(*display.ReadShownFrame()));
        out.redrawnPixels += display.LastRedrawnPixels();
    }
    out.partialFrames = display.PartialFrames();
    display.Close();
    return out;
}

TEST(PartialRedraw, EveryFrameMatchesAFullRedraw) {
    constexpr int kFrames = 160;
    const RunResult full = Play(false, kFrames);
    const RunResult part = Play(true, kFrames);
    EXPECT_EQ(full.partialFrames, 0u);
    ASSERT_EQ(part.frames.size(), full.frames.size());
    for (size_t i = 0; i < full.frames.size(); ++i)
        ASSERT_EQ(part.frames[i], full.frames[i]) << "frame " << i;
    // And it did save work: most frames were partial and far fewer pixels were drawn.
    EXPECT_GT(part.partialFrames, static_cast<uint64_t>(kFrames / 2));
    EXPECT_LT(part.redrawnPixels * 2, full.redrawnPixels);
}

}  // namespace
