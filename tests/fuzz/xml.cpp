// The tag reader, over a text and over the elements nested in it, and the text of a report.
#include <cstdint>
#include <string>

#include "engine/core/String.h"
#include "engine/core/XmlElement.h"
#include "engine/core/XmlReader.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

constexpr int kMaxDepth = 4;

void ReadAll(const std::string& text, int depth)
{
    XmlReader reader;
    reader.OpenString(text.c_str());
    while (XmlElement* element = reader.NextElement()) {
        if (depth < kMaxDepth)
            ReadAll(element->content.Text(), depth + 1);
        delete element;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAll(text.c_str(), 0);
    XmlToText(String(text.c_str()));
    // The same text as a file.
    const std::string path = fuzz::InputFile(data, size, "input.xml");
    XmlReader file(path.c_str(), size);
    while (XmlElement* element = file.NextElement())
        delete element;
    return 0;
}
