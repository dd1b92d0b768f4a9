/*
 * Drives the promotion button through its whole path: a configuration text is served, the button
 * picks an entry, downloads its picture or GIF from a local server, shows it, and opens the
 * entry's link when clicked. Downloads finish across frames, so tests step the runtime until the
 * button shows or a log line appears. MakeButton remembers the image component in image_, which
 * later checks read to learn what is on display. Opened links are recorded instead of reaching the
 * platform.
 */
#include "kestrel/util/PromotionButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "GifFixture.h"
#include "NetTestSupport.h"
#include "PictureFixture.h"
#include "PromotionTestSupport.h"
#include "TestHttpServer.h"
#include "engine/core/Random.h"
#include "engine/io/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace torello::test;
using Quillon::Kestrel::Util::GifTexture;
using Quillon::Kestrel::Util::PromotionButton;

namespace {

std::string AsText(const std::vector<uint8_t>& b) {
    return {b.begin(), b.end()};
}

// Both values are pasted into the JSON unescaped, so they must not contain quotes or backslashes.
std::string OneEntry(const std::string& image, const std::string& url = "https://example.com/game") {
    return R"([{"name": "Other game", "url": ")" + url + R"(", "image": ")" + image + R"("}])";
}

// The button with the SDK's own remote configuration and promotion tool behind it.
class PromotionButtonTest : public CacheFolderTest {
  protected:
    // The button as a layout makes it: a picture, a push button and the promotion on one object.
    PromotionButton* MakeButton(const std::string& config, const std::string& type = "banner",
                                engine::GameObject* parent = nullptr) {
        // The configuration has to be in place before the component is added: the button picks its
        // entry while it is being added, and tests read the selection without stepping a frame.
        ServePromotionConfig(config);
        engine::GameObject* o = engine::GameObject::Create("Promotion", parent);
        o->AddComponent<engine::RectTransform>()->SetSize({200, 100});
        image_ = o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>();
        return o->AddComponent<PromotionButton>(type, image_);
    }

    // Which of the button's GIF frames the picture shows; -1 for none of them.
    int ShownFrame(const PromotionButton& button) const {
        // The list stays null until a GIF has been decoded, and also for a button that shows a
        // still picture.
        if (!button.gifTexList) return -1;
        for (size_t i = 0; i < button.gifTexList->size(); ++i) {
            // The texture pointers are compared, not the pixels, so two frames of the same colour
            // would still be told apart.
            if ((*button.gifTexList)[i].texture == image_->sprite.texture) return static_cast<int>(i);
        }
        return -1;
    }

