#include "shell/app/Tournament.h"

#include <algorithm>
#include <cstring>

#include "engine/diag/DebugLog.h"
#include "engine/gadget/GadgetManager.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/arenas/ArenaBoard.h"
#include "game/courses/races/RaceBoard.h"
#include "platform/files/ByteReader.h"
#include "platform/files/Files.h"
#include "platform/system/System.h"
#include "shell/app/GameApp.h"
#include "shell/screens/TourneyMenu.h"

namespace {

// What each difficulty adds to a race's time and to the accumulated bonus, hundredths.
constexpr int kDifficultyTimeBonus[] = {1000, 500, 0};
// Races 1 and 2 start on their own time; from race 3 on the time pool carries over.
constexpr int kLastFreshClockRace = 2;
// The bonus starts again at this race.
constexpr int kBonusResetRace = 2;

void PutInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt(bytes, bits);
}

// Where the strip's scroll lies in the file: after the race index, the time bonus and the
// fifteen recorded clocks and scores.
constexpr size_t kStripScrollAt = 4 + 4 + 2 * (Tournament::RecordCount - 1) * 4;

// The most a tournament can hold, with a wide margin: a clock, a recorded clock or a time bonus
// of a hundred hours, a score of a thousand million, a million broken balls. Up to these every
// sum and conversion the game makes on them stays in range.
constexpr int32_t kMostHundredths = 100 * 60 * 60 * 100;
constexpr int32_t kMostScore = 1000 * 1000 * 1000;
constexpr int32_t kMostBrokenBalls = 1000 * 1000;
// The strip scrolls from its first row to its last, overshooting by a few units as it glides.
constexpr int32_t kLeastStripScroll = -TourneyMenu::kRowHeight;
constexpr int32_t kMostStripScroll = Tournament::LastRace * TourneyMenu::kRowHeight;

template <typename T>
bool Within(T value, T least, T most)
{
    return value >= least && value <= most; // false for NaN
}

bool ReadFlag(platform::ByteReader& reader, bool& flag)
{
    uint8_t byte = 0;
    if (!reader.ReadU8(byte) || byte > 1) {
        reader.Fail();
        return false;
    }
    flag = byte == 1;
    return true;
}

}  // namespace

Tournament::Tournament(GameApp* app, bool twoPlayers)
    : app(app), raceIndex(app->raceIndex), practice(app->practice), untimed(app->untimed),
      twoPlayer(app->twoPlayerGame), lost(app->tournamentLost)
{
    raceIndex = 0;
    practice = false;
    untimed = false;
    twoPlayer = twoPlayers;
    lost = false;
    for (PlayerRecord& record : app->playerRecords) {
        record.clock = 0;
        record.bonusTime = 0;
        record.extraTime = 0;
        record.score = 0.0f;
        record.racesFinished = 0;
        record.stopped = false;
        record.brokenBalls = 0;
        record.dizziedBalls = 0;
        record.finishState = 0;
        record.nemesis.Assign("");
        record.extraText1.Assign("");
        record.extraText2.Assign("");
    }
}

Tournament::~Tournament()
{
    if (board)
        board->Kill();
}

void Tournament::RecordRaceStart()
{
    if (raceIndex < 0 || raceIndex >= RecordCount)
        return;
    const PlayerRecord& first = app->playerRecords[0];
    raceStartTime[raceIndex] = first.clock;
    raceStartScore[raceIndex] = static_cast<int32_t>(first.score);
}

void Tournament::OpenScreen(bool firstTime) { app->gadgetManager->Add(new TourneyMenu(app, firstTime)); }

void Tournament::AddBoard(Board* made)
{
    board = made;
    board->Load();
    app->gadgetManager->Add(board);
}

void Tournament::NextRace(bool showScreen)
{
    if (board) {
        board->Kill();
        board = nullptr;
    }
    if (app->arenaMode) {
        NextArena();
        return;
    }
    if (showScreen) {
        RecordRaceStart();
        OpenScreen(true);
        return;
    }
    ++raceIndex;
    RecordRaceStart();
    if (raceIndex < 1 || raceIndex > LastRace)
        return;
    // The board clears the broken balls at the tournament's first race.
    app->firstRaceOfTournament = raceIndex == 1;
    AddBoard(RaceBoard::Create(app, raceIndex));
    StartRaceClocks();
}

void Tournament::NextArena()
{
    if (raceIndex < 1 || raceIndex > LastRace)
        return;
    app->firstRaceOfTournament = raceIndex == 1;
    AddBoard(ArenaBoard::Create(app, raceIndex));
}

