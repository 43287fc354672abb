/*
 * Runs the settings store through its public interface: the file backend on a temporary folder,
 * the in-memory backend, and the choice between them by environment variables. The usual path is
 * to create a backend from its root folders, create or open a key for a scope, set values, release
 * the key so that its file is written, then open it again and query. Several tests also write or
 * read settings.txt directly, which is why keys sit in inner blocks or are reset: the file on disk
 * is up to date only once they are gone.
 */
#include "platform/settings/Settings.h"
#include "platform/settings/memory/MemorySettings.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::SettingsScope;
using platform::ValueType;

// On disk the leading SOFTWARE part is dropped and the rest becomes folders, so under a root this
// key is Quorvane/Tumblewick/settings.txt.
constexpr const char* KeyPath = "SOFTWARE\\Quorvane\\Tumblewick";

// Binary mode keeps carriage returns and line feeds as they are, so results can be compared byte
// for byte.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // file_size throws for a path that does not exist; the check turns a missing file into an
    // empty string, and the caller's comparison then fails with a normal test message.
    std::string text(fs::exists(path) ? fs::file_size(path) : 0, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    return text;
}

// GoogleTest builds a new fixture for each test, so no test sees the files of another.
class FileSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = tw_test::NewTemporaryFolder("settings");
    }
    void TearDown() override { fs::remove_all(root); }
    std::string root;
};

TEST_F(FileSettingsTest, ValuesKeepTypeBytesAndNameAcrossSessions)
{
    // The empty second argument means that there is no folder for the machine scope.
    auto settings = platform::CreateFileSettings(root + "/user", "");
    EXPECT_EQ(settings->OpenKey(SettingsScope::User, KeyPath), nullptr);  // missing until created
    ASSERT_TRUE(settings->CreateKey(SettingsScope::User, KeyPath));
    const std::string file = root + "/user/Quorvane/Tumblewick/settings.txt";
    EXPECT_TRUE(fs::exists(file));
    {
        auto key = settings->OpenKey(SettingsScope::User, KeyPath);
        ASSERT_TRUE(key);
        const int32_t width = 1024;
        const float volume = 0.8f;
        const uint8_t flag = 1;
        // A zero, a line feed, a percent sign and a byte above 0x7f would each upset a line of
        // plain text. They come back whole because the file holds value bytes as hex digits.
        const uint8_t odd[] = {0, '\n', '%', 0xff};
        EXPECT_TRUE(key->Set("Screen Width", ValueType::WholeNumber, &width, 4));
        EXPECT_TRUE(key->Set("Music Volume", ValueType::Binary, &volume, 4));
        EXPECT_TRUE(key->Set("Fullscreen", ValueType::Binary, &flag, 1));
        // The file gives each value one line with the name at its end, so a tab, a line feed, a
        // percent sign and a trailing space all have to be escaped to survive the round trip.
        EXPECT_TRUE(key->Set("Odd %name\twith\ncontrols ", ValueType::Binary, odd, sizeof odd));
        EXPECT_TRUE(key->Set("Empty", ValueType::Text, nullptr, 0));
        // Names match without regard to case, so this updates the first value instead of adding a
        // second. The stored name stays "Screen Width", which the search of the file text below
        // relies on.
        EXPECT_TRUE(key->Set("screen width", ValueType::WholeNumber, &width, 4));  // same value, other case
    }  // closing writes the file
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    // Neither the case of a path nor the kind of slash matters: this opens the same file as
    // KeyPath.
    auto key = settings->OpenKey(SettingsScope::User, "software/QUORVANE/tumblewick");
    ASSERT_TRUE(key);
    ValueType type;
    uint32_t size;
    // An ASSERT, because type and size are uninitialised and the lines below read them.
    ASSERT_TRUE(key->ValueInfo("SCREEN WIDTH", &type, &size));
    EXPECT_EQ(type, ValueType::WholeNumber);
    EXPECT_EQ(size, 4u);
    int32_t width = 0;
    EXPECT_TRUE(key->Query("screen width", &width, 4));
    EXPECT_EQ(width, 1024);
    float volume = 0;
    EXPECT_TRUE(key->Query("Music Volume", &volume, 4));
    // Exact comparison is right here: the four bytes of the float are stored, not a decimal text
    // that could round.
    EXPECT_EQ(volume, 0.8f);
    uint8_t odd[4] = {};
    EXPECT_TRUE(key->Query("odd %NAME\twith\ncontrols ", odd, 4));
    EXPECT_EQ(odd[1], '\n');
    EXPECT_EQ(odd[3], 0xff);
    EXPECT_TRUE(key->ValueInfo("Empty", &type, &size));
    EXPECT_EQ(size, 0u);
    // the file names each value once, with its first spelling
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("Screen Width"), std::string::npos);
    EXPECT_EQ(text.find("screen width"), std::string::npos);
}

