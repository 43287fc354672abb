#pragma once
// The whole sample data set. Deterministic: the same bytes on every run.

#include <string>

namespace content {

struct GeneratorResult {
    bool ok = false;
    int files = 0;
    std::string message;
};

// Writes the data set into outDir; the contact sheet goes beside it when sheetPath is not empty.
GeneratorResult GenerateContent(const std::string& outDir, const std::string& sheetPath = "");

}  // namespace content
