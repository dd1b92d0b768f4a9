/*
 * Builds a small assets tree in a temporary folder and checks how names are turned into files:
 * loading by bare name, listing a folder, refusing malformed names, and choosing the root folder
 * itself. The root and the program's identity are process-wide state, so the fixture sets both
 * before each test and puts them back afterwards. The later tests switch off the explicit root,
 * then change the identity or the environment to see which source of the root wins.
 */
#include "engine/io/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/AppIdentity.h"
#include "engine/io/Log.h"
#include "support/TempDir.h"

using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_.Write("tables/LevelTbl.tsv", "Level\tSpeed\n1\t0.5\n");
        // Two files answer to the name Shared, and their contents differ so that a test can tell
        // which one was found.
        root_.Write("tables/Shared.csv", "from tables");
        root_.Write("Shared.txt", "from assets");
        root_.Write("Localization/English.json", "{\"hello\":\"Hello\"}");
        root_.Write("Localization/Korean.json", "{}");
        root_.Write("Localization/notes.png", "not text");
        root_.Write("Localization/.hidden.json", "");
        root_.Write("Localization/Old/French.json", "{}");
        root_.Write("Both", "bare name");
        root_.Write("Both.tsv", "with extension");
        Resources::SetRoot(root_.Path());
        // The environment variables are the game's (TORELLO_ASSETS).
        engine::AppIdentity id = saved_;
        id.envPrefix = "TORELLO";
        engine::SetAppIdentity(id);
    }
    void TearDown() override {
        Resources::SetRoot("");
        engine::SetAppIdentity(saved_);
    }

    // Read while the fixture is constructed, before SetUp changes the identity; taken any later,
    // TearDown would restore the test's own prefix.
    const engine::AppIdentity saved_ = engine::CurrentAppIdentity();
    testsupport::TempDir root_;
};

TEST_F(ResourcesTest, FindsTablesByBareName) {
    EXPECT_EQ(Resources::Load("LevelTbl").value_or(""), "Level\tSpeed\n1\t0.5\n");
    EXPECT_EQ(Resources::Load("Localization/English").value_or(""), "{\"hello\":\"Hello\"}");
    EXPECT_EQ(Resources::Load("Localization/English.json").value_or(""), "{\"hello\":\"Hello\"}");
    EXPECT_FALSE(Resources::Load("QuestTbl"));
    EXPECT_FALSE(Resources::Load("Localization"));  // a folder is not a resource
    EXPECT_FALSE(Resources::Load(""));
}

TEST_F(ResourcesTest, TablesFolderComesFirstThenExtensionOrder) {
    EXPECT_EQ(Resources::Load("Shared").value_or(""), "from tables");
    EXPECT_EQ(Resources::Load("Both").value_or(""), "bare name");
}

TEST_F(ResourcesTest, ListsTheResourcesOfAFolderSorted) {
    const std::vector<std::string> expected = {"Localization/English", "Localization/Korean"};
    // notes.png, the dot file and the contents of Old stay out of the list. Names come back
    // without extension but with their folder, a form Load accepts.
    EXPECT_EQ(Resources::List("Localization/"), expected);
    EXPECT_EQ(Resources::List("Localization"), expected);
    EXPECT_EQ(Resources::List("Localization/Old"), std::vector<std::string>{"Localization/Old/French"});
    EXPECT_TRUE(Resources::List("Nowhere/").empty());
    const auto top = Resources::List("");
    // The top level merges tables with the root: LevelTbl exists only in tables, Shared is in both
    // places but appears once, and Both and Both.tsv give one entry.
    EXPECT_EQ(top, (std::vector<std::string>{"Both", "LevelTbl", "Shared"}));
}

class UnsafeNameTest : public ResourcesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnsafeNameTest, IsRefusedWithALogLine) {
    root_.Write("outside.txt", "secret");
    engine::LogCapture log;
    EXPECT_FALSE(Resources::Load(GetParam()));
    EXPECT_TRUE(Resources::List(GetParam()).empty());
    // One refusal comes from Load and one from List, hence two; the capture has to exist before
    // either call.
    EXPECT_EQ(log.Count("Resources: refused"), 2) << log.Text();
}

