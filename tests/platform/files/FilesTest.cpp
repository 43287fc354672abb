/*
 * Runs the path, file and folder functions against real files in a temporary folder that the
 * fixture makes for each of its tests and removes afterwards. Files are mostly laid out through
 * the standard library, so that their spelling and content do not depend on the code under test.
 * The platform functions are then called with other spellings, limits or obstacles, and the disk
 * is looked at again. The resolver remembers folders between calls, so the tear-down clears that
 * memory too. Tests that could hang or need another user's rights do their work in a child
 * process.
 */
#include "platform/files/Files.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = tw_test::NewTemporaryFolder("files");
    }
    void TearDown() override
    {
        fs::remove_all(root);
        // What the resolver remembers about this folder is no longer true once it is deleted, and
        // would otherwise outlive the test.
        platform::ForgetResolvedFolders();
    }
    // Makes the missing parent folders and replaces the content of an existing file. It bypasses
    // the resolver, so the name lands on disk exactly as spelled here.
    void Touch(const std::string& relative, const std::string& content = "x")
    {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative, std::ios::binary) << content;
    }
    std::string root;
};

TEST_F(FilesTest, ResolvesBackslashesAndCaseForEachComponent)
{
    Touch("Levels/Level1.meshworld");
    Touch("textures/Ranks/weasel.png");
    // Both columns are appended to root. Matching goes component by component: "levels" has to
    // find "Levels" before "LEVEL1.MESHWORLD" can be looked up inside it. A doubled slash counts
    // as a single separator.
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"\\levels\\LEVEL1.MESHWORLD", "/Levels/Level1.meshworld"},
        {"/TEXTURES\\ranks/Weasel.PNG", "/textures/Ranks/weasel.png"},
        {"/textures//ranks/weasel.png", "/textures/Ranks/weasel.png"},
        // missing components keep the spelling given, below a matched folder too
        {"\\LEVELS\\New\\File.TXT", "/Levels/New/File.TXT"},
        {"/DATA\\HS.CFG", "/DATA/HS.CFG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ResolvePath(root + c.given), root + c.expected) << c.given;
}

TEST(Files, ANameStaysInsideItsFolderOnlyWhenRelativeWithoutParentSteps)
{
    // Two dots matter only as a whole component, so "..wood.png" and "wood..png" pass.
    for (const char* inside : {"wood.png", "textures\\wood.png", "a/b/c.jpg", "..wood.png", "wood..png", "./x.png"})
        EXPECT_TRUE(platform::StaysInsideFolder(inside)) << inside;
    // Both kinds of slash and a drive letter count on this platform too. "a/.." would end in the
    // folder itself but is refused as well: a parent step is not weighed against the steps before
    // it.
    for (const char* outside : {"", "/etc/passwd", "\\etc\\passwd", "C:\\x.png", "c:x.png", "..", "..\\x.png",
                                "textures\\..\\..\\x.png", "a/../../x.png", "a/.."})
        EXPECT_FALSE(platform::StaysInsideFolder(outside)) << outside;
}

TEST_F(FilesTest, ExactSpellingWinsAndTheCacheNoticesChanges)
{
    Touch("dir/Name.txt", "upper");
    // This first lookup makes the resolver read "dir", so the files added below test whether it
    // sees a change to a folder it already knows.
    EXPECT_EQ(platform::ResolvePath(root + "/dir/NAME.TXT"), root + "/dir/Name.txt");
    // a folder changed behind the resolver's back is read again
    Touch("dir/other.txt");
    EXPECT_EQ(platform::ResolvePath(root + "/DIR/OTHER.txt"), root + "/dir/other.txt");
    // Two names now differ in case alone, which needs a case-sensitive file system. Each exact
    // spelling must find its own file and not the other's.
    Touch("dir/name.txt", "lower");
    EXPECT_EQ(platform::ResolvePath(root + "/dir/name.txt"), root + "/dir/name.txt");
    EXPECT_EQ(platform::ResolvePath(root + "/dir/Name.txt"), root + "/dir/Name.txt");
}

