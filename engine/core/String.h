#pragma once

// The engine's growable string. Positions and counts are in characters.
//
// A String remembers whether it was last given a null text (the "null flag"); a fresh
// String has that flag set, and appending to such a String assigns instead.
class String {
public:
    String();
    String(const char* text);
    String(const String& other);
    String(String&& other) noexcept;
    virtual ~String();

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;

    int Length() const;
    // Never null: "" when the String holds no text.
    const char* Text() const { return text ? text : ""; }
    bool HasText() const { return text != nullptr; }
    bool IsNull() const { return isNull; }
    int Capacity() const { return capacity; }

    // Writable buffer of Capacity() bytes (null without text). The cached length is
    // recounted at the next use, so callers may write a terminated text into it.
    char* Buffer();

    void Assign(const char* source);
    void Assign(const char* source, int n);
    void AssignString(const String& other);

    void Append(const char* source);
    void Append(const char* source, int n);
    void Append(const String& other);
    void AppendRepeated(char character, int count);

    void Reserve(int n);
    void Clear();

    String Substring(int start, int count) const;
    void Delete(int position, int count);
    void Insert(const char* source, int position);
    void Truncate(int n);

    // printf-style subset (see String.cpp). The result is bounded: every field is at most
    // 999 characters wide, floating-point fields at most 255. "%n" is not supported.
    void Format(const char* format, ...);

    // Appends "<tag>value</tag>".
    void AppendXmlElement(const String& tag, const String& value);

private:
    void Replace(char* newText, int newCapacity, int newLength);

    char* text = nullptr;
    int capacity = 0;
    mutable bool lengthStale = false;
    mutable int length = 0;
    bool isNull = true;
};

// One line "name: content\r\n" for each element an XmlReader reads from the text.
String XmlToText(const String& xml);
