// Reading files the game did not write this run, and writing over a name: on real odd files (a
// pipe, a link to /dev/zero, a folder, a link loop, a file over its cap), none of which may hang,
// abort or be read into memory; and a name held by a link or a device node is never replaced.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/FileRead.h"
#include "engine/io/FileWrite.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct OddFile {
    const char* what;
    void (*make)(const std::string& path);
    const char* reason;
};

class FileReadOddFiles : public ::testing::TestWithParam<OddFile> {};

TEST_P(FileReadOddFiles, AreRefusedWithTheirReason) {
    testsupport::TempDir dir;
    const std::string path = dir / "remote-config.json";
    GetParam().make(path);
    std::string why;
    EXPECT_FALSE(engine::ReadRegularFile(path, 1 << 20, &why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    EXPECT_EQ(engine::OpenRegularFile(path, 1 << 20, &why), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileReadOddFiles,
    ::testing::Values(
        OddFile{"Pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                "is not a regular file (a pipe)"},
        OddFile{"LinkToDevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
                "is not a regular file (a device)"},
        OddFile{"Folder", [](const std::string& p) { fs::create_directory(p); },
                "is not a regular file (a folder)"},
        OddFile{"LinkLoop", [](const std::string& p) { fs::create_symlink(p, p); }, "cannot open"},
        OddFile{"Missing", [](const std::string&) {}, "No such file"},
        OddFile{
            "OverTheCap",
            [](const std::string& p) { testsupport::TempDir::WriteAt(p, std::string((1 << 20) + 1, 'x')); },
            "is larger than 1 MB"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(FileRead, ARegularFileUpToItsCapIsReadWhole) {
    testsupport::TempDir dir;
    const std::string text(1 << 20, 'y');
    dir.Write("f", text);
    EXPECT_EQ(engine::ReadRegularFile(dir / "f", 1 << 20).value_or(""), text);
    dir.Write("empty", "");
    EXPECT_EQ(engine::ReadRegularFile(dir / "empty", 16).value_or("x"), "");
    // A link to a regular file is read: it is where a player may keep a file on purpose.
    fs::create_symlink(dir / "f", dir / "link");
    EXPECT_TRUE(engine::ReadRegularFile(dir / "link", 1 << 20));
    EXPECT_TRUE(engine::IsRegularFile(dir / "link"));
    EXPECT_FALSE(engine::IsRegularFile(dir.Path()));
}

// The final rename of a dump or a screenshot replaces a plain file or nothing; a link (whose target
// would stay, the link replaced by a file) or a device node keeps its place and the write fails.
TEST(FileWrite, OnlyAPlainFileOrNothingIsReplaced) {
    testsupport::TempDir dir;
    std::string why;
    ASSERT_TRUE(engine::WriteWholeFile(dir / "new.json", "{}", &why)) << why;
    ASSERT_TRUE(engine::WriteWholeFile(dir / "new.json", "{\"a\":1}", &why)) << why;
    EXPECT_EQ(engine::ReadRegularFile(dir / "new.json", 64).value_or(""), "{\"a\":1}");

    dir.Write("target", "kept");
    fs::create_symlink(dir / "target", dir / "link.png");
    EXPECT_FALSE(engine::WriteWholeFile(dir / "link.png", "png", &why));
    EXPECT_NE(why.find("a link"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(engine::ReadRegularFile(dir / "target", 64).value_or(""), "kept");

    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
    EXPECT_FALSE(engine::WriteWholeFile(dir / "pipe.png", "png", &why));
    EXPECT_NE(why.find("a pipe"), std::string::npos) << why;
    if (::geteuid() == 0) {
        // As root a device node can be made; the write must not replace it.
        ASSERT_EQ(::mknod((dir / "null.png").c_str(), S_IFCHR | 0644, makedev(1, 3)), 0);
        EXPECT_FALSE(engine::WriteWholeFile(dir / "null.png", "png", &why));
        EXPECT_NE(why.find("a device node"), std::string::npos) << why;
        struct stat st {};
        ASSERT_EQ(::lstat((dir / "null.png").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
