#pragma once

class Ball;
class Board;
class List;
struct TriggerHit;

// A ball that reached a catapult's cup ("E:CATAPULTBOTTOM") while it can be steered: its control
// goes and every listed catapult whose collision the hit touched takes it, with a sound each.
void CatapultBottom(Board& board, const List& catapults, Ball& ball, const TriggerHit& hit);
