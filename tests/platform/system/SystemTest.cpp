/*
 * Covers the headless system and what goes with it: key names, the clock, timers, links, message
 * boxes, exit and the installed current system. Time moves by explicit calls, timers are delivered
 * through PeekMessage, and opened links and message boxes are kept in lists that a test can read
 * back. The last test replaces the system shared by the whole process, and leaves a plain one
 * installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/system/headless/HeadlessSystem.h"

using platform::HeadlessSystem;
using platform::Message;
using platform::MessageKind;

TEST(VirtualKeys, NamesMapToWindowsCodes)
{
    const struct {
        const char* name;
        // A letter or digit has its upper-case ASCII code, function keys run on from F1, so F12 is
        // 112 + 11 = 123, and -1 means there is no such key.
        int code;
    } cases[] = {{"return", 13}, {"ENTER", 13}, {"Escape", 27}, {"space", 32}, {"LEFT", 37}, {"down", 40},
                 {"a", 'A'},     {"Z", 'Z'},    {"7", '7'},      {"F1", 112},   {"f12", 123}, {"alt", 18},
                 {"numpad3", 99}, {"F13", -1},  {"F0", -1},      {"", -1},      {"banana", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::VirtualKeyFromName(c.name), c.code) << c.name;
    // Several names may share a code, but the way back gives one: 13 is RETURN although ENTER maps
    // to it too.
    EXPECT_STREQ(platform::VirtualKeyName(13), "RETURN");
    EXPECT_STREQ(platform::VirtualKeyName(112 + 4), "F5");
}

TEST(VirtualClock, MovesOnlyWhenTheProgramYieldsOrSleeps)
{
    HeadlessSystem system(true);
    const uint32_t start = system.GetTickCount();
    EXPECT_EQ(system.GetTickCount(), start);
    system.Yield();
    system.Sleep(0);
    system.Sleep(25);
    // Yield and Sleep(0) add 2 between them and Sleep(25) the rest; reading the count adds
    // nothing.
    EXPECT_EQ(system.GetTickCount(), start + 27);
    system.GetClock().Set(0xFFFFFFF0u);
    system.Sleep(32);
    EXPECT_EQ(system.GetTickCount(), 0x10u);  // wraps as a 32-bit count
}

TEST(Timers, RepeatAsMessagesUntilKilled)
{
    HeadlessSystem system;
    system.SetTimer(1, 250);
    system.SetTimer(2, 5000);
    Message m;
    system.GetClock().Advance(249);
    EXPECT_FALSE(system.PeekMessage(m));
    system.GetClock().Advance(1);
    ASSERT_TRUE(system.PeekMessage(m));
    EXPECT_EQ(m.kind, MessageKind::Timer);
    EXPECT_EQ(m.timerId, 1);
    EXPECT_FALSE(system.PeekMessage(m));
    // A late timer sends one message, not one per missed interval.
    system.GetClock().Advance(1000);
    ASSERT_TRUE(system.PeekMessage(m));
    EXPECT_FALSE(system.PeekMessage(m));
    system.KillTimer(1);
    // The clock has now moved 6250 in all: timer 2, due at 5000, fires for the first time, and
    // timer 1 would have been due again had it not been killed.
    system.GetClock().Advance(5000);
    ASSERT_TRUE(system.PeekMessage(m));
    EXPECT_EQ(m.timerId, 2);
    EXPECT_FALSE(system.PeekMessage(m));
}

TEST(OpenLink, OnlyWebLinksAndExistingFilesAreOpened)
{
    // A writable array, because mkstemp puts the name it chose into it; the file it creates is
    // what lets the row with this path open.
    char path[] = "/tmp/tw-open-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const struct {
        std::string target;
        bool opens;
    } cases[] = {
        {"http://example.org/a?b=c&d", true},
        {"HTTPS://example.org", true},
        {path, true},
        {"http://", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"$(touch /tmp/x)", false},
        {"-d", false},
        {"/tmp", false},  // a folder is not a document
        {"/no/such/file.txt", false},
        {"http://example.org/\nrm -rf", false},
        {"", false},
    };
    HeadlessSystem system;
    for (const auto& c : cases)
        EXPECT_EQ(system.OpenLink(c.target), c.opens) << c.target;
    // Refused targets are not recorded, so the count equals the three rows that open.
    EXPECT_EQ(system.OpenedLinks().size(), 3u);
    std::remove(path);
}

TEST(HeadlessSystem, RecordsMessageBoxesAndInterceptsExit)
{
    HeadlessSystem system;
    system.ShowMessageBox("Caption", "Text");
    ASSERT_EQ(system.MessageBoxes().size(), 1u);
    EXPECT_EQ(system.MessageBoxes()[0].first, "Caption");
    system.InterceptExit(true);
    EXPECT_THROW(system.Exit(3), platform::ExitRequest);
}

// Each test installs a system of its own: it is the one every call reaches from then on, and the
// one it replaces is deleted then, once.
TEST(CurrentSystem, TestsCanInstallTheirOwn)
{
    struct Counted : HeadlessSystem {
        explicit Counted(int& deleted) : deleted(deleted) {}
        ~Counted() override { ++deleted; }
        int& deleted;
    };
    int deleted = 0;
    auto* first = new Counted(deleted);
    platform::InstallSystem(std::unique_ptr<platform::System>(first));
    EXPECT_EQ(&platform::CurrentSystem(), first);
    auto* second = new Counted(deleted);
    platform::InstallSystem(std::unique_ptr<platform::System>(second));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(&platform::CurrentSystem(), second);
    // Replaces the second system while the local counter is still in scope: its destructor writes
    // to that counter, so it must not outlive the test.
    platform::InstallSystem(std::make_unique<HeadlessSystem>());
    EXPECT_EQ(deleted, 2);
}
