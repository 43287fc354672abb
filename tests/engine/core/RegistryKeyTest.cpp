/*
 * Checks how RegistryKey chooses between the machine's and the user's settings, and how it reads
 * and writes values in the key it opened. The order of use is SetPath, Open, then queries and
 * changes, then Close; while the key is closed, those calls fail. Most tests run on settings held
 * in memory, where each scope can be made writable or not, and the last one repeats the choice of
 * scope on files.
 */
#include "engine/core/RegistryKey.h"

#include "platform/settings/memory/MemorySettings.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SettingsScope;
using platform::ValueType;

// SetPath is given the part after SOFTWARE and adds that prefix itself, while the settings are
// addressed by the full path.
constexpr const char* FullPath = "SOFTWARE\\Quorvane\\Tumblewick";

TEST(RegistryKey, FallsBackToTheUsersKeyCreatedOnFirstUse)
{
    platform::MemorySettings settings;  // machine scope refused, as for an ordinary user
    RegistryKey key(&settings);
    key.SetPath("Quorvane\\Tumblewick");
    EXPECT_STREQ(key.Path(), FullPath);
    // The machine scope refuses, so Open goes on to the user's scope and creates the key there,
    // leaving nothing behind in the machine's.
    ASSERT_TRUE(key.Open());
    EXPECT_EQ(key.OpenScope(), SettingsScope::User);
    EXPECT_TRUE(key.SetWholeNumber("Screen Width", 800));
    key.Close();
    EXPECT_FALSE(settings.KeyExists(SettingsScope::Machine, FullPath));
    EXPECT_TRUE(settings.KeyExists(SettingsScope::User, FullPath));

    // a later run reads it there
    RegistryKey again(&settings);
    again.SetPath("Quorvane\\Tumblewick");
    ASSERT_TRUE(again.Open());
    int32_t width = 0;
    // Value names are matched without regard to case.
    EXPECT_TRUE(again.QueryValue("screen width", &width, 4));
    EXPECT_EQ(width, 800);
}

TEST(RegistryKey, UsesTheMachineKeyWhenItMayBeWritten)
{
    platform::MemorySettings settings;
    // With a writable machine key present, Open stops there and does not create a user key, so
    // changes land in the machine's scope.
    settings.SetWritable(SettingsScope::Machine, true);
    settings.Put(SettingsScope::Machine, FullPath, "SafeMode", ValueType::Binary, "\1", 1);
    RegistryKey key(&settings);
    key.SetPath("Quorvane\\Tumblewick");
    ASSERT_TRUE(key.Open());
    EXPECT_EQ(key.OpenScope(), SettingsScope::Machine);
    EXPECT_TRUE(key.ValueExists("SafeMode"));
    key.SetBinary("ColorMode", "\1", 1);
    key.Close();
    EXPECT_TRUE(settings.Find(SettingsScope::Machine, FullPath, "ColorMode"));
    EXPECT_FALSE(settings.KeyExists(SettingsScope::User, FullPath));
}

TEST(RegistryKey, ValueSizesAndAClosedKey)
{
    platform::MemorySettings settings;
    settings.Put(SettingsScope::User, FullPath, "Texture Quality", ValueType::Binary, "12345", 5);
    // The bytes are little-endian: 0x0258 is 600.
    settings.Put(SettingsScope::User, FullPath, "Screen Height", ValueType::Binary, "\x58\x02\0\0", 4);
    settings.Put(SettingsScope::User, FullPath, "Medals", ValueType::WholeNumber, "\1\1", 2);
    RegistryKey key(&settings);
    key.SetPath("Quorvane\\Tumblewick");

    float quality = 0.5f;
    EXPECT_FALSE(key.ValueExists("Texture Quality"));  // not open
    EXPECT_FALSE(key.QueryValue("Texture Quality", &quality, 4));
    EXPECT_FALSE(key.SetWholeNumber("Lost", 1));

    ASSERT_TRUE(key.Open());
    EXPECT_TRUE(key.ValueExists("Texture Quality"));   // whatever its size
    // A value longer than the buffer is refused as a whole, and the caller's variable keeps what
    // it had. Setting a default before the query therefore works.
    EXPECT_FALSE(key.QueryValue("Texture Quality", &quality, 4));  // too long to read
    EXPECT_EQ(quality, 0.5f);
    int32_t height = 0;
    EXPECT_TRUE(key.QueryValue("Screen Height", &height, 4));  // another type, readable at the size
    EXPECT_EQ(height, 600);
    // The 7s mark the bytes that a two-byte value must leave alone. Clear the variable first when
    // a stored value may be shorter than it.
    uint8_t medals[4] = {0, 0, 7, 7};
    EXPECT_TRUE(key.QueryValue("Medals", medals, 4));  // shorter: fills the first bytes only
    EXPECT_EQ(medals[1], 1);
    EXPECT_EQ(medals[2], 7);
    EXPECT_FALSE(key.ValueExists("Music Volume"));
}

