// tw-frame-sheet OUT.png COLUMNS CELLWIDTH LABEL FRAME.png [LABEL FRAME.png ...]: lays the frames
// out in a grid of COLUMNS, each shrunk to CELLWIDTH pixels wide with its label underneath.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/writers/ByteBuffer.h"
#include "tools/framesheet/FrameSheet.h"

int main(int argc, char** argv)
{
    const int columns = argc > 2 ? std::atoi(argv[2]) : 0, cellWidth = argc > 3 ? std::atoi(argv[3]) : 0;
    if (argc < 6 || (argc - 4) % 2 != 0 || columns < 1 || cellWidth < 16) {
        std::fprintf(stderr, "usage: tw-frame-sheet OUT.png COLUMNS CELLWIDTH LABEL FRAME.png [LABEL FRAME.png ...]\n");
        return 2;
    }
    std::vector<SheetFrame> frames;
    for (int i = 4; i + 1 < argc; i += 2) {
        SheetFrame frame{argv[i], {}};
        if (!content::ReadPng(content::LoadFile(argv[i + 1]), frame.image)) {
            std::fprintf(stderr, "tw-frame-sheet: cannot read %s\n", argv[i + 1]);
            return 1;
        }
        frames.push_back(std::move(frame));
    }
    if (!content::WritePng(argv[1], FrameSheet(frames, columns, cellWidth), false)) {
        std::fprintf(stderr, "tw-frame-sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu frames\n", argv[1], frames.size());
    return 0;
}