// The size given to Query is the room in the buffer, not the expected length of the value. A value
// that does not fit is refused whole instead of being cut short.
TEST_F(FileSettingsTest, QueryFailsForLongerValuesAndFillsShorterOnes)
{
    // Both backends share their value rules.
    std::unique_ptr<platform::Settings> backends[] = {platform::CreateFileSettings(root, ""),
                                                      std::make_unique<platform::MemorySettings>()};
    for (auto& settings : backends) {
        ASSERT_TRUE(settings->CreateKey(SettingsScope::User, KeyPath));
        auto key = settings->OpenKey(SettingsScope::User, KeyPath);
        ASSERT_TRUE(key);
        const uint8_t five[5] = {1, 2, 3, 4, 5};
        key->Set("Texture Quality", ValueType::Binary, five, 5);
        key->Set("BestTime", ValueType::Binary, five, 2);
        uint8_t buffer[4] = {9, 9, 9, 9};
        uint32_t stored = 0;
        // Five bytes do not fit in four, so the call fails, yet it still reports the stored size
        // of 5, from which a caller can provide a larger buffer.
        EXPECT_FALSE(key->Query("Texture Quality", buffer, 4, &stored));
        EXPECT_EQ(stored, 5u);
        EXPECT_EQ(buffer[0], 9);  // untouched
        // Two bytes fit in four: the buffer goes from 9 9 9 9 to 1 2 9 9.
        EXPECT_TRUE(key->Query("BestTime", buffer, 4));
        EXPECT_EQ(buffer[0], 1);
        EXPECT_EQ(buffer[2], 9);  // bytes past a shorter value stay as they were
        EXPECT_FALSE(key->Query("Missing", buffer, 4));
        EXPECT_FALSE(key->Set("", ValueType::Binary, five, 1));  // a file could not name it
        EXPECT_FALSE(key->ValueInfo("", nullptr, nullptr));
    }
}

TEST_F(FileSettingsTest, DamagedLinesAreSkipped)
{
    const std::string folder = root + "/Quorvane/Tumblewick";
    fs::create_directories(folder);
    // A line is a type, the bytes in hex and a name that runs to the end of the line. The stream
    // is a temporary, so it is flushed and closed at the end of this statement, before the key is
    // opened.
    std::ofstream(folder + "/settings.txt") << "# comment\n"
                                               "dword 00040000 Screen Width\r\n"
                                               "dword 0004zz Bad Hex\n"
                                               "binary 123 Odd Digits\n"
                                               "nonsense\n"
                                               "wibble 01 Unknown Type\n"
                                               "binary 01 Bad %Z escape\n"
                                               "7 0a0b Other Type\n"
                                               "binary 02 Fullscreen\n"
                                               "binary 01 FULLSCREEN\n";
    auto settings = platform::CreateFileSettings(root, "");
    auto key = settings->OpenKey(SettingsScope::User, KeyPath);
    ASSERT_TRUE(key);
    int32_t width = 0;
    EXPECT_TRUE(key->Query("Screen Width", &width, 4));
    // The bytes 00 04 00 00 are little-endian, which gives 0x400 or 1024. The name was found, so
    // the carriage return before the line feed did not become part of it.
    EXPECT_EQ(width, 1024);
    for (const char* bad : {"Bad Hex", "Odd Digits", "Unknown Type", "Bad %Z escape"})
        EXPECT_FALSE(key->ValueInfo(bad, nullptr, nullptr)) << bad;
    ValueType type;
    uint32_t size;
    // A plain number is accepted as a type, so a value whose type has no word in the file can
    // still be read.
    EXPECT_TRUE(key->ValueInfo("Other Type", &type, &size));
    EXPECT_EQ(static_cast<uint32_t>(type), 7u);
    uint8_t flag = 0;
    EXPECT_TRUE(key->Query("fullscreen", &flag, 1));
    EXPECT_EQ(flag, 1);  // the later line wins
}

