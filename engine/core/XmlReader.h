#pragma once

#include "engine/core/XmlElement.h"

#include <cstddef>
#include <memory>

// A minimal reader of tag pairs over a file or a text: each NextElement returns the next
// element's tag name and raw content; nested elements are read by a second reader over
// that content. No attributes, declarations, comments, entities or self-closing tags.
class XmlReader {
public:
    static constexpr int MaxNameLength = 254;

    // No input: yields nothing until OpenString or OpenFile.
    XmlReader();
    // Reads the file (the path goes through the file resolver); a file that cannot be read, or
    // is larger than maxBytes, yields nothing.
    XmlReader(const char* path, size_t maxBytes);
    virtual ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    bool OpenFile(const char* path, size_t maxBytes);
    void OpenString(const char* text);

    // The next element (the caller deletes it), or null at the end of the input and ever after.
    XmlElement* NextElement();

    // The first top-level element of the text whose name is exactly name, or null.
    static std::unique_ptr<XmlElement> FindElement(const char* text, const char* name);

private:
    // Next input byte, or -1 at the end.
    int NextChar();
    void CloseInput();

    // A file's bytes, or a text up to its terminator.
    char* text = nullptr;
    size_t length = 0;
    size_t position = 0;
    bool atEnd = true;
};
