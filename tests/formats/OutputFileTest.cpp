/*
 * Tests the writing of output files. A regular or new file is replaced as a whole through a
 * temporary file that only a commit moves into place, and it keeps its permissions. Symlinks are
 * followed to their target and stay links, while FIFOs, devices and open descriptors under /proc
 * are written directly. CheckOutputFile must predict the same open failure as WriteOutputFile
 * without creating anything. Each result carries the stage that failed, the error number and a
 * message. The fixture lists the folder after each test so that a leftover temporary file shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OrdinaryUser.h"
#include "ScratchFolder.h"
#include "formats/OutputFile.h"

namespace fs = std::filesystem;
using namespace Vo::Formats;

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    // Binary mode keeps the text byte for byte.
    void Put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    // Everything in the scratch folder, so a stray temporary file shows.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FDir.Path()))
            names.push_back(entry.path().filename().string());
        // Sorting gives a stable order to compare against, whatever order the directory yields.
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder FDir;
};

TEST_F(OutputFileTest, ANewOrRegularFileIsReplacedWholeAndKeepsItsPermissions)
{
    const fs::path file = FDir / "report.txt";
    ASSERT_TRUE(WriteOutputFile(file.string(), "first\n").Ok());
    EXPECT_EQ(ScratchFolder::ReadAll(file), "first\n");

    // The mode is changed before the second write, so the replacing file has to carry 0640 over
    // rather than take a default.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    const TOutputResult again = WriteOutputFile(file.string(), "second\n");
    ASSERT_TRUE(again.Ok()) << again.Message();
    EXPECT_EQ(ScratchFolder::ReadAll(file), "second\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
    // Only the target remains, so the temporary file was renamed or removed.
    EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}

TEST_F(OutputFileTest, NothingReachesTheTargetBeforeCommit)
{
    const fs::path file = FDir / "report.txt";
    Put(file, "old\n");
    {
        // Open and Write go to a temporary file, and the target changes only on commit, which
        // never happens in this block.
        TOutputFile writer(file.string());
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.Write("half a new"));
        EXPECT_EQ(ScratchFolder::ReadAll(file), "old\n");
    } // dropped, as when a later step fails
    EXPECT_EQ(ScratchFolder::ReadAll(file), "old\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}

TEST_F(OutputFileTest, ASymlinkIsFollowedToItsTargetAndStaysALink)
{
    fs::create_directory(FDir / "data");
    Put(FDir / "data" / "real.txt", "old\n");
    // link2 leads to link, which leads to data/real.txt. Each relative target is resolved from the
    // link's own folder.
    fs::create_symlink("data/real.txt", FDir / "link.txt");
    fs::create_symlink("link.txt", FDir / "link2.txt");
    fs::create_symlink("data/new.txt", FDir / "dangling.txt");

    ASSERT_TRUE(WriteOutputFile((FDir / "link2.txt").string(), "new\n").Ok());
    EXPECT_TRUE(fs::is_symlink(FDir / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(FDir / "link2.txt"));
    EXPECT_EQ(ScratchFolder::ReadAll(FDir / "data" / "real.txt"), "new\n");

    // Writing through a dangling link creates its missing target, data/new.txt.
    ASSERT_TRUE(WriteOutputFile((FDir / "dangling.txt").string(), "made\n").Ok());
    EXPECT_TRUE(fs::is_symlink(FDir / "dangling.txt"));
    EXPECT_EQ(ScratchFolder::ReadAll(FDir / "data" / "new.txt"), "made\n");

    fs::create_symlink("loop2", FDir / "loop1");
    fs::create_symlink("loop1", FDir / "loop2");
    // Two links pointing at each other cannot be resolved and fail with ELOOP.
    EXPECT_EQ(WriteOutputFile((FDir / "loop1").string(), "x").ErrorNumber, ELOOP);
}

TEST_F(OutputFileTest, AFifoIsWrittenToItsReaderAndStaysAFifo)
{
    const fs::path fifo = FDir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own
    // thread and is joined before checking.
    std::thread reader([&] { received = ScratchFolder::ReadAll(fifo); });
    const TOutputResult result = WriteOutputFile(fifo.string(), "through the pipe\n");
    reader.join();
    ASSERT_TRUE(result.Ok()) << result.Message();
    EXPECT_EQ(received, "through the pipe\n");
    // The FIFO is still a FIFO and was not swapped for a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(OutputFileTest, AnOpenFileBehindProcIsWrittenAsItIs)
{
    // /dev/stdout leads to such a link; here it leads to a pipe of our own
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
    // /dev/stdout leads to a path like this one, so both are written directly rather than
    // replaced.
    EXPECT_EQ(ResolveOutput(path).Way, TOutputWay::Direct);
    EXPECT_EQ(ResolveOutput("/dev/stdout").Way, TOutputWay::Direct);
    ASSERT_TRUE(WriteOutputFile(path, "to the pipe").Ok());
    // Closing the write end first lets the read see everything written. The 11 bytes are "to the
    // pipe", and the zeroed buffer supplies its terminator.
    close(ends[1]);
    char buffer[32] = {};
    EXPECT_EQ(read(ends[0], buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "to the pipe");
    close(ends[0]);
}

TEST_F(OutputFileTest, StandardOutputSentToAFileKeepsWhatIsPrintedAroundTheOutputInOrder)
{
    // as "tarven-measure --report /dev/stdout > all.txt" prints, writes the report, prints again
    const fs::path file = FDir / "all.txt";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "before\n", 7), 7);
    // A fresh open of this path at offset 0 would overwrite "before", and the later write at the
    // descriptor's own offset would overwrite "report". The expected text needs the output to
    // continue at the descriptor's offset.
    ASSERT_TRUE(WriteOutputFile("/proc/self/fd/" + std::to_string(fd), "report\n").Ok());
    ASSERT_EQ(write(fd, "after\n", 6), 6);
    close(fd);
    EXPECT_EQ(ScratchFolder::ReadAll(file), "before\nreport\nafter\n");
}

TEST_F(OutputFileTest, ADeviceIsWrittenDirectlyAndNeverReplaced)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // as root a rename would have put a regular file in the device's place
    const TOutputResult result = WriteOutputFile("/dev/full", "x");
    // /dev/full refuses writes with ENOSPC, so the failure comes at the write stage, not at open.
    EXPECT_EQ(result.Failure, TOutputFailure::Write);
    EXPECT_EQ(result.ErrorNumber, ENOSPC);
    EXPECT_EQ(result.Message(), "cannot write '/dev/full': No space left on device");
    // The device is still a character device and was not replaced by a regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(WriteOutputFile("/dev/null", "x").Ok());
}

TEST_F(OutputFileTest, WhatCannotBeWrittenFailsAtOpenWithTheReasonAndTheCheckSaysSoBeforehand)
{
    fs::create_directory(FDir / "folder");
    Put(FDir / "plain", "");
    struct Case { std::string path; int error; };
    // The cases are a folder with and without a trailing slash, a missing parent, a plain file
    // used as a parent, names of 5000 and 300 characters that are too long, and an empty path.
    const Case cases[] = {
        {(FDir / "folder").string(), EISDIR},
        {(FDir / "folder").string() + "/", EISDIR},
        {(FDir / "missing" / "r.txt").string(), ENOENT},
        {(FDir / "plain" / "r.txt").string(), ENOTDIR},
        {(FDir / std::string(5000, 'x')).string(), ENAMETOOLONG},
        {(FDir / std::string(300, 'x')).string(), ENAMETOOLONG},
        {"", ENOENT},
    };
    for (const Case& c : cases) {
        const TOutputResult checked = CheckOutputFile(c.path);
        EXPECT_EQ(checked.Failure, TOutputFailure::Open) << c.path.substr(0, 80);
        EXPECT_EQ(checked.ErrorNumber, c.error) << c.path.substr(0, 80);
        const TOutputResult written = WriteOutputFile(c.path, "x");
        EXPECT_EQ(written.Failure, TOutputFailure::Open) << c.path.substr(0, 80);
        EXPECT_EQ(written.ErrorNumber, c.error) << c.path.substr(0, 80);
    }
    EXPECT_EQ(CheckOutputFile((FDir / "missing" / "r.txt").string()).Message(),
              "cannot write '" + (FDir / "missing" / "r.txt").string() + "': No such file or directory");
    EXPECT_TRUE(fs::is_directory(FDir / "folder"));

    // An existing file, a new one and /dev/null all pass the check.
    for (const std::string& ok : {(FDir / "new.txt").string(), (FDir / "plain").string(), std::string("/dev/null")})
        EXPECT_TRUE(CheckOutputFile(ok).Ok()) << ok;
    EXPECT_FALSE(fs::exists(FDir / "new.txt")) << "the check writes nothing";
}

TEST_F(OutputFileTest, AReadOnlyFileIsNotReplacedEvenInAFolderThatWouldAllowIt)
{
    const fs::path file = FDir / "locked.txt";
    Put(file, "kept\n");
    // Because the folder is 0777, renaming into it would succeed, so the refusal has to come from
    // the file's own 0444 mode.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ASSERT_EQ(chmod(FDir.Path().c_str(), 0777), 0);
    // The write runs as an ordinary user because root ignores permission bits. The lambda returns
    // true only if both the check and the write fail at open with EACCES.
    EXPECT_TRUE(AsOrdinaryUser([&] {
        const TOutputResult result = WriteOutputFile(file.string(), "x");
        return CheckOutputFile(file.string()).ErrorNumber == EACCES && result.Failure == TOutputFailure::Open &&
               result.ErrorNumber == EACCES;
    }));
    EXPECT_EQ(ScratchFolder::ReadAll(file), "kept\n");
    // The file is kept, and no temporary file is left beside it.
    EXPECT_EQ(Names(), std::vector<std::string>{"locked.txt"});
}

} // namespace
