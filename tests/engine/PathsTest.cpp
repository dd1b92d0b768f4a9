/*
 * Checks where the program keeps its data: a folder given explicitly, the XDG data folder, or a
 * place below the home folder, with the last part taken from the application identity. The
 * identity, the chosen folder and the environment are shared by the whole process, so the fixture
 * and ScopedEnv put them back after each test.
 */
#include "engine/io/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/AppIdentity.h"
#include "support/TempDir.h"

using engine::Paths;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, since a later setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

// The data folder's name comes from the program's identity; these tests run as the game does.
class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AppIdentity id = saved_;
        id.dataFolder = "torello";
        engine::SetAppIdentity(id);
    }
    void TearDown() override {
        Paths::SetDataDir("");
        engine::SetAppIdentity(saved_);
    }
    // Read while the fixture is built, before SetUp replaces the identity.
    const engine::AppIdentity saved_ = engine::CurrentAppIdentity();
    testsupport::TempDir dir_;
};

TEST_F(PathsTest, DataDirFromTheCommandLineIsCreatedOnDemand) {
    const std::string data = dir_ / "a/b/data";
    // The trailing slash must not show up in the returned path.
    Paths::SetDataDir(data + "/");
    EXPECT_FALSE(std::filesystem::exists(data));
    EXPECT_EQ(Paths::PersistentDataPath(), data);
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_EQ(Paths::TemporaryCachePath(), data + "/cache");
    EXPECT_TRUE(std::filesystem::is_directory(data + "/cache"));
}

TEST_F(PathsTest, DefaultFollowsXdgDataHome) {
    ScopedEnv xdg("XDG_DATA_HOME", dir_.Path().c_str());
    EXPECT_EQ(Paths::PersistentDataPath(), dir_ / "torello");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "torello"));
}

TEST_F(PathsTest, DefaultFallsBackToTheHomeFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", dir_.Path().c_str());
    EXPECT_EQ(Paths::DefaultDataDir(), dir_ / ".local/share/torello");
    // A relative path is ignored as if unset. The guards undo in reverse order, so this one goes
    // first.
    ScopedEnv relative("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(Paths::DefaultDataDir(), dir_ / ".local/share/torello");
}

TEST_F(PathsTest, TheFolderIsTheProgramsOwn) {
    ScopedEnv xdg("XDG_DATA_HOME", dir_.Path().c_str());
    engine::AppIdentity other = engine::CurrentAppIdentity();
    other.dataFolder = "another-game";
    engine::SetAppIdentity(other);
    EXPECT_EQ(Paths::DefaultDataDir(), dir_ / "another-game");
}

}  // namespace
