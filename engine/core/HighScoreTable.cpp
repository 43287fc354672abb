/*
 * Keeps a bounded score list and moves it to and from a file of fixed-size records. Add places
 * entries by score, while Load takes the file's order without sorting, so Add and RankOf count on
 * a file that is already highest first. Load also notes a path it found but could not read, and
 * Save checks that note before writing.
 */
#include "engine/core/HighScoreTable.h"

#include "platform/files/ByteReader.h"
#include "platform/files/ByteWriter.h"
#include "platform/files/Files.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr const char* DefaultName = "Bob";

} // namespace

// A negative capacity becomes 0, which keeps the buffer size computed in Load from wrapping to a
// huge number.
HighScoreTable::HighScoreTable(int capacity) : capacity(capacity < 0 ? 0 : capacity) {}

HighScoreTable::~HighScoreTable()
{
    DeleteEntries();
}

void HighScoreTable::DeleteEntries()
{
    while (entries.Count() > 0) {
        auto* entry = static_cast<Entry*>(entries.Get(0));
        entries.Remove(entry);
        delete entry;
    }
}

bool HighScoreTable::Load(const char* path)
{
    const std::string file = path ? path : "";
    platform::ReadFailure failure = platform::ReadFailure::None;
    const std::unique_ptr<platform::File> opened = platform::File::Open(file, platform::FileMode::Read, &failure);
    if (!opened) {
        // A missing file is not noted, so Save may create it.
        if (failure != platform::ReadFailure::Missing)
            unreadableFile = file;
        return false;
    }
    // No more records than the table holds are read, however long the file.
    std::vector<uint8_t> bytes(size_t(capacity) * RecordSize);
    size_t read = 0;
    while (read < bytes.size()) {
        const int64_t got = opened->Read(bytes.data() + read, bytes.size() - read);
        // The entries are replaced only after reading has finished, so an error here leaves the
        // table untouched.
        if (got < 0) {
            unreadableFile = file;
            return false;
        }
        if (got == 0)
            break;
        read += size_t(got);
    }
    // A successful read lifts the block on saving for this path only; a note about another path
    // stays.
    if (unreadableFile == file)
        unreadableFile.clear();
    // The whole records, in the file's order: an empty file empties the table.
    DeleteEntries();
    // A partial record at the end is dropped: 600 bytes hold two records of 260, and the last 80
    // are ignored.
    for (size_t at = 0; at + RecordSize <= read; at += RecordSize) {
        platform::ByteReader reader(bytes.data() + at, RecordSize);
        auto* entry = new Entry;
        reader.ReadI32(entry->score);
        reader.ReadFixedName(entry->name, NameFieldSize);
        entries.Add(entry);
    }
    return true;
}

bool HighScoreTable::Save(const char* path)
{
    if (FileUnreadable() && unreadableFile == (path ? path : ""))
        return false;
    platform::ByteWriter writer;
    for (int i = 0; i < entries.Count(); ++i) {
        const auto* entry = static_cast<const Entry*>(entries.Get(i));
        writer.WriteI32(entry->score);
        // strnlen bounds the name at the field size even if a loaded name fills the field without
        // a terminator.
        writer.WriteFixedName(std::string_view(entry->name, strnlen(entry->name, NameFieldSize)), NameFieldSize);
    }
    return platform::WriteWholeFile(path ? path : "", writer.Bytes());
}

int HighScoreTable::RankOf(int32_t score)
{
    // Equal scores do not count as lower: against 300, 200, 100 a score of 200 ranks 3, and 100
    // gives 0.
    for (int i = 0; i < entries.Count(); ++i)
        if (static_cast<Entry*>(entries.Get(i))->score < score)
            return i + 1;
    return 0;
}

void HighScoreTable::Add(const char* name, int32_t score)
{
    int position = 0;
    // Passing equal scores puts a new entry below older ones with the same score.
    while (position < entries.Count() && static_cast<Entry*>(entries.Get(position))->score >= score)
        ++position;
    // In a full table, a score that beats nobody ends at position == capacity and is not added.
    if (position < capacity) {
        auto* entry = new Entry;
        std::memset(entry->name, 0, sizeof entry->name);
        // Copying at most 255 characters into the zeroed field keeps it terminated; a null name is
        // stored as empty.
        if (name)
            std::strncpy(entry->name, name, NameFieldSize - 1);
        entry->score = score;
        entries.InsertAt(position, entry);
    }
    while (entries.Count() > capacity) {
        auto* last = static_cast<Entry*>(entries.Get(entries.Count() - 1));
        entries.Remove(last);
        delete last;
    }
}

int32_t HighScoreTable::Score(int index)
{
    auto* entry = static_cast<Entry*>(entries.Get(index));
    return entry ? entry->score : 0;
}

const char* HighScoreTable::Name(int index)
{
    auto* entry = static_cast<Entry*>(entries.Get(index));
    // The pointer leads into the entry itself and is valid only until that entry is deleted.
    return entry ? entry->name : DefaultName;
}
