#pragma once

class GameApp;

// Script steps for sessions that check what follows a race:
//
//     goal [PLAYER]        the player's ball (1 by default) reaches the goal of the race on screen
//     timeout [PLAYER]     the player's clock runs out in the race on screen
//     arenatime TICKS      the timer of the arena on screen is left that many arena ticks
//     ball [PLAYER]        the session log gets the position of the player's ball
void RegisterRaceScriptSteps(GameApp& game);