// A line this version cannot read may hold a value a later one wrote: it is written back as it
// was whenever the file is rewritten.
TEST_F(FileSettingsTest, LinesThatCannotBeReadAreKept)
{
    const std::string folder = root + "/Quorvane/Tumblewick";
    fs::create_directories(folder);
    // Each line fails for its own reason: an unknown type word, no fields, three hex digits that
    // make no whole bytes, a broken escape, a type above the 32-bit limit of 4294967295, and a
    // line without a name that ends in a carriage return.
    const std::string kept[] = {"wibble 01 Unknown Type", "nonsense", "binary 123 Odd Digits",
                                "binary 01 Bad %Z escape", "99999999999 01 Type Too Large", "dword 01\r"};
    {
        std::ofstream out(folder + "/settings.txt", std::ios::binary);
        // The largest type that fits in 32 bits, so this line is read as a value while the
        // eleven-digit type in the list above is not.
        out << "4294967295 0102 Ten Digit Type\n";
        for (const std::string& line : kept) out << line << "\n";
    }
    auto settings = platform::CreateFileSettings(root, "");
    {
        auto key = settings->OpenKey(SettingsScope::User, KeyPath);
        ASSERT_TRUE(key);
        ValueType type;
        ASSERT_TRUE(key->ValueInfo("Ten Digit Type", &type, nullptr));
        EXPECT_EQ(static_cast<uint32_t>(type), 4294967295u);
        // The change makes the file be rewritten when the key closes at the end of this block.
        EXPECT_TRUE(key->Set("Fullscreen", ValueType::Binary, "\1", 1));
    }
    const std::string text = ReadText(folder + "/settings.txt");
    // The leading line feed in the pattern makes it match a whole line, and one that is not the
    // first of the file.
    EXPECT_NE(text.find("\n4294967295 0102 Ten Digit Type\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nbinary 01 Fullscreen\n"), std::string::npos) << text;
    for (const std::string& line : kept)
        EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line;
}

// A file larger than any settings file is not read at all, and is moved (not copied: a copy of
// a sparse 2 GB file would fill the disk) under another name before the first write replaces it.
TEST_F(FileSettingsTest, AFileLargerThanAnySettingsFileIsMovedAsideBeforeItIsReplaced)
{
    const std::string folder = root + "/Quorvane/Tumblewick";
    const std::string file = folder + "/settings.txt";
    fs::create_directories(folder);
    {
        std::ofstream out(file, std::ios::binary);
        out << "binary 01 DizzyRace\n";
        const std::string filler = "# " + std::string(1022, '-') + "\n";
        // Each filler line is a comment of 1025 bytes, so 17 * 1024 of them make 17,843,200 bytes,
        // a little over 17 MiB. DizzyRace stands before them, so reading even just the start of
        // the file would reveal it.
        for (int i = 0; i < 17 * 1024; i++) out << filler;
        out << "binary 01 MasterRace\n";
    }
    const std::string original = ReadText(file);
    auto settings = platform::CreateFileSettings(root, "");
    // The first session meets the large file and moves it aside; the second meets the small file
    // that the first one wrote and must leave it in place.
    for (int session = 0; session < 2; session++) {
        auto key = settings->OpenKey(SettingsScope::User, KeyPath);
        ASSERT_TRUE(key);
        uint8_t flag = 0;
        EXPECT_FALSE(key->Query("DizzyRace", &flag, 1)) << "nothing of it is read";
        // Only the first byte of the int is stored. On a little-endian machine that is 0 and then
        // 1, hence the "binary 01 Session" expected below.
        EXPECT_TRUE(key->Set("Session", ValueType::Binary, &session, 1));
    }
    EXPECT_EQ(ReadText(file + ".damaged"), original);
    EXPECT_FALSE(fs::exists(file + ".damaged2"));  // the file written anew reads whole
    const std::string text = ReadText(file);
    EXPECT_EQ(text.find("DizzyRace"), std::string::npos);
    EXPECT_NE(text.find("binary 01 Session\n"), std::string::npos);

    // A second one, of 2 GB in no disk space, does not replace the first one kept.
    fs::resize_file(file, uintmax_t(2) << 30);
    auto key = settings->OpenKey(SettingsScope::User, KeyPath);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->Set("Session", ValueType::Binary, "\3", 1));
    // The move and the write are complete only once the key is closed, so it has to go before the
    // files are checked.
    key.reset();
    EXPECT_EQ(ReadText(file + ".damaged"), original);
    // The cast comes before the shift because 2 << 30 does not fit in a 32-bit int.
    EXPECT_EQ(fs::file_size(file + ".damaged2"), uintmax_t(2) << 30);
    struct stat info;
    ASSERT_EQ(stat((file + ".damaged2").c_str(), &info), 0);
    // st_blocks counts units of 512 bytes really allocated. The file is almost all hole, so it
    // stays under 1 MiB on disk although its length is 2 GB.
    EXPECT_LT(uintmax_t(info.st_blocks) * 512, uintmax_t(1) << 20) << "moved, not copied";
    EXPECT_LT(fs::file_size(file), uintmax_t(1) << 20);
}