    // Declared first, so destroyed last: the link opener is reset and the configuration shut down
    // only after the log, the server and the runtime are gone.
    OpenedLinks opened_;
    engine::Runtime rt_;
    TestHttpServer server_;
    engine::LogCapture log_;
    engine::Image* image_ = nullptr;
};

// One configuration text and whether an entry is picked from it. The name becomes the test's
// suffix, so it may hold only letters, digits and underscores.
struct ConfigCase {
    const char* name;
    const char* text;
    bool picks;
};

class PromotionConfig : public PromotionButtonTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(PromotionConfig, PicksAnEntryOnlyFromAWellFormedList) {
    PromotionButton* button = MakeButton(GetParam().text);
    EXPECT_EQ(button->selected.has_value(), GetParam().picks);
    EXPECT_FALSE(button->gameObject().activeSelf());  // hidden until a picture arrives
}

// An entry needs name, url and image, all as text. One bad entry makes the whole list unusable
// (OneBadOfTwo), while members that are not known, such as rank, do no harm.
INSTANTIATE_TEST_SUITE_P(
    Texts, PromotionConfig,
    ::testing::Values(ConfigCase{"Empty", "", false}, ConfigCase{"NotJson", "[{name:", false},
                      ConfigCase{"Object", R"({"name":"a","url":"b","image":"c"})", false},
                      ConfigCase{"EmptyArray", "[]", false}, ConfigCase{"ArrayOfText", R"(["a"])", false},
                      ConfigCase{"MissingImage", R"([{"name":"a","url":"b"}])", false},
                      ConfigCase{"NumberName", R"([{"name":1,"url":"b","image":"c"}])", false},
                      ConfigCase{"OneBadOfTwo", R"([{"name":"a","url":"b","image":"c"},{"name":"a"}])",
                                 false},
                      ConfigCase{"One", R"([{"name":"a","url":"b","image":"c"}])", true},
                      ConfigCase{"ExtraMembers", R"([{"name":"a","url":"b","image":"c","rank":3}])", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionButtonTest, EachOfThreeEntriesIsPickedAboutAThirdOfTheTime) {
    // A fixed seed makes the 3000 picks the same on each run, so the bounds below cannot fail by
    // chance now and then.
    engine::Random::Seed(7);
    PromotionButton* button =
        MakeButton(R"([{"name":"a","url":"u","image":"i"},{"name":"b","url":"u","image":"i"},
                                             {"name":"c","url":"u","image":"i"}])");
    std::map<std::string, int> picks;
    for (int i = 0; i < 3000; ++i) {
        // Each call reads the configuration again and makes a new pick; the pick made while the
        // button was added is not counted.
        button->LoadConfig();
        ASSERT_TRUE(button->selected);
        ++picks[button->selected->name];
    }
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [name, n] : picks) {
        // An even choice gives 1000 picks per entry with a standard deviation of about 26 (the
        // root of 3000 * 1/3 * 2/3), so a margin of 120 is more than four deviations.
        EXPECT_GT(n, 880) << name;
        EXPECT_LT(n, 1120) << name;
    }
}

// An address template, the type put into it, and which decoder the button is expected to choose.
struct AddressCase {
    const char* image;  // served from the local server
    const char* type;
    const char* path;  // what the server is asked for
    bool gif;
};

// The server has a GIF at the address: only a button that took the address for a GIF shows it.
class PromotionAddress : public PromotionButtonTest, public ::testing::WithParamInterface<AddressCase> {};

// The server answers with GIF bytes whatever the ending says. A button that chose the GIF decoder
// shows them, and one that chose the still decoder logs a failure, so the wait ends on either
// result and the checks after it tell which one came.
TEST_P(PromotionAddress, TypeIsSubstitutedAndTheEndingChoosesTheDecoder) {
    const AddressCase c = GetParam();
    GifFixture gif{1, 1, FourColors(), {SolidFrame(1, 1, 1, 10)}};
    server_.SetRoute(c.path, TestHttpServer::Route::Ok(AsText(gif.Encode())));
    PromotionButton* button = MakeButton(OneEntry(server_.Url(c.image)), c.type);
    ASSERT_TRUE(StepUntil(rt_, [&] {
        return button->gameObject().activeSelf() || log_.Contains("Cannot decode the picture");
    })) << log_.Text();
    // Any other path would get a 404 and leave this count at zero, so one request here proves that
    // the placeholders were filled in correctly.
    EXPECT_EQ(server_.Count("GET", c.path), 1);
    EXPECT_EQ(button->gameObject().activeSelf(), c.gif);
    EXPECT_EQ(button->gifTexList != nullptr, c.gif);
}

// The ending is matched without regard to case, so .GIF and .Gif count as GIFs. With ?v=2 behind
// it the address no longer ends in .gif, and the still decoder is used. An empty type is fine when
// there is no placeholder.
INSTANTIATE_TEST_SUITE_P(Images, PromotionAddress,
                         ::testing::Values(AddressCase{"/{0}/promo_{0}.gif", "wide", "/wide/promo_wide.gif",
                                                       true},
                                           AddressCase{"/promo_{0}.GIF", "tall", "/promo_tall.GIF", true},
                                           AddressCase{"/promo.Gif", "tall", "/promo.Gif", true},
                                           AddressCase{"/promo.gif?v=2", "", "/promo.gif?v=2", false},
                                           AddressCase{"/{0}.png", "x", "/x.png", false}));

// With type x, "{1}{0}{" becomes "{1}x{": other numbers and a lone brace pass through unchanged.
TEST(PromotionAddressFormat, EveryPlaceholderZeroAndNothingElse) {
    EXPECT_EQ(PromotionButton::FormatAddress("http://h/{0}/a_{0}.png", "wide"), "http://h/wide/a_wide.png");
    EXPECT_EQ(PromotionButton::FormatAddress("http://h/{1}{0}{", "x"), "http://h/{1}x{");
    EXPECT_EQ(PromotionButton::FormatAddress("", "x"), "");
}

// The type banner turns /{0}.png into /banner.png, the only route set. Pixel (1, 1) has an even
// sum and is therefore opaque, so it must come back as exactly 0x283C33FF.
TEST_F(PromotionButtonTest, StillPictureShowsTheButton) {
    server_.SetRoute("/banner.png",
                     TestHttpServer::Route::Ok(AsText(EncodePicture(PictureFormat::Png, 4, 2))));
    PromotionButton* button = MakeButton(OneEntry(server_.Url("/{0}.png")), "banner");
    ASSERT_TRUE(StepUntil(rt_, [&] { return button->gameObject().activeSelf(); }));
    ASSERT_TRUE(image_->sprite.texture);
    EXPECT_EQ(image_->sprite.texture->width(), 4);
    EXPECT_EQ(PixelOf(*image_->sprite.texture, 1, 1), FixturePixel(1, 1));
    EXPECT_TRUE(log_.Contains("Download : " + server_.Url("/banner.png")));
}

TEST_F(PromotionButtonTest, UndecodableBytesKeepTheButtonHidden) {
    server_.SetRoute("/banner.png", TestHttpServer::Route::Ok("<html>not found</html>"));
    PromotionButton* button = MakeButton(OneEntry(server_.Url("/banner.png")));
    ASSERT_TRUE(StepUntil(rt_, [&] { return log_.Contains("Cannot decode the picture"); }));
    // A few more frames after the log line give a wrongly shown button time to appear before the
    // checks.
    for (int i = 0; i < 5; ++i) rt_.Step(0.02);
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_FALSE(image_->sprite.texture);
}

// No route is set, so the server's own 404 answers.
TEST_F(PromotionButtonTest, MissingPictureKeepsTheButtonHidden) {
    PromotionButton* button = MakeButton(OneEntry(server_.Url("/gone.png")));
    ASSERT_TRUE(StepUntil(rt_, [&] { return log_.Contains("404 Not Found"); }));
    rt_.Step(0.02);
    EXPECT_FALSE(button->gameObject().activeSelf());
}

TEST_F(PromotionButtonTest, GifFramesLoopWithTheirOwnDelays) {
    // Delays are in hundredths of a second, 0.25 s and 0.5 s here. The third argument of
    // SolidFrame is the colour's index: 1 is red and 3 is blue.
    GifFixture gif{2, 2, FourColors(), {SolidFrame(2, 2, 1, 25), SolidFrame(2, 2, 3, 50)}};
    server_.SetRoute("/promo.gif", TestHttpServer::Route::Ok(AsText(gif.Encode())));
    PromotionButton* button = MakeButton(OneEntry(server_.Url("/promo.gif")));
    ASSERT_TRUE(StepUntil(rt_, [&] { return button->gameObject().activeSelf(); }));
    ASSERT_TRUE(button->gifTexList);
    ASSERT_EQ(button->gifTexList->size(), 2u);
    EXPECT_EQ(ShownFrame(*button), 0);
    EXPECT_EQ(PixelOf(*(*button->gifTexList)[0].texture, 0, 0), kRed);
    EXPECT_EQ(PixelOf(*(*button->gifTexList)[1].texture, 0, 0), kBlue);

    // Frame 0 shows for 0.25 s, frame 1 for 0.5 s, then frame 0 again.
    std::vector<int> shown;
    // Steps 1 and 2 end at 0.1 and 0.2 s, still on frame 0. Step 3 passes 0.25 s and shows frame
    // 1, which has had its 0.5 s by step 8 at 0.8 s, so the loop is back at frame 0. The uneven
    // delays would expose a loop that used one delay for both frames.
    for (int step = 1; step <= 8; ++step) {
        rt_.Step(0.1);
        shown.push_back(ShownFrame(*button));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 0}));
}

