// The SDK's sound service against a real preference file: the mute switches live in the mixer and
// in the store and survive a restart; music fades out before the next track starts and loops.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kestrel/audio/AudioManager.h"
#include "kestrel/audio/MuteButton.h"
#include "support/TempDir.h"

namespace {

using namespace engine;
using Quillon::Kestrel::Util::AudioManager;
using Quillon::Kestrel::Util::MuteButton;

// Checks muting and music changes by stepping a runtime in tenths of a second and reading the
// mixer, the music source and the preference store. Start rebuilds the runtime, mixer and manager
// but leaves the store open, so calling it again within a test acts as a restart. Mute state
// passes from the manager to the mixer and the store, and a new manager takes it back from the
// store. Tone supplies clips of a constant 0.1 signal whose sample count is the length in seconds
// times the sample rate.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    return AudioClip::FromMono(
        name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f));
}

class AudioManagerTest : public ::testing::Test {
  protected:
    // The store must be open before Start, because the new manager takes its mute state from it.
    void SetUp() override {
        dir = folder_.Path();
        ASSERT_TRUE(Prefs().Open((dir / "prefs.sqlite3").string()));
        Start();
    }
    // The runtime goes while the store is still open, so nothing in the scene outlives it.
    void TearDown() override {
        rt.reset();
        Prefs().Close();
    }

