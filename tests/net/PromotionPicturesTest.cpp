/*
 * Tests the downloads behind the promotion button: PromotionTool fetches an address, decodes the
 * bytes, keeps the result in memory under that address and passes it to a callback. Work finishes
 * on later frames, so each test steps the runtime until the result, a cache entry or a log line
 * turns up. The requester is the object on whose life the callback depends, and the tool's own
 * life decides whether anything is kept at all.
 */
#include "kestrel/api/PromotionPictures.h"

#include "kestrel/api/PromotionTool.h"

#include <gtest/gtest.h>

#include "GifFixture.h"
#include "NetTestSupport.h"
#include "PictureFixture.h"
#include "PromotionTestSupport.h"
#include "TestHttpServer.h"
#include "engine/io/Log.h"

using namespace torello::test;
using Quillon::Kestrel::Util::GifTextureList;
using Quillon::Kestrel::Util::TexturePtr;
using Quillon::Kestrel::Util::WebFileCache;

namespace {

std::string AsText(const std::vector<uint8_t>& b) {
    return {b.begin(), b.end()};
}

class PromotionPicturesTest : public CacheFolderTest {
  protected:
    // The tool and the requester are made here, when the runtime member already exists; requester_
    // plays the button that asks for a picture.
    void SetUp() override {
        CacheFolderTest::SetUp();
        tool_ = Quillon::Kestrel::Api::PromotionTool::Instance();
        requester_ = engine::GameObject::Create("Button");
    }

    // Gives the tests a view of the two in-memory maps, one for still pictures and one for GIF
    // frame lists, both keyed by the full address.
    auto& Pictures() { return tool_->Pictures(); }

    engine::Runtime rt_;
    TestHttpServer server_;
    engine::LogCapture log_;
    Quillon::Kestrel::Api::PromotionTool* tool_ = nullptr;
    engine::GameObject* requester_ = nullptr;
};

TEST_F(PromotionPicturesTest, StillPictureIsDecodedKeptAndThenServedFromMemory) {
    server_.SetRoute("/promo.png",
                     TestHttpServer::Route::Ok(AsText(EncodePicture(PictureFormat::Png, 3, 2))));
    const std::string url = server_.Url("/promo.png");
    TexturePtr got;
    tool_->DownloadImage(
        url, [&](TexturePtr p) { got = p; }, requester_);
    ASSERT_TRUE(StepUntil(rt_, [&] { return got != nullptr; }));
    EXPECT_EQ(got->width(), 3);
    EXPECT_EQ(got->height(), 2);
    // Pixel (2, 1) has an odd sum, so its value is 0x503C3380. The half-transparent alpha shows
    // that transparency survives the decoder and leaves the colours unscaled.
    EXPECT_EQ(PixelOf(*got, 2, 1), FixturePixel(2, 1));
    // The map holds the very texture the callback received, not a second decoded copy.
    EXPECT_EQ(Pictures().cacheImageTexture.at(url), got);

    // With the server stopped, a second download could not succeed, so the answer below has to
    // come from memory.
    server_.Stop();
    TexturePtr again;
    // The callback runs before DownloadImage returns, and a null requester does not hold it back.
    tool_->DownloadImage(
        url, [&](TexturePtr p) { again = p; }, nullptr);
    EXPECT_EQ(again, got);  // at once, without a frame and without the network
    EXPECT_EQ(server_.TotalRequests(), 1);
}

// A failed decode is reported in the log only: the callback is not run with a null texture, so a
// caller must not wait for it to learn of the failure.
TEST_F(PromotionPicturesTest, UndecodableBytesDeliverNothingAndKeepNothing) {
    server_.SetRoute("/broken.png", TestHttpServer::Route::Ok("these are not picture bytes"));
    const std::string url = server_.Url("/broken.png");
    bool called = false;
    tool_->DownloadImage(
        url, [&](TexturePtr) { called = true; }, requester_);
    ASSERT_TRUE(StepUntil(rt_, [&] { return log_.Contains("Cannot decode the picture " + url); }))
        << log_.Text();
    EXPECT_FALSE(called);
    EXPECT_TRUE(Pictures().cacheImageTexture.empty());
}

TEST_F(PromotionPicturesTest, GifFramesArriveOnALaterFrameWithTheirDelays) {
    // The delays of 10, 20 and 40 hundredths arrive as 0.1, 0.2 and 0.4 seconds. They differ so
    // that a mix-up between frames would show.
    GifFixture gif{
        6, 4, FourColors(), {SolidFrame(6, 4, 1, 10), SolidFrame(6, 4, 2, 20), SolidFrame(6, 4, 3, 40)}};
    server_.SetRoute("/promo.gif", TestHttpServer::Route::Ok(AsText(gif.Encode())));
    const std::string url = server_.Url("/promo.gif");
    GifTextureList got;
    tool_->DownloadGif(
        url, [&](GifTextureList f) { got = f; }, requester_);
    ASSERT_TRUE(StepUntil(rt_, [&] { return got != nullptr; }));

    ASSERT_EQ(got->size(), 3u);
    EXPECT_FLOAT_EQ((*got)[0].delay, 0.1f);
    EXPECT_FLOAT_EQ((*got)[1].delay, 0.2f);
    EXPECT_FLOAT_EQ((*got)[2].delay, 0.4f);
    EXPECT_EQ(PixelOf(*(*got)[0].texture, 0, 0), kRed);
    // The last pixel of the 6 by 4 frame, which checks that the frame is filled to its far corner.
    EXPECT_EQ(PixelOf(*(*got)[1].texture, 5, 3), kGreen);
    EXPECT_EQ(Pictures().cacheGifTexture.at(url), got);

    GifTextureList again;
    // As with still pictures, the repeat is answered within the call and with the same shared
    // list.
    tool_->DownloadGif(
        url, [&](GifTextureList f) { again = f; }, nullptr);
    EXPECT_EQ(again, got);
}

TEST_F(PromotionPicturesTest, UndecodableGifDeliversNothing) {
    // The body starts with a GIF signature, so a check of the first bytes alone would let it pass;
    // the refusal has to come from reading what follows.
    server_.SetRoute("/broken.gif", TestHttpServer::Route::Ok("GIF89a but nothing else"));
    const std::string url = server_.Url("/broken.gif");
    bool called = false;
    tool_->DownloadGif(
        url, [&](GifTextureList) { called = true; }, requester_);
    ASSERT_TRUE(StepUntil(rt_, [&] { return log_.Contains("Cannot decode the GIF " + url); })) << log_.Text();
    EXPECT_FALSE(called);
    EXPECT_TRUE(Pictures().cacheGifTexture.empty());
}

TEST_F(PromotionPicturesTest, GoneRequesterIsNotCalledBackButThePictureIsKept) {
    server_.SetRoute("/promo.png",
                     TestHttpServer::Route::Ok(AsText(EncodePicture(PictureFormat::Png, 2, 2))));
    const std::string url = server_.Url("/promo.png");
    bool called = false;
    tool_->DownloadImage(
        url, [&](TexturePtr) { called = true; }, requester_);
    // Destroyed after the request but before any frame, so the download finishes with nobody to
    // tell. The wait watches the map, because no callback is expected, and the kept picture can
    // serve a later request.
    engine::GameObject::Destroy(requester_);
    ASSERT_TRUE(StepUntil(rt_, [&] { return Pictures().cacheImageTexture.count(url) == 1; }));
    EXPECT_FALSE(called);
}

TEST_F(PromotionPicturesTest, GoneToolNeitherKeepsNorCallsBack) {
    server_.SetRoute("/promo.png",
                     TestHttpServer::Route::Ok(AsText(EncodePicture(PictureFormat::Png, 2, 2))));
    const std::string url = server_.Url("/promo.png");
    bool called = false;
    tool_->DownloadImage(
        url, [&](TexturePtr) { called = true; }, requester_);
    // From here on the test leaves tool_ and its maps alone, since they go with the object. The
    // file cache is asked through a static call and still shows when the download has finished.
    engine::GameObject::Destroy(&tool_->gameObject());
    ASSERT_TRUE(StepUntil(rt_, [&] { return WebFileCache::HasCache(url); }));
    // One more frame gives a callback that was wrongly queued the chance to run before the check.
    rt_.Step(0.02);
    EXPECT_FALSE(called);
}

}  // namespace