void Tournament::StartRaceClocks()
{
    int given = board->raceData.timeLimit;
    if (raceIndex == kBonusResetRace)
        timeBonus = 0.0f;
    if (!untimed) {
        const int level = app->difficulty;
        const int bonus = level >= 0 && level <= GameApp::Frenzied ? kDifficultyTimeBonus[level] : 0;
        timeBonus += float(bonus);
        given += bonus;
        board->raceData.par = static_cast<int>(float(board->raceData.par) + timeBonus);
        board->raceData.weaselTime = static_cast<int>(float(board->raceData.weaselTime) + timeBonus);
    }
    for (PlayerRecord& record : app->playerRecords) {
        record.extraTime = 0;
        if (practice || untimed) {
            record.clock = 0;
            record.bonusTime = 0;
        } else if (raceIndex <= kLastFreshClockRace) {
            record.clock = given;
            record.bonusTime = 0;
        } else {
            record.bonusTime = given;
        }
        record.racesFinished = raceIndex - 1;
        record.nemesis.Assign(board->titleText);
    }
}

std::vector<uint8_t> Tournament::Encode() const
{
    const PlayerRecord& first = app->playerRecords[0];
    std::vector<uint8_t> bytes;
    bytes.reserve(SaveFileSize);
    PutInt(bytes, raceIndex);
    PutFloat(bytes, timeBonus);
    for (int i = 1; i < RecordCount; ++i)
        PutInt(bytes, raceStartTime[i]);
    for (int i = 1; i < RecordCount; ++i)
        PutInt(bytes, raceStartScore[i]);
    PutInt(bytes, stripScroll);
    bytes.push_back(rolledBack ? 1 : 0);
    bytes.push_back(lost ? 1 : 0);
    bytes.push_back(app->mirrorMode ? 1 : 0);
    PutInt(bytes, app->difficulty);
    PutInt(bytes, first.clock);
    PutFloat(bytes, first.score);
    PutInt(bytes, first.brokenBalls);
    return bytes;
}

bool Tournament::Decode(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() != size_t(SaveFileSize))
        return false;
    // Everything is read aside first: a refused file changes nothing.
    platform::ByteReader reader(bytes);
    int32_t index = 0, scroll = 0, level = 0, clock = 0, broken = 0;
    float bonus = 0.0f, score = 0.0f;
    int32_t times[RecordCount] = {}, scores[RecordCount] = {};
    bool wasRolledBack = false, wasLost = false, mirrored = false;
    reader.ReadI32(index);
    reader.ReadFloat(bonus);
    for (int i = 1; i < RecordCount; ++i)
        reader.ReadI32(times[i]);
    for (int i = 1; i < RecordCount; ++i)
        reader.ReadI32(scores[i]);
    reader.ReadI32(scroll);
    ReadFlag(reader, wasRolledBack);
    ReadFlag(reader, wasLost);
    ReadFlag(reader, mirrored);
    reader.ReadI32(level);
    reader.ReadI32(clock);
    reader.ReadFloat(score);
    reader.ReadI32(broken);
    // The screen is saved only before a race that is still to come: race index 0 to 11.
    bool valid = reader.Ok() && reader.AtEnd() && Within(index, 0, LastRace - 1) &&
                 Within(level, int32_t(GameApp::Pipsqueak), int32_t(GameApp::Frenzied)) &&
                 Within(bonus, 0.0f, float(kMostHundredths)) && Within(clock, 0, kMostHundredths) &&
                 Within(score, 0.0f, float(kMostScore)) && Within(broken, 0, kMostBrokenBalls) &&
                 Within(scroll, kLeastStripScroll, kMostStripScroll);
    for (int i = 1; i < RecordCount; ++i)
        valid = valid && Within(times[i], 0, kMostHundredths) && Within(scores[i], 0, kMostScore);
    if (!valid)
        return false;

    raceIndex = index;
    timeBonus = bonus;
    for (int i = 1; i < RecordCount; ++i) {
        raceStartTime[i] = times[i];
        raceStartScore[i] = scores[i];
    }
    stripScroll = scroll;
    rolledBack = wasRolledBack;
    lost = wasLost;
    app->mirrorMode = mirrored;
    app->difficulty = level;
    PlayerRecord& first = app->playerRecords[0];
    first.clock = clock;
    first.score = score;
    first.brokenBalls = broken;
    return true;
}

bool Tournament::Save(const char* path)
{
    if (platform::WriteWholeFile(path, Encode()))
        return true;
    DebugLog::Global().Log("Tournament not saved: %s", path);
    return false;
}

bool Tournament::IsSavedIn(const char* path) const
{
    std::vector<uint8_t> saved;
    if (!platform::ReadWholeFile(path, saved, SaveFileSize + 1) || saved.size() != size_t(SaveFileSize))
        return false;
    std::vector<uint8_t> now = Encode();
    std::copy_n(saved.begin() + kStripScrollAt, sizeof stripScroll, now.begin() + kStripScrollAt);
    return saved == now;
}

bool Tournament::Load(const char* path)
{
    std::vector<uint8_t> bytes;
    platform::ReadWholeFile(path, bytes, SaveFileSize + 1);
    if (!Decode(bytes))
        return false;
    OpenScreen(true);
    return true;
}

void Tournament::Lose()
{
    Tournament* current = app->tournament;
    if (!current)
        return;
    current->lost = true;
    --current->raceIndex;
    current->OpenScreen(false);
}
