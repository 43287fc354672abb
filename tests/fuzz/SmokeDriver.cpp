// The main of a harness in the sanitizer build, where libFuzzer is not at hand: a short run
// that takes the empty input and a one-byte input, every seed, then a fixed number of inputs
// mutated from the seeds with a fixed random seed, so that every run takes the same inputs.
//     fuzz_NAME [-runs=N] [-seed=N] FOLDER...
// It fails when a seed folder holds no seed, and when fewer inputs ran than the seeds; a
// finding of the sanitizers ends it at once, the input kept as fuzz-NAME-finding in the current
// folder.
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;
using Input = std::vector<uint8_t>;

// Mutated inputs grow to the largest seed or this, whichever is larger.
constexpr size_t kLeastMaxLength = 4096;
constexpr int kMostMutationsAtOnce = 4;

const Input* gCurrent = nullptr;
std::string gFindingFile;
long gRan = 0;
long gLeast = 0;
bool gFinished = false;

void KeepCurrentInput()
{
    if (!gCurrent)
        return;
    if (FILE* out = std::fopen(gFindingFile.c_str(), "wb")) {
        if (!gCurrent->empty())
            std::fwrite(gCurrent->data(), 1, gCurrent->size(), out);
        std::fclose(out);
        std::fprintf(stderr, "fuzz: the input is kept in %s\n", gFindingFile.c_str());
    }
}

// A harness that ends the process itself (an exit on some input) has not run the rest.
void CheckFinished()
{
    if (gFinished)
        return;
    std::fprintf(stderr, "fuzz: the harness ended the run after %ld inputs, fewer than its %ld fixed inputs and seeds\n",
                 gRan, gLeast);
    KeepCurrentInput();
    std::_Exit(1);
}

// The fixed values a reader's limits meet most often: zero, one, the ends of the signed and
// unsigned ranges.
const uint32_t kEdgeWords[] = {0, 1, 0x7f, 0x80, 0xff, 0x7fff, 0x8000, 0xffff, 0x7fffffff, 0x80000000, 0xffffffff};
// Characters of the text formats (tags, numbers, steps, values).
const char kTextBytes[] = "<>/ \n\r\t=0123456789.-+:\"%#";

class Mutator {
public:
    Mutator(const std::vector<Input>& seeds, size_t maxLength, uint32_t seed)
        : seeds(seeds), maxLength(maxLength), random(seed)
    {
    }

    Input Next()
    {
        Input input = seeds[Below(seeds.size())];
        const size_t count = 1 + Below(kMostMutationsAtOnce);
        for (size_t i = 0; i < count; ++i)
            MutateOnce(input);
        if (input.size() > maxLength)
            input.resize(maxLength);
        return input;
    }

private:
    size_t Below(size_t bound) { return bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, bound - 1)(random); }
    uint8_t AnyByte() { return uint8_t(Below(256)); }

    void MutateOnce(Input& input)
    {
        const size_t at = Below(input.size() + 1);
        switch (Below(9)) {
        case 0:  // flip a bit
            if (at < input.size())
                input[at] ^= uint8_t(1u << Below(8));
            break;
        case 1:  // any byte
            if (at < input.size())
                input[at] = AnyByte();
            break;
        case 2: {  // an edge value, little-endian, over what is there
            const uint32_t word = kEdgeWords[Below(std::size(kEdgeWords))];
            for (size_t b = 0; b < 4 && at + b < input.size(); ++b)
                input[at + b] = uint8_t(word >> (8 * b));
            break;
        }
        case 3:  // a character of the text formats, inserted
            input.insert(input.begin() + long(at), uint8_t(kTextBytes[Below(sizeof kTextBytes - 1)]));
            break;
        case 4:  // a few bytes inserted
            input.insert(input.begin() + long(at), 1 + Below(8), AnyByte());
            break;
        case 5:  // a piece erased
            input.erase(input.begin() + long(at), input.begin() + long(std::min(input.size(), at + 1 + Below(64))));
            break;
        case 6: {  // a piece copied elsewhere
            if (input.empty())
                break;
            const size_t from = Below(input.size());
            const Input piece(input.begin() + long(from), input.begin() + long(std::min(input.size(), from + 1 + Below(64))));
            input.insert(input.begin() + long(at), piece.begin(), piece.end());
            break;
        }
        case 7:  // cut short
            input.resize(at);
            break;
        default: {  // the head of this one and the tail of another
            const Input& other = seeds[Below(seeds.size())];
            const size_t from = Below(other.size() + 1);
            input.resize(at);
            input.insert(input.end(), other.begin() + long(from), other.end());
            break;
        }
        }
    }

    const std::vector<Input>& seeds;
    size_t maxLength;
    std::mt19937 random;
};

bool ReadInput(const fs::path& file, Input& out)
{
    std::ifstream in(file, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bool(in) || in.eof();
}

// Runs one input, where the sanitizers can find it.
void Run(const Input& input)
{
    gCurrent = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    gCurrent = nullptr;
    ++gRan;
}

}  // namespace

int main(int argc, char** argv)
{
    long runs = 1000;
    uint32_t seed = 1;
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-runs=", 0) == 0)
            runs = std::strtol(arg.c_str() + 6, nullptr, 10);
        else if (arg.rfind("-seed=", 0) == 0)
            seed = uint32_t(std::strtoul(arg.c_str() + 6, nullptr, 10));
        else if (arg[0] != '-')
            folders.emplace_back(arg);
        else {
            std::fprintf(stderr, "usage: %s [-runs=N] [-seed=N] FOLDER...\n", argv[0]);
            return 2;
        }
    }
    const std::string name = fs::path(argv[0]).filename().string();
    gFindingFile = (fs::current_path() / (name + "-finding")).string();
    __sanitizer_set_death_callback(KeepCurrentInput);

    std::vector<Input> seeds;
    for (const fs::path& folder : folders) {
        std::vector<fs::path> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        if (files.empty()) {
            std::fprintf(stderr, "fuzz: %s: no seeds in %s (scripts/fuzz seeds)\n", name.c_str(), folder.c_str());
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            seeds.emplace_back();
            if (!ReadInput(file, seeds.back())) {
                std::fprintf(stderr, "fuzz: %s: cannot read %s\n", name.c_str(), file.c_str());
                return 1;
            }
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "fuzz: %s: no seed folder given\n", name.c_str());
        return 2;
    }
    size_t maxLength = kLeastMaxLength;
    for (const Input& input : seeds)
        maxLength = std::max(maxLength, input.size());

    // The harnesses write their inputs as files below the temporary folder: one of this run's own.
    std::string scratch = (fs::temp_directory_path() / "tw-fuzz-smoke-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::perror("fuzz: scratch folder");
        return 1;
    }
    setenv("TMPDIR", scratch.c_str(), 1);

    gLeast = long(seeds.size()) + 2;
    std::atexit(CheckFinished);
    Run({});
    Run({'<'});
    for (const Input& input : seeds)
        Run(input);
    Mutator mutator(seeds, maxLength, seed);
    for (long i = 0; i < runs; ++i)
        Run(mutator.Next());
    gFinished = true;

    fs::remove_all(scratch);
    std::printf("fuzz: %s ran %ld inputs: the empty and a one-byte input, %zu seeds, %ld mutated (seed %u)\n",
                name.c_str(), gRan, seeds.size(), runs, seed);
    return 0;
}
