#pragma once
// The objects of one class a board has attached, in the order it attached them.

#include <vector>

#include "game/board/Board.h"
#include "world/level/MeshWorld.h"

template <class T>
std::vector<T*> AttachedOf(const Board& board)
{
    std::vector<T*> found;
    for (int i = 0; i < board.attachedObjects.Count(); ++i) {
        if (auto* object = dynamic_cast<T*>(static_cast<MeshWorld*>(board.attachedObjects.Get(i))))
            found.push_back(object);
    }
    return found;
}