// Keys of one file share its values, and a file changed on disk is read again.
TEST_F(FileSettingsTest, KeysShareTheirFileAndNoticeChangesOnDisk)
{
    auto settings = platform::CreateFileSettings(root, "");
    ASSERT_TRUE(settings->CreateKey(SettingsScope::User, KeyPath));
    auto first = settings->OpenKey(SettingsScope::User, KeyPath);
    auto second = settings->OpenKey(SettingsScope::User, KeyPath);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->Set("KeyUp", ValueType::WholeNumber, "\xc8\0\0\0", 4));
    // The first key is still open, so the value comes from shared memory and not from a finished
    // write. Null pointers ask only whether the value exists.
    EXPECT_TRUE(second->ValueInfo("keyup", nullptr, nullptr));
    // Both keys are released before the file is overwritten by hand, so that no later close can
    // write over the new content.
    first.reset();
    second.reset();

    // Opening the stream empties the file first, so KeyUp is gone from disk. The key opened next
    // must take the new content as it is, not merge it with the values it knew.
    std::ofstream(root + "/Quorvane/Tumblewick/settings.txt", std::ios::binary) << "dword 05000000 Changed Elsewhere\n";
    auto key = settings->OpenKey(SettingsScope::User, KeyPath);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->ValueInfo("Changed Elsewhere", nullptr, nullptr));
    EXPECT_FALSE(key->ValueInfo("KeyUp", nullptr, nullptr));
}

TEST_F(FileSettingsTest, GarbageFilesStillOpenAndAreRewrittenSound)
{
    const std::string folder = root + "/Quorvane/Tumblewick";
    fs::create_directories(folder);
    // A fixed seed gives the same garbage on every run, so a failing round can be repeated.
    uint32_t state = 99;
    auto settings = platform::CreateFileSettings(root, "");
    for (int round = 0; round < 30; ++round) {
        std::string garbage;
        for (int i = 0; i < 400; ++i) {
            // The multiplication wraps modulo 2^32, which is well defined for unsigned numbers.
            // The low bits of such a generator repeat quickly, so the character is picked from the
            // bits above the lowest eight.
            state = state * 1103515245u + 12345u;
            const char alphabet[] = "binary dword text 0123456789abcdef%\n\r -#Zz\0";
            garbage += alphabet[(state >> 8) % (sizeof alphabet - 1)];
        }
        std::ofstream(folder + "/settings.txt", std::ios::binary) << garbage;
        {
            auto key = settings->OpenKey(SettingsScope::User, KeyPath);
            ASSERT_TRUE(key);
            const int32_t value = round;
            key->Set("Round", ValueType::WholeNumber, &value, 4);
        }
        auto key = settings->OpenKey(SettingsScope::User, KeyPath);
        // No round has the number -1, so a query that fills in nothing cannot pass the comparison
        // below.
        int32_t value = -1;
        EXPECT_TRUE(key->Query("round", &value, 4));
        EXPECT_EQ(value, round);
    }
}