TEST_F(FilesTest, RelativePathsResolveFromTheCurrentFolder)
{
    Touch("Data/HS.cfg");
    // The current folder belongs to the whole process, so it is put back before the tear-down
    // deletes root. The checks between are EXPECTs, which do not leave the function early.
    const fs::path previous = fs::current_path();
    fs::current_path(root);
    // A relative path comes back relative, with the spelling corrected but no folder put in front.
    EXPECT_EQ(platform::ResolvePath("DATA\\hs.CFG"), "Data/HS.cfg");
    EXPECT_TRUE(platform::FileExists("data\\hs.cfg"));
    EXPECT_TRUE(platform::FolderExists("DATA"));
    fs::current_path(previous);
}

TEST_F(FilesTest, ExistenceFoldersAndDelete)
{
    Touch("a/file.bin");
    EXPECT_TRUE(platform::PathExists(root + "/A"));
    EXPECT_TRUE(platform::FolderExists(root + "/A"));
    // PathExists takes files and folders alike; the other two tell them apart.
    EXPECT_FALSE(platform::FileExists(root + "/A"));
    EXPECT_TRUE(platform::FileExists(root + "/A/FILE.BIN"));
    EXPECT_FALSE(platform::PathExists(root + "/missing"));

    EXPECT_TRUE(platform::CreateFolder(root + "/DATA"));
    EXPECT_TRUE(platform::CreateFolder(root + "/data"));  // exists already (matched regardless of case)
    EXPECT_TRUE(fs::is_directory(root + "/DATA"));
    EXPECT_FALSE(fs::exists(root + "/data"));
    // CreateFolder makes the last component alone and needs its parent to exist, whereas
    // CreateFolders makes the whole chain.
    EXPECT_FALSE(platform::CreateFolder(root + "/no/such/parent"));
    EXPECT_TRUE(platform::CreateFolders(root + "/deep/er/est"));
    EXPECT_TRUE(fs::is_directory(root + "/deep/er/est"));

    EXPECT_TRUE(platform::DeleteFile(root + "/a/FILE.bin"));
    EXPECT_FALSE(fs::exists(root + "/a/file.bin"));
    // Deleting a file that is already gone is reported as a failure.
    EXPECT_FALSE(platform::DeleteFile(root + "/a/file.bin"));
}

TEST_F(FilesTest, WholeFileRoundTripAndLimits)
{
    // The zero and the 255 show that the content is handled as bytes and not as text.
    const std::vector<uint8_t> bytes = {1, 2, 0, 255, 7};
    EXPECT_TRUE(platform::WriteWholeFile(root + "/out.bin", bytes));
    std::vector<uint8_t> back;
    EXPECT_TRUE(platform::ReadWholeFile(root + "/OUT.BIN", back, SIZE_MAX));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(platform::FileSize(root + "/out.bin"), 5);
    // Five bytes exceed the limit of four. The vector still holds the earlier read, so finding it
    // empty shows that a refused read leaves no old data behind.
    EXPECT_FALSE(platform::ReadWholeFile(root + "/out.bin", back, 4));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(platform::ReadWholeFile(root + "/missing.bin", back, SIZE_MAX));
    // A missing file gives -1, which keeps it apart from an empty one of size 0.
    EXPECT_EQ(platform::FileSize(root + "/missing.bin"), -1);
}

TEST_F(FilesTest, FailedWholeFileWriteLeavesNoTrace)
{
    // the target is a folder: the rename fails, the old content stays and no temporary is left
    fs::create_directories(root + "/target");
    Touch("target/keep.txt");
    EXPECT_FALSE(platform::WriteWholeFile(root + "/target", "new", 3));
    EXPECT_TRUE(fs::is_directory(root + "/target"));
    // Only the direct entries of root are counted, so "target" makes one and a leftover temporary
    // would make two.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root))
        ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(platform::WriteWholeFile(root + "/missing/file", "x", 1));
}

// The number of a process that has ended (its parent has reaped it).
pid_t EndedProcess()
{
    // The child ends through _exit, which skips the exit handlers and stream buffers it inherited
    // from the test program.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    // Until it is waited for, an ended child keeps its process number, and a check for a living
    // process would still find it.
    waitpid(child, &status, 0);
    return child;
}

