/*
 * Checks the binary reader against bytes made by the matching writer or laid out by hand. The
 * stream holds no type marks, so the round trip has to read values back in the order they were
 * written. The other tests hand the reader counts, lengths and buffers that do not fit, and look
 * for a false result. They also check what such a failure leaves in the output variables and in
 * the reader's own state.
 */
#include "platform/files/ByteReader.h"
#include "platform/files/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ByteReader, ReadsWhatTheWriterWrites)
{
    platform::ByteWriter writer;
    writer.WriteU8(0xAB);
    writer.WriteI32(-2);
    writer.WriteU32(0x01020304);
    writer.WriteFloat(1.5f);
    writer.WriteName("marker");
    writer.WriteFixedName("Bob", 8);
    // The sum spells out the layout: a name is a 4-byte length, its characters and a terminator (6
    // + 1 for "marker"), while a fixed name fills its 8 bytes however short it is.
    ASSERT_EQ(writer.Size(), 1u + 4 + 4 + 4 + (4 + 7) + 8);
    // Byte 0 is the U8 and bytes 1 to 4 the I32, so byte 5 is the first of 0x01020304.
    EXPECT_EQ(writer.Bytes()[5], 0x04);  // little-endian

    platform::ByteReader reader(writer.Bytes());
    uint8_t u8;
    int32_t i32;
    uint32_t u32;
    float f;
    std::string name;
    char field[8];
    EXPECT_TRUE(reader.ReadU8(u8));
    EXPECT_TRUE(reader.ReadI32(i32));
    EXPECT_TRUE(reader.ReadU32(u32));
    EXPECT_TRUE(reader.ReadFloat(f));
    EXPECT_TRUE(reader.ReadName(name, 255));
    EXPECT_TRUE(reader.ReadFixedName(field, sizeof field));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(name, "marker");
    EXPECT_STREQ(field, "Bob");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(reader.Ok());
}

TEST(ByteReader, FailuresStickAndZeroTheOutputs)
{
    const uint8_t bytes[] = {1, 0, 0, 0, 9, 9};
    platform::ByteReader reader(bytes, sizeof bytes);
    int32_t value = -1;
    EXPECT_TRUE(reader.ReadI32(value));
    EXPECT_FALSE(reader.ReadI32(value));  // only two bytes remain
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(reader.Failed());
    uint8_t b = 7;
    EXPECT_FALSE(reader.ReadU8(b));  // even though a byte remains
    EXPECT_EQ(b, 0);
    // Two bytes were left unread, yet a failed reader reports nothing left, so a loop on Remaining
    // ends.
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteReader, CountsAndLengthsBeyondTheDataFail)
{
    // The number and the payload are set apart from each other, so a row can state a count or
    // length that its data does not bear out.
    auto build = [](int32_t n, size_t payload) {
        platform::ByteWriter w;
        w.WriteI32(n);
        for (size_t i = 0; i < payload; ++i)
            w.WriteU8('a');
        return w.Bytes();
    };
    // A count passes when that many records fit in the bytes after it: 3 * 4 is 12 and passes, 4 *
    // 4 is 16 and fails. 0x7fffffff * 32 does not fit in 32 bits, so a product that wrapped could
    // let it through.
    const struct {
        int32_t count;
        size_t payload;
        size_t recordBytes;
        bool ok;
    } counts[] = {
        {3, 12, 4, true},
        {4, 12, 4, false},
        {-1, 12, 4, false},
        {0x7fffffff, 12, 32, false},
        {1000, 0, 0, true},  // records of no fixed size: the caller checks each
    };
    for (const auto& c : counts) {
        auto bytes = build(c.count, c.payload);
        platform::ByteReader reader(bytes);
        int32_t n;
        EXPECT_EQ(reader.ReadCount(n, c.recordBytes), c.ok) << c.count;
        EXPECT_EQ(reader.Failed(), !c.ok);
    }

    const struct {
        int32_t length;
        size_t payload;
        size_t max;
        bool ok;
    } names[] = {
        {4, 4, 255, true},
        {5, 4, 255, false},   // longer than the data
        {-3, 4, 255, false},
        {4, 4, 3, false},     // longer than its field
    };
    for (const auto& c : names) {
        auto bytes = build(c.length, c.payload);
        platform::ByteReader reader(bytes);
        std::string name;
        EXPECT_EQ(reader.ReadName(name, c.max), c.ok) << c.length;
    }
}

TEST(ByteReader, NamesAreAlwaysTerminated)
{
    // The stored length counts the four characters alone, so the terminator has to come from the
    // reader and needs room in the caller's buffer.
    platform::ByteWriter w;
    w.WriteI32(4);
    w.WriteBytes("abcd", 4);  // no terminator stored
    {
        platform::ByteReader reader(w.Bytes());
        char field[4];
        EXPECT_FALSE(reader.ReadName(field, sizeof field));  // four characters do not fit with a terminator
        EXPECT_STREQ(field, "");
    }
    {
        platform::ByteReader reader(w.Bytes());
        char field[5];
        EXPECT_TRUE(reader.ReadName(field, sizeof field));
        EXPECT_STREQ(field, "abcd");
    }
    // The field is full to its last byte, so 'u' gives way to the terminator and five characters
    // come out.
    const char full[6] = {'x', 'y', 'z', 'w', 'v', 'u'};
    platform::ByteReader reader(full, sizeof full);
    char fixed[6];
    EXPECT_TRUE(reader.ReadFixedName(fixed, sizeof fixed));
    EXPECT_STREQ(fixed, "xyzwv");
    // The six bytes are used up by now; the failed read must still leave a string that can be
    // printed.
    char more[4];
    EXPECT_FALSE(reader.ReadFixedName(more, sizeof more));
    EXPECT_STREQ(more, "");
}

} // namespace