    // A fresh run of the game: new runtime, new mixer, new manager.
    void Start() {
        // Destroying the old runtime first keeps two from existing at once, and ends the old scene
        // before the mixer it was configured with is replaced below.
        rt.reset();
        rt = std::make_unique<Runtime>();
        rt->Scenes().Register(0, "Test", nullptr);
        rt->Scenes().LoadScene(0);
        rt->Step(0.1);
        mixer = std::make_unique<AudioMixer>("Game");
        music = mixer->AddGroup("SdkMusic");
        sound = mixer->AddGroup("SdkSound");
        // The exposed names are also the preference keys the tests read, so both uses must change
        // together.
        mixer->ExposeVolume("VolumeMusic", music);
        mixer->ExposeVolume("VolumeSound", sound);
        // The manager is handed plain pointers, so the mixer has to outlive its use. Configure
        // runs before Instance so that the manager finds its mixer and groups.
        AudioManager::Configure(mixer.get(), music, sound);
        manager = AudioManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    // Declared first and so destroyed last, after everything that may use the file in it.
    testsupport::TempDir folder_;
    std::filesystem::path dir;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<AudioMixer> mixer;
    // The groups belong to the mixer. Start replaces these pointers, so a copy taken before a
    // restart must not be used after it.
    AudioMixerGroup* music = nullptr;
    AudioMixerGroup* sound = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, MutingSoundStoresMinus80AndSurvivesARestart) {
    EXPECT_FALSE(manager->MuteSound());
    manager->SetMuteSound(true);
    float dB = 0;
    ASSERT_TRUE(mixer->GetFloat("VolumeSound", dB));
    EXPECT_EQ(dB, -80.0f);
    // The gain is exactly zero at -80 dB, where the plain formula would give 10^(-80/20) = 0.0001.
    EXPECT_EQ(sound->Gain(), 0.0f);
    EXPECT_TRUE(manager->MuteSound());
    EXPECT_FALSE(manager->MuteMusic());

    const std::string path = Prefs().Path();
    Prefs().Close();
    ASSERT_TRUE(Prefs().Open(path));  // what reached the file
    // The fallback of 0 differs from the expected value, so a missing key fails the check. The
    // fallback of -1 further down does the same for an expected 0.
    EXPECT_EQ(Prefs().GetFloat("VolumeSound", 0), -80.0f);
    // The mixer is new as well, so the mute can only have come from the store.
    Start();
    EXPECT_TRUE(manager->MuteSound());
    EXPECT_TRUE(manager->GetMute(AudioManager::Group::Sound));
    EXPECT_FALSE(manager->GetMute(AudioManager::Group::Music));

    manager->SetMute(AudioManager::Group::Sound, false);
    EXPECT_FALSE(manager->MuteSound());
    EXPECT_EQ(Prefs().GetFloat("VolumeSound", -1), 0.0f);
}

TEST_F(AudioManagerTest, AnyAttenuationCountsAsMutedAndAnUnknownGroupDoesNothing) {
    // -3 dB is a gain of about 0.71, still clearly audible, yet it counts as muted; only an
    // unattenuated group counts as on.
    mixer->SetFloat("VolumeMusic", -3.0f);
    EXPECT_TRUE(manager->MuteMusic());
    // 7 matches neither group: the query answers false and the setter below must not fall through
    // to the sound group.
    EXPECT_FALSE(manager->GetMute(static_cast<AudioManager::Group>(7)));
    manager->SetMute(static_cast<AudioManager::Group>(7), true);
    EXPECT_FALSE(Prefs().HasKey("VolumeSound"));
}

TEST_F(AudioManagerTest, HalfWayThroughAOneSecondFadeTheVolumeIsHalved) {
    auto first = Tone("first", 5);
    auto second = Tone("second", 5);
    manager->PlayMusic(first, 0.8f, 0.0f);  // no fade: switches at once
    EXPECT_EQ(manager->sourceMusic->clip, first);
    EXPECT_FLOAT_EQ(manager->sourceMusic->volume, 0.8f);

    manager->PlayMusic(second, 0.6f, 1.0f);
    // The fade is linear from the current volume: 0.8 * (1 - 0.5 / 1.0) = 0.4. The new track's 0.6
    // plays no part until the switch.
    for (int i = 0; i < 5; ++i) rt->Step(0.1);
    EXPECT_NEAR(manager->sourceMusic->volume, 0.4f, 0.01f);
    EXPECT_EQ(manager->sourceMusic->clip, first);  // still fading the old track

    // Eleven steps make 1.1 s, one frame past the fade. The new track then starts at its full 0.6,
    // with no fade in.
    for (int i = 0; i < 6; ++i) rt->Step(0.1);
    EXPECT_EQ(manager->sourceMusic->clip, second);
    EXPECT_FLOAT_EQ(manager->sourceMusic->volume, 0.6f);
    EXPECT_TRUE(manager->sourceMusic->loop);
    EXPECT_TRUE(manager->sourceMusic->isPlaying());
    EXPECT_FALSE(manager->routineMusic.IsRunning());
}

TEST_F(AudioManagerTest, TheSameTrackIsLeftAloneAndANewFadeStartsFromThePartlyFadedVolume) {
    auto a = Tone("a", 5), b = Tone("b", 5), c = Tone("c", 5);
    manager->PlayMusic(a, 1.0f, 0.0f);
    // Moves the play position to about 0.5 s, so that a restart would show as a smaller time
    // below.
    rt->Step(0.5);
    const float before = manager->sourceMusic->time();
    // For the clip already playing, both the new volume and the fade are ignored.
    manager->PlayMusic(a, 0.2f, 1.0f);
    EXPECT_FALSE(manager->routineMusic.IsRunning());
    rt->Step(0.1);
    EXPECT_FLOAT_EQ(manager->sourceMusic->volume, 1.0f);
    EXPECT_GT(manager->sourceMusic->time(), before);  // not restarted

    manager->PlayMusic(b, 1.0f, 1.0f);
    for (int i = 0; i < 5; ++i) rt->Step(0.1);
    const float partly = manager->sourceMusic->volume;
    EXPECT_NEAR(partly, 0.5f, 0.01f);
    manager->PlayMusic(c, 0.9f, 1.0f);  // cancels the fade to b
    for (int i = 0; i < 5; ++i) rt->Step(0.1);
    // The fade to c starts at about 0.5 and is half done, which gives 0.25; starting again from
    // full volume would give 0.5.
    EXPECT_NEAR(manager->sourceMusic->volume, partly * 0.5f, 0.01f);
    for (int i = 0; i < 6; ++i) rt->Step(0.1);
    EXPECT_EQ(manager->sourceMusic->clip, c);

    manager->StopMusic();
    EXPECT_FALSE(manager->sourceMusic->isPlaying());
    EXPECT_EQ(manager->sourceMusic->clip, nullptr);
}

TEST_F(AudioManagerTest, MusicMuteButtonShowsOnWhileAudibleAndAClickMutes) {
    auto onTex = Texture::Create(2, 2, "on"), offTex = Texture::Create(2, 2, "off");
    GameObject* obj = GameObject::Create("MusicButton");
    // Kept inactive until the group, image and sprites are set, so that MuteButton starts up with
    // them in place.
    obj->SetActive(false);
    auto* image = obj->AddComponent<Image>();
    auto* button = obj->AddComponent<Button>();
    auto* mute = obj->AddComponent<MuteButton>();
    mute->group = AudioManager::Group::Music;
    mute->image = image;
    mute->spriteOn = Sprite(onTex);
    mute->spriteOff = Sprite(offTex);
    obj->SetActive(true);
    rt->Step(0.1);
    // The button's state is the opposite of the mute: on means audible.
    EXPECT_TRUE(mute->isOn());
    EXPECT_EQ(image->sprite.texture, onTex);

    button->Press();
    EXPECT_FALSE(mute->isOn());
    EXPECT_EQ(image->sprite.texture, offTex);
    EXPECT_TRUE(manager->MuteMusic());
    EXPECT_EQ(Prefs().GetFloat("VolumeMusic", 0), -80.0f);
}

}  // namespace