TEST_F(PromotionButtonTest, GifLoopPicksUpAgainWhenAHiddenParentShowsAgain) {
    GifFixture gif{1, 1, FourColors(), {SolidFrame(1, 1, 1, 10), SolidFrame(1, 1, 2, 10)}};
    server_.SetRoute("/promo.gif", TestHttpServer::Route::Ok(AsText(gif.Encode())));
    // The button gets a parent so that it can be hidden from above, without a change made to the
    // button's own object.
    engine::GameObject* menu = engine::GameObject::Create("Menu");
    PromotionButton* button = MakeButton(OneEntry(server_.Url("/promo.gif")), "", menu);
    ASSERT_TRUE(StepUntil(rt_, [&] { return button->gameObject().activeSelf(); }));

    menu->SetActive(false);
    rt_.Step(0.05);
    // Which frame the loop stopped on does not matter, so it is read here rather than assumed.
    const int whileHidden = ShownFrame(*button);
    // These steps cover 0.6 s, several times the 0.1 s delay of a frame, so a loop still running
    // while hidden would change the picture.
    for (int i = 0; i < 4; ++i) {
        rt_.Step(0.15);
        EXPECT_EQ(ShownFrame(*button), whileHidden);
    }
    menu->SetActive(true);
    std::vector<int> shown;
    // Each step is longer than one frame's delay, so four of them must show both frames if the
    // loop runs again. The exact order is left open, because it depends on where the loop resumes.
    for (int i = 0; i < 4; ++i) {
        rt_.Step(0.15);
        shown.push_back(ShownFrame(*button));
    }
    EXPECT_NE(std::count(shown.begin(), shown.end(), 0), 0);
    EXPECT_NE(std::count(shown.begin(), shown.end(), 1), 0);
}

