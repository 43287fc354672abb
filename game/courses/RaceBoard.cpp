#include "game/courses/RaceBoard.h"

#include "game/board/BoardHost.h"
#include "game/courses/BoardLevel1.h"
#include "game/courses/RaceIdentity.h"

RaceBoard::RaceBoard(BoardHost* host, int race)
    : Board(host), identity(RaceIdentity::Of(race) ? RaceIdentity::Of(race) : RaceIdentity::Of(1))
{
    name = identity->gadgetName;
    titleText = identity->title;
    if (host->difficulty != BoardHost::Pipsqueak && !host->practice &&
        identity->race >= RaceIdentity::kFirstUnlockableRace)
        host->raceUnlocked[identity->race - RaceIdentity::kFirstUnlockableRace] = true;
    raceColour = Color(identity->colour[0], identity->colour[1], identity->colour[2], identity->colour[3]);
    LoadRaceData(identity->raceKey);
    songName = identity->songName;
}

void RaceBoard::Load()
{
    LoadLevel(identity->levelName);
    Board::Load();
    SetupLevel();
}

Board* RaceBoard::Create(BoardHost* host, int race)
{
    if (race == 1)
        return new BoardLevel1(host);
    return new RaceBoard(host, race);
}