// Each name is an absolute path, climbs upward, or holds a backslash or a NUL byte. The length 26
// counts the NUL and the .json after it; without it the string would stop at 20 characters and
// become the valid name Localization/English.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeNameTest,
                         ::testing::Values(std::string("/etc/passwd"), std::string("../outside"),
                                           std::string("tables/../../outside"), std::string(".."),
                                           std::string("Localization\\English"),
                                           std::string("Localization/English\0.json", 26)));

TEST_F(ResourcesTest, RootComesFromSetRootThenTheEnvironment) {
    EXPECT_EQ(Resources::Root(), root_.Path());
    testsupport::TempDir other;
    other.Write("tables/LevelTbl.tsv", "other");
    Resources::SetRoot("");
    setenv("TORELLO_ASSETS", other.Path().c_str(), 1);
    EXPECT_EQ(Resources::Root(), other.Path());
    EXPECT_EQ(Resources::Load("LevelTbl").value_or(""), "other");
    // The variable is still set here, so this shows the explicit root winning over it.
    Resources::SetRoot(root_.Path());
    EXPECT_EQ(Resources::Root(), root_.Path());
    unsetenv("TORELLO_ASSETS");
    Resources::SetRoot("");
    // Without either, a test program has no assets beside it, so the source tree's folder is used.
    EXPECT_EQ(Resources::Root(), TORELLO_DEFAULT_ASSETS_DIR);
}

TEST_F(ResourcesTest, TheEnvironmentVariableCarriesTheProgramsPrefix) {
    testsupport::TempDir other;
    Resources::SetRoot("");
    engine::AppIdentity id = engine::CurrentAppIdentity();
    id.envPrefix = "OTHERGAME";
    engine::SetAppIdentity(id);
    // This variable stays set and points at a real folder, so a lookup that ignored the new prefix
    // would return root_ and fail.
    setenv("TORELLO_ASSETS", root_.Path().c_str(), 1);
    setenv("OTHERGAME_ASSETS", other.Path().c_str(), 1);
    EXPECT_EQ(Resources::Root(), other.Path());
    unsetenv("OTHERGAME_ASSETS");
    unsetenv("TORELLO_ASSETS");
    // Then the program's own default folder, before the source tree's.
    id.defaultAssetsDir = root_.Path();
    engine::SetAppIdentity(id);
    EXPECT_EQ(Resources::Root(), root_.Path());
}

// An installed game finds its assets in its data folder, named relative to the program's folder
// (../share/games/NAME/assets from /usr/games); the environment still comes first, and a folder
// that is not there falls through to the program's default.
TEST_F(ResourcesTest, AnInstalledProgramFindsItsAssetsRelativeToItsFolder) {
    namespace fs = std::filesystem;
    testsupport::TempDir installed;
    installed.Write("share/games/othergame/assets/tables/LevelTbl.tsv", "installed");
    testsupport::TempDir fallback;
    const fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    // The way from this test program's folder to the temporary "/usr/games" beside "share".
    const fs::path games = fs::path(installed.Path()) / "games";
    // The folder must exist, since the path built next goes into it and back out with "..", which
    // does not resolve across a missing folder.
    fs::create_directories(games);
    // With the program in /b/t and the temporary folder at /tmp/x this gives
    // ../../tmp/x/games/../share/games/othergame/assets/.
    const std::string fromExe = (fs::relative(games, exeDir) / "../share/games/othergame/assets/").string();
    ASSERT_EQ(fromExe.front(), '.') << fromExe;

    Resources::SetRoot("");
    engine::AppIdentity id = engine::CurrentAppIdentity();
    id.installedAssetsDir = fromExe;
    id.defaultAssetsDir = fallback.Path();
    engine::SetAppIdentity(id);
    const std::string expected = installed.Path() + "/share/games/othergame/assets";
    // Both sides are canonicalised because the root may still be spelled with the ".." steps of
    // fromExe.
    EXPECT_EQ(fs::weakly_canonical(Resources::Root()), fs::weakly_canonical(expected));
    EXPECT_EQ(Resources::Load("LevelTbl").value_or(""), "installed");

    setenv("TORELLO_ASSETS", root_.Path().c_str(), 1);
    EXPECT_EQ(Resources::Root(), root_.Path());
    unsetenv("TORELLO_ASSETS");

    id.installedAssetsDir = "../no-such-folder/assets";
    engine::SetAppIdentity(id);
    EXPECT_EQ(Resources::Root(), fallback.Path());
}

}  // namespace
