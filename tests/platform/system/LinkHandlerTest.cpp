// The link handler is run only from an absolute folder of PATH: an empty PATH or an empty
// entry in it never runs a handler planted in the current folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/system/SystemBase.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// A handler script that writes the link it was given into the file marker.
void PlantHandler(const fs::path& folder, const fs::path& marker)
{
    fs::create_directories(folder);
    const fs::path handler = folder / "xdg-open";
    std::ofstream(handler) << "#!/bin/sh\necho \"$1\" > '" << marker.string() << "'\n";
    fs::permissions(handler, fs::perms::owner_all);
}

// Whether the file appears within a bound (the handler runs in a process of its own).
bool Appears(const fs::path& file)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class LinkHandler : public testing::Test {
protected:
    void SetUp() override
    {
        root = tw_test::NewTemporaryFolder("handler");
        PlantHandler(root / "here", root / "planted-ran");
        PlantHandler(root / "installed", root / "installed-ran");
        fs::create_directories(root / "empty");
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
        savedFolder = fs::current_path();
        fs::current_path(root / "here");
    }
    void TearDown() override
    {
        fs::current_path(savedFolder);
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(root);
    }

    fs::path root;
    fs::path savedFolder;
    std::string savedPath;
};

}  // namespace

TEST_F(LinkHandler, RunsOnlyFromAnAbsoluteFolderOfThePath)
{
    const std::string installed = (root / "installed").string();
    const std::string empty = (root / "empty").string();
    const struct {
        std::string path;
        bool opens;  // the installed handler runs
    } cases[] = {
        {"", false},
        {":", false},
        {empty + ":", false},  // an absolute folder without the handler, then an empty entry
        {".:" + empty, false},
        {"../here:" + empty, false},  // a relative folder
        {":" + installed, true},
        {".:" + installed + ":", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("PATH=" + c.path);
        setenv("PATH", c.path.c_str(), 1);
        fs::remove(root / "installed-ran");
        EXPECT_EQ(platform::LaunchLinkHandler("http://example.org/"), c.opens);
        // The launch returns once the handler has started, or once nothing could be started.
        if (c.opens) {
            EXPECT_TRUE(Appears(root / "installed-ran"));
        }
        EXPECT_FALSE(fs::exists(root / "planted-ran")) << "the handler in the current folder ran";
        fs::remove(root / "planted-ran");
    }
}