// A writer killed between making its temporary and renaming it leaves the temporary behind;
// the next write into that folder removes it, and only it.
TEST_F(FilesTest, TheFirstWriteIntoAFolderRemovesStaleTemporaries)
{
    const std::string gone = std::to_string(EndedProcess());
    // The parent of the test program stands for another writer that is still at work.
    const std::string living = std::to_string(getppid());
    // The first three have a name, ".tmp" and the number of an ended process, and must go. The
    // others miss in one point: the process lives, the number is absent, ".tmpl" is not ".tmp",
    // nothing precedes ".tmp", or a letter follows the number.
    const std::string names[] = {"HS.CFG.tmp" + gone, "settings.txt.tmp" + gone, "level1.cached.tmp" + gone,
                                 "HS.CFG.tmp" + living, "notes.tmp", "x.tmpl" + gone, ".tmp" + gone,
                                 "a.tmp" + gone + "z"};
    for (const std::string& name : names)
        Touch("DATA/" + name);
    // The name fits the pattern, but a folder is not a temporary of the writer and must stay.
    fs::create_directories(root + "/DATA/folder.tmp" + gone);
    ASSERT_TRUE(platform::WriteWholeFile(root + "/DATA/HS.CFG", std::string("new").data(), 3));
    // Indices 0 to 2 are the stale names and 3 to 7 those to be kept, so a change to the list has
    // to move these bounds.
    for (int i = 0; i < 3; i++)
        EXPECT_FALSE(fs::exists(root + "/DATA/" + names[i])) << names[i];
    for (int i = 3; i < 8; i++)
        EXPECT_TRUE(fs::exists(root + "/DATA/" + names[i])) << names[i];
    EXPECT_TRUE(fs::is_directory(root + "/DATA/folder.tmp" + gone));
}

TEST_F(FilesTest, KeepingACopy)
{
    Touch("big.txt", "0123456789");
    EXPECT_TRUE(platform::KeepCopy(root + "/big.txt", root + "/big.kept"));
    // Touch rewrites the file in place, so a copy that was merely a link to it would now read
    // "changed".
    Touch("big.txt", "changed");
    std::ifstream kept(root + "/big.kept");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "0123456789");
    EXPECT_FALSE(platform::KeepCopy(root + "/big.txt", root + "/big.kept"));  // never replaced
    EXPECT_FALSE(platform::KeepCopy(root + "/none.txt", root + "/none.kept"));
    EXPECT_FALSE(platform::KeepCopy(root + "/big.txt", root + "/no/folder/big.kept"));
    // The copy is written aside first; nothing of that is left, whatever the outcome.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"big.kept", "big.txt"}));
}

