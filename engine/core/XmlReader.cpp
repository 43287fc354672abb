/*
 * Reads a file or a string into one owned, zero-terminated buffer and cuts it into top-level
 * elements in a single forward pass. Both openers drop the former input first, so a reader can be
 * reused. NextElement pulls bytes through NextChar, which alone advances the position, and stops
 * right after a closing tag, where the next call goes on. Once atEnd is set, it yields null until
 * another input is opened.
 */
#include "engine/core/XmlReader.h"

#include "platform/files/Files.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The text at a is part of a larger buffer and not zero-terminated, so the lengths are compared
// first. Only A to Z are folded; other bytes must match exactly.
bool EqualsIgnoringCase(const char* a, int aLength, const std::string& b)
{
    if (aLength != static_cast<int>(b.size()))
        return false;
    for (int i = 0; i < aLength; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z')
            y = y - 'A' + 'a';
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

XmlReader::XmlReader() = default;

XmlReader::XmlReader(const char* path, size_t maxBytes)
{
    OpenFile(path, maxBytes);
}

XmlReader::~XmlReader()
{
    CloseInput();
}

void XmlReader::CloseInput()
{
    delete[] text;
    text = nullptr;
    length = 0;
    position = 0;
}

bool XmlReader::OpenFile(const char* path, size_t maxBytes)
{
    CloseInput();
    std::vector<uint8_t> bytes;
    atEnd = !path || !platform::ReadWholeFile(path, bytes, maxBytes);
    if (atEnd)
        return false;
    length = bytes.size();
    text = new char[length + 1];
    // An empty file has no bytes to copy from (data() may be null).
    if (length > 0)
        std::memcpy(text, bytes.data(), length);
    text[length] = '\0';
    return true;
}

void XmlReader::OpenString(const char* source)
{
    CloseInput();
    if (!source)
        source = "";
    length = std::strlen(source);
    text = new char[length + 1];
    std::memcpy(text, source, length + 1);
    atEnd = false;
}

int XmlReader::NextChar()
{
    if (!text || position >= length)
        return -1;
    // The unsigned cast keeps byte 0xFF (255) apart from the end mark -1, and keeps UTF-8 bytes
    // from counting as control characters in NextElement.
    return static_cast<unsigned char>(text[position++]);
}

XmlElement* XmlReader::NextElement()
{
    if (atEnd)
        return nullptr;

    int c;
    do {
        c = NextChar();
    } while (c != -1 && c != '<');
    if (c == -1) {
        atEnd = true;
        return nullptr;
    }

    // Names longer than the field are cut; the rest of the name is still consumed.
    std::string name;
    for (;;) {
        c = NextChar();
        if (c == -1) {
            atEnd = true;
            return nullptr;
        }
        if (c == '>')
            break;
        if (static_cast<int>(name.size()) < MaxNameLength)
            name.push_back(static_cast<char>(c));
    }
    const std::string closing = "/" + name;

    // The tag text is compared in place inside the content, so no tag buffer can overflow.
    std::string content;
    content.reserve(1024);
    long tagStart = -1;
    bool closed = false;
    for (;;) {
        c = NextChar();
        if (c == -1) {
            atEnd = true;
            break;
        }
        // Line breaks, tabs and other control bytes never enter the content, so a closing tag
        // broken across lines still matches.
        if (c < ' ')
            continue;
        if (c == '<') {
            tagStart = static_cast<long>(content.size());
        } else if (c == '>' && tagStart >= 0) {
            // For "<A>x</A>" the content is "x</A" when the last '>' arrives: tagStart is 1, the
            // tag is the 2 bytes "/A", and the resize leaves "x".
            const char* tag = content.data() + tagStart + 1;
            const int tagLength = static_cast<int>(content.size() - tagStart - 1);
            if (EqualsIgnoringCase(tag, tagLength, closing)) {
                content.resize(tagStart);
                closed = true;
                break;
            }
            tagStart = -1;
        }
        content.push_back(static_cast<char>(c));
    }
    auto* element = new XmlElement(name.c_str(), content.c_str());
    // Input that ends before the closing tag still yields the element, with the content read so
    // far and closed false.
    element->closed = closed;
    return element;
}

std::unique_ptr<XmlElement> XmlReader::FindElement(const char* text, const char* name)
{
    XmlReader reader;
    reader.OpenString(text);
    while (std::unique_ptr<XmlElement> element{reader.NextElement()}) {
        if (std::strcmp(element->Name(), name ? name : "") == 0)
            return element;
    }
    return nullptr;
}