// Runs check in a child process to which file permissions apply (a child of root takes the
// nobody account); true when the check passed there.
bool HoldsForAnOrdinaryUser(const std::function<bool()>& check)
{
    // The child works on a copy of the memory, so test failures recorded there would never reach
    // the parent. Only the exit status carries the result back.
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. If any step fails, the check is not run and exit code 2 counts as a failure.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        // _exit skips the exit handlers and stream buffers that the child inherited from the test
        // program, which would otherwise run or be printed twice.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and counts as a failed check.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A folder or a file that cannot be written: the key opens only for reading, reads what is
// stored, takes no change, and the file stays as it was with nothing beside it.
TEST_F(FileSettingsTest, SettingsThatCannotBeWrittenAreReadAndLeftUntouched)
{
    using fs::perms;
    const std::string folder = root + "/Quorvane/Tumblewick";
    const std::string file = folder + "/settings.txt";
    fs::create_directories(folder);
    std::ofstream(file, std::ios::binary) << "binary 01 DizzyRace\nnot a setting\ndword 57000000 KeyUp\n";
    const std::string original = ReadText(file);
    const auto written = fs::last_write_time(file);
    const perms readable = perms::owner_read | perms::group_read | perms::others_read;
    // Without the execute bits on a folder, other accounts could not reach the files inside it,
    // and reading would fail too.
    const perms open = readable | perms::owner_exec | perms::group_exec | perms::others_exec;
    fs::permissions(root, open | perms::owner_write);
    const struct {
        const char* what;
        perms folder, file;
    } cases[] = {{"a folder that cannot be written", open, readable | perms::owner_write},
                 {"a file that cannot be written", open | perms::owner_write, readable}};
    // The first case has a writable file in a read-only folder, where nothing can be created
    // beside it. The second is the reverse: the folder would allow the file to be replaced by a
    // rename, so the file's own permission has to be respected.
    for (const auto& c : cases) {
        fs::permissions(folder, c.folder);
        fs::permissions(file, c.file);
        const bool held = HoldsForAnOrdinaryUser([&] {
            auto settings = platform::CreateFileSettings(root, "");
            if (settings->OpenKey(SettingsScope::User, KeyPath))
                return false;
            auto key = settings->OpenKeyToRead(SettingsScope::User, KeyPath);
            uint8_t flag = 0;
            int32_t up = 0;
            if (!key || !key->Query("DizzyRace", &flag, 1) || flag != 1 || !key->Query("keyup", &up, 4) || up != 0x57)
                return false;
            // Set has to refuse the change, while Flush still succeeds because there is nothing to
            // write.
            return !key->Set("DizzyRace", ValueType::Binary, "\0", 1) && key->Flush();
        });
        EXPECT_TRUE(held) << c.what;
        EXPECT_EQ(ReadText(file), original) << c.what;
        // The time also catches a rewrite with identical content, which the comparison of the text
        // would miss.
        EXPECT_EQ(fs::last_write_time(file), written) << c.what;
        // Exactly one entry, settings.txt itself, so no temporary or set-aside file was left
        // behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << c.what;
    }
    // TearDown can delete the file only if the owner may write to the folder.
    fs::permissions(folder, perms::owner_all);
}

TEST_F(FileSettingsTest, ScopesAndUnsafeKeyPaths)
{
    auto noMachine = platform::CreateFileSettings(root + "/user", "");
    EXPECT_FALSE(noMachine->CreateKey(SettingsScope::Machine, KeyPath));
    EXPECT_EQ(noMachine->OpenKey(SettingsScope::Machine, KeyPath), nullptr);

    auto settings = platform::CreateFileSettings(root + "/user", root + "/machine");
    EXPECT_EQ(settings->OpenKey(SettingsScope::Machine, KeyPath), nullptr);  // not there yet
    ASSERT_TRUE(settings->CreateKey(SettingsScope::Machine, KeyPath));
    auto key = settings->OpenKey(SettingsScope::Machine, KeyPath);
    ASSERT_TRUE(key);
    key->Set("SafeMode", ValueType::Binary, "\1", 1);
    key.reset();
    EXPECT_TRUE(fs::exists(root + "/machine/Quorvane/Tumblewick/settings.txt"));
    EXPECT_FALSE(fs::exists(root + "/user/Quorvane"));

    // Dot components could lead out of the root, and "SOFTWARE" or an empty path names no folder
    // below it.
    for (const char* unsafe : {"SOFTWARE\\..\\..\\etc", "..", "SOFTWARE", "", "a\\.\\b"})
        EXPECT_FALSE(settings->CreateKey(SettingsScope::User, unsafe)) << unsafe;
    // From root/user/SOFTWARE, two steps up and then etc would have ended here.
    EXPECT_FALSE(fs::exists(root + "/etc"));
}

// The environment and the current folder belong to the whole process, so what is set here has to
// be undone for the tests that run afterwards.
TEST_F(FileSettingsTest, EnvironmentChoosesRootsAndBackend)
{
    setenv("XDG_CONFIG_HOME", (root + "/xdg").c_str(), 1);
    setenv("TUMBLEWICK_MACHINE_SETTINGS", (root + "/site").c_str(), 1);
    unsetenv("TUMBLEWICK_SETTINGS");
    auto settings = platform::CreateSettingsFromEnvironment();
    EXPECT_TRUE(settings->CreateKey(SettingsScope::User, KeyPath));
    EXPECT_TRUE(settings->CreateKey(SettingsScope::Machine, KeyPath));
    EXPECT_TRUE(fs::exists(root + "/xdg/Quorvane/Tumblewick/settings.txt"));
    EXPECT_TRUE(fs::exists(root + "/site/Quorvane/Tumblewick/settings.txt"));

    setenv("TUMBLEWICK_SETTINGS", "memory", 1);
    auto memory = platform::CreateSettingsFromEnvironment();
    EXPECT_NE(dynamic_cast<platform::MemorySettings*>(memory.get()), nullptr);
    unsetenv("TUMBLEWICK_SETTINGS");
    unsetenv("TUMBLEWICK_MACHINE_SETTINGS");

    // Relative folders count as unset: no user settings, and nothing made below the current folder.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const fs::path previous = fs::current_path();
    // A relative path taken by mistake would now create its folder inside root, where the checks
    // below look for it.
    fs::current_path(root);
    setenv("XDG_CONFIG_HOME", "xdg-relative", 1);
    // HOME has to be relative as well, or falling back to it would give a usable user folder.
    setenv("HOME", "home-relative", 1);
    auto relative = platform::CreateSettingsFromEnvironment();
    EXPECT_FALSE(relative->CreateKey(SettingsScope::User, KeyPath));
    EXPECT_FALSE(fs::exists(root + "/xdg-relative"));
    EXPECT_FALSE(fs::exists(root + "/home-relative"));
    // The current folder moves out of root before TearDown deletes it.
    fs::current_path(previous);
    // A HOME that was unset and one that was empty both end up unset.
    if (home.empty())
        unsetenv("HOME");
    else
        setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
}

TEST(MemorySettings, ReadOnlyScopesCannotBeOpenedOrCreated)
{
    platform::MemorySettings settings;
    EXPECT_FALSE(settings.CreateKey(SettingsScope::Machine, KeyPath));
    // Put stores a value even though the scope refuses CreateKey, which lets a test prepare
    // settings that the code using them can only read.
    settings.Put(SettingsScope::Machine, KeyPath, "Fullscreen", ValueType::Binary, "\1", 1);
    EXPECT_EQ(settings.OpenKey(SettingsScope::Machine, KeyPath), nullptr);  // exists, but not writable
    auto reading = settings.OpenKeyToRead(SettingsScope::Machine, KeyPath);
    ASSERT_TRUE(reading);
    uint8_t full = 0;
    EXPECT_TRUE(reading->Query("Fullscreen", &full, 1));
    EXPECT_EQ(full, 1);
    EXPECT_FALSE(reading->Set("Fullscreen", ValueType::Binary, "\0", 1));
    EXPECT_EQ(settings.OpenKeyToRead(SettingsScope::User, KeyPath), nullptr);  // missing
    // Writability is looked up when a key is opened, so the same OpenKey call that returned null
    // above now succeeds.
    settings.SetWritable(SettingsScope::Machine, true);
    auto key = settings.OpenKey(SettingsScope::Machine, KeyPath);
    ASSERT_TRUE(key);
    // The length is passed separately, so this stores one zero byte and not an empty value.
    key->Set("fullscreen", ValueType::Binary, "\0", 1);
    const auto* value = settings.Find(SettingsScope::Machine, KeyPath, "FULLSCREEN");
    ASSERT_TRUE(value);
    // As in the file backend, setting a value under another case keeps its first spelling.
    EXPECT_EQ(value->name, "Fullscreen");
    EXPECT_EQ(value->bytes, std::vector<uint8_t>{0});
}

} // namespace