namespace {

// The pictures found by fuzzing, served by a real server: refused with a log line, and the game's
// frames go on meanwhile (the picture is decoded beside them).
TEST_F(PromotionPicturesTest, HostilePicturesAreRefusedWhileTheFramesGoOn) {
    const std::string dir = std::string(TORELLO_TEST_DATA_DIR) + "/../fixtures/hostile/";
    server_.SetRoute("/hang.png", TestHttpServer::Route::Ok(AsText(ReadFile(dir + "png-cut-chrm-hang.png"))));
    server_.SetRoute("/null.gif",
                     TestHttpServer::Route::Ok(AsText(ReadFile(dir + "gif-null-error-text.gif"))));
    bool called = false;
    // Both downloads are started before any frame is stepped and share one flag, so a callback
    // from either fails the test.
    tool_->DownloadImage(
        server_.Url("/hang.png"), [&](TexturePtr) { called = true; }, requester_);
    tool_->DownloadGif(
        server_.Url("/null.gif"), [&](GifTextureList) { called = true; }, requester_);
    // Waiting for both lines at once lets the two decoders finish in either order. StepUntil steps
    // the frames itself, so a decoder that held up a frame would hold up this wait too.
    ASSERT_TRUE(StepUntil(rt_, [&] {
        return log_.Contains("Cannot decode the picture " + server_.Url("/hang.png")) &&
               log_.Contains("Cannot decode the GIF " + server_.Url("/null.gif"));
    })) << log_.Text();
    EXPECT_FALSE(called);
    EXPECT_TRUE(Pictures().cacheImageTexture.empty());
    EXPECT_TRUE(Pictures().cacheGifTexture.empty());
}

}  // namespace
