#pragma once

#include "engine/core/List.h"

#include <cstdint>
#include <string>

// A bounded table of names and scores, highest first, stored as 260-byte records (score,
// then a 256-byte name field).
class HighScoreTable {
public:
    static constexpr int NameFieldSize = 256;
    static constexpr int RecordSize = 4 + NameFieldSize;

    struct Entry {
        char name[NameFieldSize];
        int32_t score;
    };

    explicit HighScoreTable(int capacity);
    virtual ~HighScoreTable();
    HighScoreTable(const HighScoreTable&) = delete;
    HighScoreTable& operator=(const HighScoreTable&) = delete;

    // Replaces the table with the file's whole records in the file's order, at most the
    // capacity's (an empty file empties it); a file that cannot be read leaves the table as it
    // is. False in that case. A file that is there but cannot be read (no permission, no
    // regular file) is never saved over: Save leaves it as it is.
    virtual bool Load(const char* path);
    // Writes a temporary file and renames it over the old one, so a failed save keeps the
    // previous file. False when the table could not be stored, or the file is one that Load
    // found there and could not read.
    virtual bool Save(const char* path);
    // Whether Load found the file there and could not read it.
    bool FileUnreadable() const { return !unreadableFile.empty(); }
    // 1-based place of the first entry with a lower score; 0 when none.
    virtual int RankOf(int32_t score);
    virtual void Add(const char* name, int32_t score);
    virtual int32_t Score(int index);
    virtual const char* Name(int index);

    int Count() const { return entries.Count(); }
    int Capacity() const { return capacity; }

private:
    void DeleteEntries();

    int capacity;
    List entries;
    std::string unreadableFile;  // the path Load could not read, as given
};
