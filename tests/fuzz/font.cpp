// Bitmap font descriptions ("font.description"), then drawing, measuring and wrapping with them.
#include "engine/graphics/Font.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Graphics& graphics = fuzz::SharedGraphics();
    fuzz::FreshHeadlessSystem();
    // The description must be on disk before the Font is made, since the Font is given only the
    // folder's path.
    fuzz::InputFile(data, size, "font/font.description");
    Font font(&graphics, (fuzz::Scratch() + "/font").c_str());
    // Besides plain characters, a line break and two bytes above 0x7F, which are negative where
    // char is signed.
    const char* text = "Ab C\nxyz 0123 \x80\xff";
    for (float scale : {1.0f, 0.5f, 3.0f}) {
        font.scale = scale;
        font.Draw(text, 10.0f, 20.0f, Color(1, 1, 1, 1));
        font.Width(text);
        float w = 0, h = 0;
        font.Measure(text, w, h);
        // The size goes along with the buffer, as the wrapped text has to fit in 64 bytes.
        char wrapped[64];
        font.WordWrap(text, 40.0f, wrapped, sizeof wrapped);
        font.Draw3D(text, Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, -1, 0), Vector(0, 0, -1), Color(1, 1, 1, 1));
    }
    return 0;
}
