// GFileTest.cpp -- opening files for reading: regular files and folders open, FIFOs and devices are refused at once.
#include "platform/GFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/GFiles.h"
#include "support/GameFixture.h"

namespace {

// Should an open wait on the FIFO at `fifo` after all, this opens its other
// end after two seconds, so that the test fails instead of hanging.
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string fifo) : Fifo(std::move(fifo)), Thread([this] { Watch(); }) {}
    ~FifoWatchdog() {
        Done = true;
        Thread.join();
    }
    bool Fired() const { return Unblocked; }

private:
    void Watch() {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!Done && std::chrono::steady_clock::now() < Deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        while (!Done) {  // only a waiting reader lets this open succeed
            const int Fd = open(Fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (Fd >= 0) {
                Unblocked = true;
                close(Fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::string Fifo;
    std::atomic<bool> Done{false};
    std::atomic<bool> Unblocked{false};
    std::thread Thread;
};

struct OpenCase {
    const char* Name;
    std::function<std::string(const TempDir&)> Make;  // makes the thing to open, returns its path
    bool Opens;
    std::string Text;  // what reading it gives, when it opens
};

TEST(GFileTest, OpensRegularFilesAndFoldersAndRefusesTheRestAtOnce) {
    const OpenCase Cases[] = {
        {"a regular file", [](const TempDir& D) { return D.Write("a.map", "1:1 2:2\n"); }, true, "1:1 2:2\n"},
        {"an empty file", [](const TempDir& D) { return D.Write("e.map", ""); }, true, ""},
        {"a folder, which reads as nothing", [](const TempDir& D) { return D.Path(); }, true, ""},
        {"a link to a regular file", [](const TempDir& D) {
             D.Write("real.map", "3:1");
             EXPECT_EQ(symlink("real.map", D.File("link.map").c_str()), 0);
             return D.File("link.map");
         },
         true, "3:1"},
        {"a missing file", [](const TempDir& D) { return D.File("none.map"); }, false, ""},
        {"a dangling link", [](const TempDir& D) {
             EXPECT_EQ(symlink("none.map", D.File("dangling.map").c_str()), 0);
             return D.File("dangling.map");
         },
         false, ""},
        {"a FIFO with no writer", [](const TempDir& D) {
             EXPECT_EQ(mkfifo(D.File("fifo").c_str(), 0600), 0);
             return D.File("fifo");
         },
         false, ""},
        {"a link to a FIFO", [](const TempDir& D) {
             EXPECT_EQ(mkfifo(D.File("fifo2").c_str(), 0600), 0);
             EXPECT_EQ(symlink("fifo2", D.File("fifo-link").c_str()), 0);
             return D.File("fifo-link");
         },
         false, ""},
        {"the null device", [](const TempDir&) { return std::string("/dev/null"); }, false, ""},
        {"the zero device, which never ends", [](const TempDir&) { return std::string("/dev/zero"); }, false, ""},
        {"a link to the zero device", [](const TempDir& D) {
             EXPECT_EQ(symlink("/dev/zero", D.File("zero.bmp").c_str()), 0);
             return D.File("zero.bmp");
         },
         false, ""},
    };
    for (const OpenCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempDir Dir;
        const std::string Path = C.Make(Dir);
        FifoWatchdog Watchdog(Path);
        errno = 0;
        std::FILE* In = GFile::OpenForReading(Path.c_str(), "r");
        EXPECT_FALSE(Watchdog.Fired()) << "the open waited for a writer";
        ASSERT_EQ(In != nullptr, C.Opens);
        if (In == nullptr) {
            EXPECT_NE(errno, 0);
            continue;
        }
        std::string Text;
        for (int Ch = std::fgetc(In); Ch != EOF; Ch = std::fgetc(In)) Text += static_cast<char>(Ch);
        EXPECT_EQ(Text, C.Text);
        // What is read blocks as any file does: O_NONBLOCK is gone from all but
        // files that report no size.
        const int Flags = fcntl(fileno(In), F_GETFL);
        EXPECT_EQ((Flags & O_NONBLOCK) != 0, C.Text.empty() && std::string(C.Name) != "a folder, which reads as nothing");
        EXPECT_NE(fcntl(fileno(In), F_GETFD) & FD_CLOEXEC, 0);  // a program the reader starts does not inherit it
        std::fclose(In);
    }
}

// A reader that takes regular files only (as the importer's do) can say so;
// errno then tells a folder from a FIFO or a device.
TEST(GFileTest, FoldersCanBeRefusedToo) {
    TempDir Dir;
    ASSERT_EQ(mkfifo(Dir.File("fifo").c_str(), 0600), 0);
    const struct {
        std::string Path;
        int Errno;
    } Cases[] = {{Dir.Path(), EISDIR}, {Dir.File("fifo"), ENXIO}, {"/dev/zero", ENXIO}, {Dir.File("none"), ENOENT}};
    for (const auto& C : Cases) {
        errno = 0;
        EXPECT_EQ(GFile::OpenForReading(C.Path.c_str(), "rb", false), nullptr) << C.Path;
        EXPECT_EQ(errno, C.Errno) << C.Path;
    }
    std::FILE* In = GFile::OpenForReading(Dir.Write("a.tmx", "<map/>").c_str(), "rb", false);
    ASSERT_NE(In, nullptr);
    std::fclose(In);
}

// The whole-file read the tools use: a FIFO or a device gives nothing at
// once; a file that reports size 0 but goes on for ever (the kernel's page
// map of this process: 8 bytes for every page of the address space) is read
// only as far as SizeZeroLimit.
TEST(GFilesReadTest, StopsAtSpecialFilesAndEndlessKernelFiles) {
    TempDir Dir;
    ASSERT_EQ(mkfifo(Dir.File("fifo").c_str(), 0600), 0);
    {
        FifoWatchdog Watchdog(Dir.File("fifo"));
        EXPECT_EQ(GFiles::Read(Dir.File("fifo")), "");
        EXPECT_FALSE(Watchdog.Fired()) << "the read waited for a writer";
    }
    EXPECT_EQ(GFiles::Read("/dev/zero", 10), "");
    EXPECT_EQ(GFiles::Read(Dir.Write("small", "abc")), "abc");
    EXPECT_EQ(GFiles::Read(Dir.Write("limited", "abcdef"), 4), "abcd");

    struct stat Info;
    if (stat("/proc/self/pagemap", &Info) != 0 || Info.st_size != 0 || access("/proc/self/pagemap", R_OK) != 0) {
        GTEST_SKIP() << "no readable /proc/self/pagemap here";
    }
    EXPECT_EQ(GFiles::Read("/proc/self/pagemap").size(), GFiles::SizeZeroLimit);
    EXPECT_EQ(GFiles::Read("/proc/self/pagemap", 800).size(), 800u);
}

}  // namespace