// A user's key that cannot be written is still read; nothing set reaches it.
TEST(RegistryKey, AKeyThatCannotBeWrittenIsOpenedForReading)
{
    platform::MemorySettings settings;
    settings.Put(SettingsScope::User, FullPath, "DizzyRace", ValueType::Binary, "\1", 1);
    settings.SetWritable(SettingsScope::User, false);
    RegistryKey key(&settings);
    key.SetPath("Quorvane\\Tumblewick");
    EXPECT_FALSE(key.CanWrite());  // closed
    // Open succeeds with read access alone, so its result does not tell whether changes will be
    // kept; CanWrite does.
    ASSERT_TRUE(key.Open());
    EXPECT_FALSE(key.CanWrite());
    uint8_t flag = 0;
    EXPECT_TRUE(key.QueryValue("DizzyRace", &flag, 1));
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(key.SetBinary("DizzyRace", "\0", 1));
    key.Close();
    EXPECT_EQ(settings.Find(SettingsScope::User, FullPath, "DizzyRace")->bytes, std::vector<uint8_t>{1});

    settings.SetWritable(SettingsScope::User, true);
    // Opening again picks up the new permission.
    ASSERT_TRUE(key.Open());
    EXPECT_TRUE(key.CanWrite());

    // Without a key to read the settings are closed, and cannot be written either.
    platform::MemorySettings none;
    none.SetWritable(SettingsScope::User, false);
    RegistryKey missing(&none);
    missing.SetPath("Quorvane\\Tumblewick");
    // There is no key to read and none may be created, so here Open itself fails.
    EXPECT_FALSE(missing.Open());
    EXPECT_FALSE(missing.CanWrite());
}

TEST(RegistryKey, FractionsReadAsStoredOrAsTheirDefault)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const float values[] = {0.25f, 0.0f, 1.0f, 1.5f, -0.25f, nan, infinity, -infinity};
    // Matches values entry by entry. Numbers from 0 to 1 come back as stored, both ends included;
    // anything outside, infinite or not a number gives the default of 0.5.
    const float read[] = {0.25f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    platform::MemorySettings settings;
    for (size_t i = 0; i < std::size(values); ++i)
        settings.Put(SettingsScope::User, FullPath, "Value" + std::to_string(i), ValueType::Binary, &values[i], 4);
    // The first four bytes alone would be 0.75, so the 0 expected below shows that a value too
    // long is not cut to fit. It does not give the default either, unlike a missing value.
    settings.Put(SettingsScope::User, FullPath, "Long", ValueType::Binary, "\0\0\x40\x3f\0", 5);
    settings.Put(SettingsScope::User, FullPath, "Short", ValueType::Binary, "\x01", 1);
    RegistryKey key(&settings);
    key.SetPath("Quorvane\\Tumblewick");
    ASSERT_TRUE(key.Open());
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(key.ReadFraction(("Value" + std::to_string(i)).c_str(), 0.5f), read[i]) << values[i];
    EXPECT_EQ(key.ReadFraction("Missing", 0.5f), 0.5f);
    EXPECT_EQ(key.ReadFraction("Long", 0.5f), 0.0f) << "cannot be read at four bytes";
    // One byte of 1 laid over a float of 0 gives the smallest positive number, about 1.4e-45. It
    // lies within 0 to 1 and so is returned as read.
    const float shortValue = key.ReadFraction("Short", 0.5f);
    EXPECT_GT(shortValue, 0.0f) << "the first byte over 0";
    EXPECT_LT(shortValue, 1e-40f);
}

TEST(RegistryKey, StoresThroughTheFileBackendInEitherScope)
{
    const std::string root = tw_test::NewTemporaryFolder("registry");
    {
        auto settings = platform::CreateFileSettings(root + "/user", root + "/machine");
        RegistryKey key(settings.get());
        key.SetPath("Quorvane\\Tumblewick");
        ASSERT_TRUE(key.Open());  // machine key missing: user key created
        EXPECT_EQ(key.OpenScope(), SettingsScope::User);
        key.SetWholeNumber("KeyUp", 200);
        key.Close();
        // On disk the path leaves out the SOFTWARE prefix, and its backslashes become folders.
        EXPECT_TRUE(fs::exists(root + "/user/Quorvane/Tumblewick/settings.txt"));

        // Open does not create a machine key by itself, so the test makes one; from then on the
        // machine's scope is preferred.
        ASSERT_TRUE(settings->CreateKey(SettingsScope::Machine, FullPath));
        ASSERT_TRUE(key.Open());
        EXPECT_EQ(key.OpenScope(), SettingsScope::Machine);
        // The scopes are not merged: the 200 saved for the user is out of sight while the machine
        // key is open.
        EXPECT_FALSE(key.ValueExists("KeyUp"));
        key.SetWholeNumber("KeyUp", 17);
        key.Close();
        // Closing and opening again shows that the 17 was kept in the settings and not just in the
        // key object.
        ASSERT_TRUE(key.Open());
        int32_t up = 0;
        EXPECT_TRUE(key.QueryValue("keyup", &up, 4));
        EXPECT_EQ(up, 17);
    }
    // The key and the settings are destroyed before the folder is removed, so neither can still
    // use it.
    fs::remove_all(root);
}

} // namespace
