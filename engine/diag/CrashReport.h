#pragma once

#include <cstdint>

// The text of a crash report, built in a fixed buffer without allocating, so that a fault
// filter can build it: a sequence of elements "<TAG>value</TAG>" without a root. Whatever
// bytes a value holds, the report inside a root element is well-formed XML 1.0 and reads back
// to the value: markup characters and carriage returns are written as references, and each
// byte that is not part of a UTF-8 character XML can hold becomes U+FFFD. A value longer
// than MaxValue bytes is cut after its last whole character that fits. A report that would
// not fit is cut at an element's end.
class CrashReport {
public:
    static constexpr int Capacity = 16384;
    // Longest value an element keeps, in bytes of the value.
    static constexpr int MaxValue = 2048;

    void Clear();
    void Assign(const char* text);
    void AppendElement(const char* tag, const char* value);

    const char* Text() const { return text; }
    int Length() const { return length; }

    // A small fixed text for building one value: numbers and words, never allocating.
    class Value {
    public:
        Value& Add(const char* text);
        // Decimal, at least minDigits digits (zeros in front).
        Value& AddDecimal(uint64_t number, int minDigits = 1);
        // Decimal with a "-" for negatives.
        Value& AddSigned(int64_t number);
        // Upper-case hexadecimal, at least minDigits digits.
        Value& AddHex(uint64_t number, int minDigits = 1);
        const char* Text() const { return text; }

    private:
        Value& AddDigits(uint64_t number, unsigned base, int minDigits);
        char text[128] = {};
        int length = 0;
    };

private:
    bool Fits(const char* tag, const char* value) const;
    void Put(const char* piece);
    void Put(const char* piece, int bytes);

    char text[Capacity] = {};
    int length = 0;
};
