#pragma once

#include <cstdint>
#include <vector>

class Board;
class GameApp;

// The progress of whatever game is running: the race or arena number, the board on screen, the
// mode flags, the difficulty time bonus and what the tournament screen and roll back need. It
// builds the boards, and it keeps a tournament in its save file between runs of the program.
class Tournament {
public:
    static constexpr int RecordCount = 16;
    static constexpr int SaveFileSize = 151;
    static constexpr const char* SaveFile = "DATA\\TOURNAMENT.SAV";
    static constexpr int LastRace = 12;

    Tournament(GameApp* app, bool twoPlayer);
    virtual ~Tournament();
    Tournament(const Tournament&) = delete;
    Tournament& operator=(const Tournament&) = delete;

    // Kills the board; then, with showScreen, records player 1's clock and score and opens the
    // tournament screen; otherwise steps to the next race and builds it. Arenas are built
    // without stepping.
    void NextRace(bool showScreen);
    // Builds the arena board of raceIndex (1-12); any other number builds nothing.
    void NextArena();
    // Writes the 151-byte file through a temporary one, so a failed save keeps the previous
    // file; false when it could not be written.
    bool Save(const char* path);
    // Whether the file holds this tournament as Save writes it now, the strip's scroll aside
    // (it only says where the screen's strip stood).
    bool IsSavedIn(const char* path) const;
    // Reads a saved tournament into this one, the game and player 1, then opens the
    // tournament screen. A file that is not exactly 151 bytes with every value in range is
    // refused: nothing is taken from it and false is returned.
    bool Load(const char* path);
    // The tournament was lost: back one race and to the tournament screen, marked lost.
    void Lose();

    // The save file's bytes; the inverse of Decode.
    std::vector<uint8_t> Encode() const;
    // Takes the bytes into this tournament, the game and player 1 when they are a valid save.
    bool Decode(const std::vector<uint8_t>& bytes);

    GameApp* app;           // not owned
    // The mode of play lives in the game, where the boards read it: raceIndex, practice,
    // untimed, twoPlayer and lost are the game's own fields under the tournament's names, so
    // a change on either side is the other's at once.
    int32_t& raceIndex;     // 1-12 (arena number in the arena game); 0 before the first race
    Board* board = nullptr; // owned by the gadget manager; killed when replaced
    bool& practice;
    bool& untimed;
    bool& twoPlayer;
    float timeBonus = 0.0f; // hundredths
    int32_t raceStartTime[RecordCount] = {};
    int32_t raceStartScore[RecordCount] = {};
    int32_t stripScroll = 0;
    bool rolledBack = false;
    bool& lost;
    bool finished = false;

private:
    // Player 1's clock and score at the current race number.
    void RecordRaceStart();
    void AddBoard(Board* made);
    // The race time by difficulty and race number, and every player's record for the race.
    void StartRaceClocks();
    void OpenScreen(bool firstTime);
};
