// The module and section of an address, checked against the loader's own view (dladdr) and
// the object's section names.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crash/ModuleLookup.h"

namespace {

// The name of section index in the ELF file at path.
std::string SectionName(const std::string& path, int index, uint64_t& address)
{
    std::ifstream in(path, std::ios::binary);
    ElfW(Ehdr) header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    // Section headers are an array of equal entries starting at e_shoff, so entry i lies i entry
    // sizes further on.
    auto section = [&](int i) {
        ElfW(Shdr) entry{};
        in.seekg(std::streamoff(header.e_shoff + i * sizeof entry));
        in.read(reinterpret_cast<char*>(&entry), sizeof entry);
        return entry;
    };
    const ElfW(Shdr) names = section(header.e_shstrndx);
    const ElfW(Shdr) wanted = section(index);
    // This is the address the section was linked at, before the loader moved anything.
    address = wanted.sh_addr;
    std::string name;
    // A section header holds no name, only an offset (sh_name) into the string table that
    // e_shstrndx picks out. The name there ends at a zero byte, which is where getline stops.
    in.seekg(std::streamoff(names.sh_offset + wanted.sh_name));
    std::getline(in, name, '\0');
    return name;
}

// Resolves links, so that two spellings of one file compare equal; a path that cannot be resolved
// gives an empty string.
std::string RealPath(const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? resolved : "";
}

// Kept out of line so that the program has a body of its own for it, with an address to look up.
__attribute__((noinline)) int ProbeFunction(int x) { return x * 3 + 1; }

}  // namespace

TEST(ModuleLookup, CodeOfTheProgramAndOfALibraryLiesInTheirTextSections)
{
    struct Case {
        const char* name;
        uintptr_t address;
    };
    // The + 2 asks for an address inside the function, not the one its symbol names.
    const Case cases[] = {
        {"program", reinterpret_cast<uintptr_t>(&ProbeFunction) + 2},
        {"libc", reinterpret_cast<uintptr_t>(&getpid)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char path[1024];
        int section = -1;
        uint32_t offset = 0;
        ASSERT_TRUE(platform::FindModuleSection(c.address, path, sizeof path, section, offset));
        Dl_info info{};
        ASSERT_NE(dladdr(reinterpret_cast<void*>(c.address), &info), 0);
        EXPECT_EQ(RealPath(path), RealPath(info.dli_fname));
        uint64_t sectionAddress = 0;
        EXPECT_EQ(SectionName(path, section, sectionAddress), ".text");
        // The loader's base plus the section's link address plus the offset is the address.
        const auto* object = reinterpret_cast<const ElfW(Ehdr)*>(info.dli_fbase);
        // An ET_DYN object is moved as a whole when loaded, so its base is added: base 0x50000,
        // section 0x1000 and offset 0x20 make 0x51020. An ET_EXEC program runs where it was
        // linked, and its section addresses are already final.
        const uintptr_t loadBias = object->e_type == ET_DYN ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
        EXPECT_EQ(loadBias + sectionAddress + offset, c.address);
    }
}

TEST(ModuleLookup, AddressesOutsideEveryFileAreNotFound)
{
    std::vector<int> heap(1000);
    int onStack = 0;
    // The first two are too low to be mapped, and the heap and the stack are memory that no file
    // backs.
    const uintptr_t addresses[] = {0, 16, reinterpret_cast<uintptr_t>(heap.data()),
                                   reinterpret_cast<uintptr_t>(&onStack)};
    for (uintptr_t address : addresses) {
        char path[64] = "unchanged";
        int section = 7;
        uint32_t offset = 9;
        EXPECT_FALSE(platform::FindModuleSection(address, path, sizeof path, section, offset)) << address;
    }
}

TEST(ModuleLookup, ALongPathIsCutToTheBuffer)
{
    char path[8];
    int section = 0;
    uint32_t offset = 0;
    ASSERT_TRUE(platform::FindModuleSection(reinterpret_cast<uintptr_t>(&getpid), path, sizeof path, section, offset));
    // Eight bytes hold seven characters and the closing zero, so even a cut path is a proper
    // string.
    EXPECT_EQ(std::string(path).size(), sizeof path - 1);
}
