#pragma once

// An optional engine system the App updates each turn after the others.
class ExtraSystem {
public:
    virtual ~ExtraSystem() = default;
    virtual void Update() {}
};
