// GFileSystemTest.cpp -- the file system calls of the tools on their POSIX form: what each does, and what it leaves, when it works and when it fails (their Windows forms run under Wine in scripts/test-windows.sh, through the tools that write worlds).
#include "support/GFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/GFiles.h"
#include "tests/support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat Info;
    return stat(path.c_str(), &Info) == 0 ? Info.st_mode & 07777 : 0;
}

mode_t Umask() {
    const mode_t Mask = umask(0);
    umask(Mask);
    return Mask;
}

TEST(GFileSystemTest, WhatIsAtAPathWithAndWithoutFollowingLinks) {
    TempDir D;
    D.Write("file", "x");
    ASSERT_EQ(mkdir(D.File("folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("file", D.File("to-file").c_str()), 0);
    ASSERT_EQ(symlink("folder", D.File("to-folder").c_str()), 0);
    ASSERT_EQ(symlink("none", D.File("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(D.File("fifo").c_str(), 0600), 0);
    using F = GFileSystem;
    const struct {
        const char* Name;
        F::Kind Itself, Followed;
    } Rows[] = {
        {"file", F::File, F::File},
        {"folder", F::Folder, F::Folder},
        {"to-file", F::Link, F::File},
        {"to-folder", F::Link, F::Folder},
        {"dangling", F::Link, F::Missing},
        {"fifo", F::Other, F::Other},
        {"none", F::Missing, F::Missing},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(F::KindAt(D.File(R.Name)), R.Itself);
        EXPECT_EQ(F::KindAt(D.File(R.Name), true), R.Followed);
    }
    // Through a file on the way: ENOTDIR, which the tools name as such.
    EXPECT_EQ(F::KindAt(D.File("file/inside"), true), F::Missing);
    EXPECT_EQ(errno, ENOTDIR);
}

TEST(GFileSystemTest, NewNamesKeepTheirSuffixAndGetTheUsualPermissions) {
    TempDir D;
    const std::string A = GFileSystem::MakeUniqueFile(D.File(".t.new-XXXXXX.png"), 4);
    const std::string B = GFileSystem::MakeUniqueFile(D.File(".t.new-XXXXXX.png"), 4);
    ASSERT_FALSE(A.empty());
    ASSERT_FALSE(B.empty());
    EXPECT_NE(A, B);
    for (const std::string& Name : {A, B}) {
        EXPECT_EQ(Name.substr(Name.size() - 4), ".png");
        EXPECT_EQ(Name.find("XXXXXX"), std::string::npos);
        EXPECT_EQ(GFileSystem::KindAt(Name), GFileSystem::File);
        EXPECT_EQ(ModeOf(Name), 0666 & ~Umask()) << "as any file the user makes";
    }
    const std::string Folder = GFileSystem::MakeUniqueFolder(D.File(".Maps.new-XXXXXX"));
    ASSERT_FALSE(Folder.empty());
    EXPECT_EQ(GFileSystem::KindAt(Folder), GFileSystem::Folder);
    EXPECT_TRUE(GFileSystem::MakeUniqueFile(D.File("no-such/x-XXXXXX"), 0).empty());
    EXPECT_EQ(errno, ENOENT);
}

TEST(GFileSystemTest, FoldersAreMadeLikeAnotherOrAsTheUserMakesThem) {
    TempDir D;
    ASSERT_EQ(mkdir(D.File("like").c_str(), 0750), 0);
    ASSERT_EQ(chmod(D.File("like").c_str(), 0751), 0);
    EXPECT_TRUE(GFileSystem::MakeFolder(D.File("plain")));
    EXPECT_EQ(ModeOf(D.File("plain")), 0777 & ~Umask());
    EXPECT_TRUE(GFileSystem::MakeFolder(D.File("copied"), D.File("like")));
    EXPECT_EQ(ModeOf(D.File("copied")), 0751 & ~Umask());
    EXPECT_FALSE(GFileSystem::MakeFolder(D.File("plain")));
    EXPECT_EQ(errno, EEXIST);

    const std::string Made = GFileSystem::MakeUniqueFolder(D.File("m-XXXXXX"));
    GFileSystem::LikeFolder(Made, D.File("like"));
    EXPECT_EQ(ModeOf(Made), 0751u);  // chmod: no umask
    GFileSystem::LikeFolder(Made, "");
    EXPECT_EQ(ModeOf(Made), 0777 & ~Umask());
}

TEST(GFileSystemTest, RemovingTakesALinkItselfAndOnlyAnEmptyFolder) {
    TempDir D;
    D.Write("target", "kept");
    ASSERT_EQ(symlink("target", D.File("link").c_str()), 0);
    D.Write("full/x", "x");
    EXPECT_TRUE(GFileSystem::RemoveFile(D.File("link")));
    EXPECT_EQ(GFiles::Read(D.File("target")), "kept");
    EXPECT_FALSE(GFileSystem::RemoveFolder(D.File("full")));
    EXPECT_EQ(errno, ENOTEMPTY);
    EXPECT_TRUE(GFileSystem::RemoveFile(D.File("full/x")));
    EXPECT_TRUE(GFileSystem::RemoveFolder(D.File("full")));
    EXPECT_FALSE(GFileSystem::RemoveFile(D.File("full")));
    EXPECT_EQ(errno, ENOENT);
}

TEST(GFileSystemTest, RenamesReplaceAFileAndTakeAnEmptyFoldersPlace) {
    TempDir D;
    D.Write("new", "new");
    D.Write("old", "old");
    EXPECT_TRUE(GFileSystem::Rename(D.File("new"), D.File("old")));
    EXPECT_EQ(GFiles::Read(D.File("old")), "new");
    EXPECT_EQ(GFileSystem::KindAt(D.File("new")), GFileSystem::Missing);

    D.Write("Maps/a.map", "a");
    ASSERT_EQ(mkdir(D.File("aside").c_str(), 0700), 0);
    EXPECT_TRUE(GFileSystem::Rename(D.File("Maps"), D.File("aside")));
    EXPECT_EQ(GFiles::Read(D.File("aside/a.map")), "a");
    D.Write("full/x", "x");
    EXPECT_FALSE(GFileSystem::Rename(D.File("aside"), D.File("full")));
    EXPECT_EQ(GFiles::Read(D.File("full/x")), "x");
}

TEST(GFileSystemTest, FoldersAreExchangedInOneStep) {
    TempDir D;
    D.Write("one/a", "1");
    D.Write("other/b", "2");
    ASSERT_TRUE(GFileSystem::Exchange(D.File("one"), D.File("other")));
    EXPECT_EQ(GFiles::Read(D.File("one/b")), "2");
    EXPECT_EQ(GFiles::Read(D.File("other/a")), "1");
    EXPECT_FALSE(GFileSystem::Exchange(D.File("one"), D.File("none")));
}

TEST(GFileSystemTest, AReplacementKeepsTheOldFileOrChangesNothing) {
    TempDir D;
    D.Write("final", "old");
    D.Write("temp", "new");
    ASSERT_EQ(GFileSystem::ReplaceKeeping(D.File("final"), D.File("temp"), D.File("backup")), GFileSystem::Replaced);
    EXPECT_EQ(GFiles::Read(D.File("final")), "new");
    EXPECT_EQ(GFiles::Read(D.File("backup")), "old");
    EXPECT_EQ(GFileSystem::KindAt(D.File("temp")), GFileSystem::Missing);

    // The backup name is taken: the old file cannot be kept, nothing moves.
    D.Write("temp", "newer");
    EXPECT_EQ(GFileSystem::ReplaceKeeping(D.File("final"), D.File("temp"), D.File("backup")), GFileSystem::NotKept);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(GFiles::Read(D.File("final")), "new");
    EXPECT_EQ(GFiles::Read(D.File("temp")), "newer");

    // The temporary is gone: nothing moves, and no second backup is left.
    EXPECT_EQ(GFileSystem::ReplaceKeeping(D.File("final"), D.File("none"), D.File("backup2")), GFileSystem::NotMoved);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(GFiles::Read(D.File("final")), "new");
    EXPECT_EQ(GFileSystem::KindAt(D.File("backup2")), GFileSystem::Missing);
}

TEST(GFileSystemTest, LinksAndTheWorkingFolderAndTheWordsOfErrors) {
    TempDir D;
    D.Write("a", "x");
    ASSERT_TRUE(GFileSystem::HardLink(D.File("a"), D.File("b")));
    struct stat A, B;
    ASSERT_EQ(stat(D.File("a").c_str(), &A), 0);
    ASSERT_EQ(stat(D.File("b").c_str(), &B), 0);
    EXPECT_EQ(A.st_ino, B.st_ino);
    EXPECT_FALSE(GFileSystem::HardLink(D.File("a"), D.File("b")));

    {
        ScopedChdir Here(".");
        ASSERT_TRUE(GFileSystem::EnterFolder(D.Path()));
        EXPECT_EQ(fs::current_path(), fs::path(D.Path()));
        EXPECT_FALSE(GFileSystem::EnterFolder(D.File("none")));
    }
    EXPECT_EQ(GFileSystem::Words(std::error_code(ENOENT, std::generic_category())), "No such file or directory");

    // UTF-8 names, in and out of std::filesystem as they are.
    const std::string Name = "w\xc3\xb6rld \xe4\xb8\x96\xe7\x95\x8c";
    EXPECT_EQ(GFileSystem::Text(GFileSystem::Path(Name) / "Maps"), Name + "/Maps");
    EXPECT_TRUE(GFileSystem::MakeFolder(D.File(Name)));
    EXPECT_EQ(GFileSystem::KindAt(D.File(Name)), GFileSystem::Folder);
}

}  // namespace
