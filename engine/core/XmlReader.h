#pragma once

#include "engine/core/XmlElement.h"

#include <memory>

namespace platform {
class File;
}

// A minimal reader of tag pairs over a file or a text: each NextElement returns the next
// element's tag name and raw content; nested elements are read by a second reader over
// that content. No attributes, declarations, comments, entities or self-closing tags.
class XmlReader {
public:
    static constexpr int MaxNameLength = 254;

    // No input: yields nothing until OpenString or OpenFile.
    XmlReader();
    // Reads the file (the path goes through the file resolver); an unreadable file yields nothing.
    explicit XmlReader(const char* path);
    virtual ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    bool OpenFile(const char* path);
    void OpenString(const char* text);

    // The next element (the caller deletes it), or null at the end of the input and ever after.
    XmlElement* NextElement();

    // The first top-level element of the text whose name is exactly name, or null.
    static std::unique_ptr<XmlElement> FindElement(const char* text, const char* name);

private:
    // Next input byte, or -1 at the end.
    int NextChar();
    void CloseInput();

    bool fromFile = false;
    char* text = nullptr;
    int position = 0;
    std::unique_ptr<platform::File> file;
    bool atEnd = true;

    unsigned char fileBuffer[4096];
    int fileBufferLength = 0;
    int fileBufferPosition = 0;
};
