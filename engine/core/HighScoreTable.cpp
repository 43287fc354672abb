#include "engine/core/HighScoreTable.h"

#include "platform/files/ByteReader.h"
#include "platform/files/ByteWriter.h"
#include "platform/files/Files.h"

#include <cstring>
#include <vector>

namespace {

constexpr const char* DefaultName = "Bob";

} // namespace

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
    std::vector<uint8_t> bytes;
    platform::ReadFailure failure = platform::ReadFailure::None;
    if (!platform::ReadWholeFile(file, bytes, size_t(MaxFileRecords) * RecordSize, &failure)) {
        if (failure != platform::ReadFailure::Missing)
            unreadableFile = file;
        return false;
    }
    if (unreadableFile == file)
        unreadableFile.clear();
    // Records are taken one at a time and kept in order, so neither an unsorted nor an
    // oversized file can leave more than the capacity or break the order.
    List loaded;
    for (size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
        platform::ByteReader reader(bytes.data() + at, RecordSize);
        auto* entry = new Entry;
        reader.ReadI32(entry->score);
        reader.ReadFixedName(entry->name, NameFieldSize);
        int position = 0;
        while (position < loaded.Count() && static_cast<Entry*>(loaded.Get(position))->score >= entry->score)
            ++position;
        if (position >= capacity) {
            delete entry;
            continue;
        }
        loaded.InsertAt(position, entry);
        if (loaded.Count() > capacity) {
            auto* last = static_cast<Entry*>(loaded.Get(loaded.Count() - 1));
            loaded.Remove(last);
            delete last;
        }
    }
    // A file without one whole record (empty or cut short) keeps the table as it was, so the
    // defaults come back instead of an empty table being saved over it.
    if (loaded.Count() == 0)
        return true;
    DeleteEntries();
    entries.AddList(loaded);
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
        writer.WriteFixedName(std::string_view(entry->name, strnlen(entry->name, NameFieldSize)), NameFieldSize);
    }
    return platform::WriteWholeFile(path ? path : "", writer.Bytes());
}

int HighScoreTable::RankOf(int32_t score)
{
    for (int i = 0; i < entries.Count(); ++i)
        if (static_cast<Entry*>(entries.Get(i))->score < score)
            return i + 1;
    return 0;
}

void HighScoreTable::Add(const char* name, int32_t score)
{
    int position = 0;
    while (position < entries.Count() && static_cast<Entry*>(entries.Get(position))->score >= score)
        ++position;
    if (position < capacity) {
        auto* entry = new Entry;
        std::memset(entry->name, 0, sizeof entry->name);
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
    return entry ? entry->name : DefaultName;
}
