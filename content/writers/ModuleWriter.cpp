/*
 * Lays out a four-channel module in memory and saves it: title, 31 sample headers, order list,
 * "M.K." mark, patterns, then the sample data. Fields are found by position alone, so missing
 * samples, orders and patterns are filled with defaults rather than left out. The 16-bit fields
 * are big-endian, and sample lengths and loops count words of two bytes.
 */
#include "content/writers/ModuleWriter.h"

#include <algorithm>

namespace content {

namespace {

// Twelve steps halve the period: note 0 has 856, note 12 has 428 and note 24 has 214.
const int kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                          428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                          214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

void FixedText(ByteBuffer& out, const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out.U8(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

}  // namespace

int ModPeriod(int note) { return kPeriods[std::clamp(note, 0, 35)]; }

Bytes EncodeMod(const ModFile& module) {
    ByteBuffer out;
    FixedText(out, module.title, 20);
    for (int i = 0; i < 31; ++i) {
        ModSample none;
        const ModSample& s = i < static_cast<int>(module.samples.size()) ? module.samples[i] : none;
        FixedText(out, s.name, 22);
        out.U16BE(static_cast<std::uint16_t>(s.data.size() / 2));
        // The low four bits keep the sign as two's complement: -1 becomes 15.
        out.U8(static_cast<std::uint8_t>(s.finetune & 0x0f));
        out.U8(static_cast<std::uint8_t>(std::clamp(s.volume, 0, 64)));
        out.U16BE(static_cast<std::uint16_t>(s.loopStart / 2));
        // A loop length of one word stands for no loop.
        out.U16BE(static_cast<std::uint16_t>(s.loopLength > 0 ? s.loopLength / 2 : 1));
    }
    out.U8(static_cast<std::uint8_t>(module.orders.size()));
    out.U8(127);
    int highest = 0;
    for (int i = 0; i < 128; ++i) {
        int order = i < static_cast<int>(module.orders.size()) ? module.orders[i] : 0;
        highest = std::max(highest, order);
        out.U8(static_cast<std::uint8_t>(order));
    }
    out.Text("M.K.");
    // An order may name a pattern past the list: orders 0 and 3 with two patterns give max(4, 2) =
    // 4, the last two empty.
    int patterns = std::max(highest + 1, static_cast<int>(module.patterns.size()));
    for (int p = 0; p < patterns; ++p) {
        ModPattern empty;
        const ModPattern& pattern = p < static_cast<int>(module.patterns.size()) ? module.patterns[p] : empty;
        for (int row = 0; row < 64; ++row)
            for (int ch = 0; ch < 4; ++ch) {
                const ModCell& c = pattern.cells[row][ch];
                // The sample number is split over two bytes: sample 31 (0x1f) with period 428
                // (0x1ac) gives 0x11, 0xac, and a third byte that starts with 0xf.
                out.U8(static_cast<std::uint8_t>((c.sample & 0xf0) | ((c.period >> 8) & 0x0f)));
                out.U8(static_cast<std::uint8_t>(c.period & 0xff));
                out.U8(static_cast<std::uint8_t>(((c.sample & 0x0f) << 4) | (c.effect & 0x0f)));
                out.U8(static_cast<std::uint8_t>(c.param & 0xff));
            }
    }
    // An odd last byte is dropped, to match the word count in the sample's header.
    for (const ModSample& s : module.samples)
        for (std::size_t i = 0; i < s.data.size() / 2 * 2; ++i) out.U8(static_cast<std::uint8_t>(s.data[i]));
    return out.bytes;
}

bool WriteMod(const std::string& path, const ModFile& module) { return SaveFile(path, EncodeMod(module)); }

}  // namespace content
