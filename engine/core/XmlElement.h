#pragma once

#include "engine/core/String.h"

// One element read by an XmlReader: its tag name and the raw text between its tags.
class XmlElement {
public:
    XmlElement(const char* name, const char* content) : name(name), content(content) {}
    virtual ~XmlElement() = default;

    const char* Name() const { return name.Text(); }
    const char* Content() const { return content.Text(); }

    String name;
    String content;
    // Its closing tag was read; false when the input ended first.
    bool closed = false;
};
