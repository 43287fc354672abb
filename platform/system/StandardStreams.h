#pragma once

namespace platform {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed. Run first at start:
// a program started with a standard stream closed would otherwise give that number to the
// next file it opens (a save's temporary), and every line written to stderr would go there.
void OpenClosedStandardStreams();

}  // namespace platform
