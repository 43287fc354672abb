#pragma once

namespace platform {

// Hands the heap's free pages back to the system. The heap keeps freed memory for later
// allocations (up to 32 MB of it for the driver's draws, see KeepHeapForDraws), so after a
// large group of objects is let go, such as a level's meshes and textures, the process would
// otherwise stay at the highest size any of them took. The next allocations there fault in
// fresh pages.
void ReturnFreeMemory();

}  // namespace platform