// Only regular files are opened, and no open waits: a FIFO with nobody at its other end, a
// folder, a device, a file this user may not read, each is refused at once as not readable;
// a file larger than the reader's maximum is refused as too large, a sparse one of 2 GB too.
TEST_F(FilesTest, OnlyRegularFilesAreReadAndNoOpenWaits)
{
    ASSERT_EQ(mkfifo((root + "/fifo").c_str(), 0644), 0);
    fs::create_directories(root + "/folder");
    Touch("locked", "0123456789");
    fs::permissions(root + "/locked", fs::perms::none);
    // The child that runs as nobody has to get through root to reach "locked"; otherwise the
    // folder would refuse it and not the file's own permissions.
    fs::permissions(root, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    Touch("small", "0123456789");
    {
        std::ofstream sparse(root + "/sparse");
    }
    // Resizing sets the length without writing data. 2^31 bytes is one more than a signed 32-bit
    // size can hold, and the size_t keeps the shift itself from overflowing an int.
    fs::resize_file(root + "/sparse", size_t(2) << 30);

    using platform::ReadFailure;
    struct Case {
        const char* name;
        size_t maxBytes;
        ReadFailure failure;
        bool otherUser;  // root reads every file: the locked one is tried as nobody
    };
    // "small" holds ten bytes, so a maximum of 9 refuses it and 10 takes it: the limit itself is
    // allowed.
    const Case cases[] = {
        {"fifo", SIZE_MAX, ReadFailure::NotReadable, false},
        {"folder", SIZE_MAX, ReadFailure::NotReadable, false},
        {"/dev/zero", SIZE_MAX, ReadFailure::NotReadable, false},
        {"locked", SIZE_MAX, ReadFailure::NotReadable, true},
        {"missing", SIZE_MAX, ReadFailure::Missing, false},
        {"small", 9, ReadFailure::TooLarge, false},
        {"sparse", size_t(1) << 20, ReadFailure::TooLarge, false},
        {"small", 10, ReadFailure::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.name[0] == '/' ? c.name : root + "/" + c.name;
        // Each case runs in a child, so an open that waits is a failure and not a hang.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, because a process that has given up root may no longer change
            // it. Exit code 3 tells a failed switch from a failed check, which gives 1.
            if (c.otherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
            // The vector starts with one byte, so finding it empty after a refusal proves that the
            // call cleared it.
            std::vector<uint8_t> bytes{1};
            ReadFailure failure = ReadFailure::None;
            const bool read = platform::ReadWholeFile(path, bytes, c.maxBytes, &failure);
            // ReadWrite is tried when Read gave no file, so a refused path has to be refused in
            // both modes.
            const bool opened = platform::File::Open(path, platform::FileMode::Read) != nullptr ||
                                platform::File::Open(path, platform::FileMode::ReadWrite) != nullptr;
            // A file over the limit can still be opened; the limit belongs to ReadWholeFile, so
            // TooLarge does not count as refused here.
            const bool refused = c.failure != ReadFailure::None && c.failure != ReadFailure::TooLarge;
            // A copy of the large ones is the caller's choice (the settings make none).
            const bool copied = c.failure != ReadFailure::TooLarge &&
                                platform::KeepCopy(path, root + "/copy-" + std::to_string(getpid()));
            const bool ok = read == (c.failure == ReadFailure::None) && failure == c.failure &&
                            (read ? bytes.size() == 10 : bytes.empty()) && opened != refused &&
                            (c.failure == ReadFailure::TooLarge || copied != refused);
            // A failed expectation in the child would not reach the parent's results, so the
            // outcome travels as an exit code.
            _exit(ok ? 0 : 1);
        }
        int status = -1;
        pid_t done = 0;
        // With WNOHANG, waitpid gives 0 while the child still runs. 3000 rounds of 10 ms make the
        // 30 seconds named below.
        for (int wait = 0; wait < 3000 && (done = waitpid(child, &status, WNOHANG)) == 0; ++wait)
            usleep(10000);
        if (done == 0) {
            // The killed child is waited for as well, so that it does not stay behind as a zombie.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the open is still waiting after 30 s";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
    }
}

TEST_F(FilesTest, IncrementalReadsAndWrites)
{
    {
        // The inner block ends the writer's life before the same file is opened for reading.
        auto file = platform::File::Open(root + "/Inc.bin", platform::FileMode::Write);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->Write("abc", 3));
        EXPECT_TRUE(file->Write("defg", 4));
        EXPECT_EQ(file->Tell(), 7);
    }
    auto file = platform::File::Open(root + "/INC.BIN", platform::FileMode::Read);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 7);
    // The zeros behind the three bytes read serve as the terminator for the string comparison.
    char buffer[8] = {};
    EXPECT_TRUE(file->ReadExact(buffer, 3));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_FALSE(file->ReadExact(buffer, 5));  // only four left
    // Seek counts from the start of the file, so it does not matter where the failed read left the
    // position. From 5, two of the seven bytes remain; Read returns that short count and then 0 at
    // the end.
    EXPECT_TRUE(file->Seek(5));
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 2);
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 0);
    EXPECT_FALSE(file->Write("x", 1));  // opened for reading

    EXPECT_EQ(platform::File::Open(root + "/none.bin", platform::FileMode::Read), nullptr);
    EXPECT_EQ(platform::File::Open(root, platform::FileMode::Read), nullptr);  // a folder

    // ReadWrite keeps the existing content: one byte at offset 1 is replaced and the other six
    // stay.
    auto update = platform::File::Open(root + "/inc.bin", platform::FileMode::ReadWrite);
    ASSERT_TRUE(update);
    EXPECT_TRUE(update->Seek(1));
    EXPECT_TRUE(update->Write("B", 1));
    // The file is closed before it is read back by name, so the written byte is no longer held in
    // a buffer.
    update->Close();
    std::vector<uint8_t> all;
    ASSERT_TRUE(platform::ReadWholeFile(root + "/inc.bin", all, SIZE_MAX));
    EXPECT_EQ(std::string(all.begin(), all.end()), "aBcdefg");
}

} // namespace