// The empty configuration leaves the button without an entry and so without a download. The list
// is handed straight to OnLoadGif, and the frame after it must cope with having no first texture
// to show.
TEST_F(PromotionButtonTest, EmptyFrameListShowsNothing) {
    PromotionButton* button = MakeButton("");
    button->OnLoadGif(std::make_shared<const std::vector<GifTexture>>());
    rt_.Step(0.1);
    EXPECT_FALSE(image_->sprite.texture);
}

TEST_F(PromotionButtonTest, TappingTheShownButtonOpensTheLink) {
    server_.SetRoute("/banner.png",
                     TestHttpServer::Route::Ok(AsText(EncodePicture(PictureFormat::Png, 4, 2))));
    PromotionButton* button =
        MakeButton(OneEntry(server_.Url("/banner.png"), "market://details?id=com.quillon.x"));
    ASSERT_TRUE(StepUntil(rt_, [&] { return button->gameObject().activeSelf(); }));
    rt_.Step(0.02);  // the button's first frame hooks the click

    // Pressing the Button component, rather than calling OnClick, also tests that the promotion is
    // hooked up to it.
    button->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(opened_.urls, std::vector<std::string>{"market://details?id=com.quillon.x"});
}

// A link and whether the button may hand it to the platform.
struct LinkCase {
    const char* url;
    bool opens;
};

class PromotionLink : public PromotionButtonTest, public ::testing::WithParamInterface<LinkCase> {};

// OnClick is called directly, before any frame and with the button still hidden, because the check
// of the link needs only the picked entry. The image address is never waited for.
TEST_P(PromotionLink, OnlyWebAndStoreLinksOpen) {
    PromotionButton* button = MakeButton(OneEntry("ftp://h/p.png", GetParam().url));
    button->OnClick();
    if (GetParam().opens) {
        EXPECT_EQ(opened_.urls, std::vector<std::string>{GetParam().url});
    } else {
        EXPECT_TRUE(opened_.urls.empty());
        EXPECT_TRUE(log_.Contains(
            std::string("Promotion link refused, not an http, https or store address : ") + GetParam().url));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, PromotionLink,
    ::testing::Values(LinkCase{"https://play.example/app", true}, LinkCase{"HTTP://example.com", true},
                      LinkCase{"market://details?id=com.quillon.other", true},
                      LinkCase{"javascript:alert(1)", false}, LinkCase{"file:///data/data/secret", false},
                      LinkCase{"intent://scan/#Intent;end", false}, LinkCase{"", false}));

// With no entry selected, OnClick must return before it looks at a link.
TEST_F(PromotionButtonTest, ClickWithoutAnEntryDoesNothing) {
    MakeButton("")->OnClick();
    EXPECT_TRUE(opened_.urls.empty());
}

}  // namespace
