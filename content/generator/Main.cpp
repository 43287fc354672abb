// tw-content-gen OUTDIR: writes the sample data set, and a contact sheet beside OUTDIR.

#include "content/generator/Generator.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    // An option is never a folder name: "--help" and typos get the usage, not a folder.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: tw-content-gen OUTDIR\n");
        return 2;
    }
    std::filesystem::path out(argv[1]);
    std::filesystem::path sheet = std::filesystem::absolute(out).parent_path() / "contact-sheet.png";
    auto start = std::chrono::steady_clock::now();
    content::GeneratorResult result = content::GenerateContent(out.string(), sheet.string());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.ok) {
        std::fprintf(stderr, "tw-content-gen: %s\n", result.message.c_str());
        return 1;
    }
    std::printf("tw-content-gen: %d files in %.1f s; contact sheet %s\n", result.files, seconds, sheet.string().c_str());
    return 0;
}
