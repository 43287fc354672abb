#pragma once
// The game as a direct start uses it: every global resource loaded at once in place of the
// loading screen, in a scratch folder that links the generated sample data.

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/gadget/LoaderGadget.h"
#include "engine/gadget/LoaderItem.h"
#include "shell/app/GameApp.h"

class DirectStartGame : public GameApp {
public:
    void LoadResources() override
    {
        LoaderGadget loader(this);
        loader.callFinish = false;
        QueueGlobalResources(&loader);
        for (int i = 0; i < loader.items.Count(); ++i)
            loader.LoadItem(static_cast<LoaderItem*>(loader.items.Get(i)));
    }

    // Counted, so tests see when a race is over and what comes next would open.
    void OnRaceOver(Board* board) override
    {
        ++raceOverCount;
        GameApp::OnRaceOver(board);
    }

    int raceOverCount = 0;
};

// A new folder under /tmp whose entries link those of the sample data folder; empty when the
// data is missing.
inline std::filesystem::path LinkSampleData(const std::filesystem::path& data, const char* prefix)
{
    namespace fs = std::filesystem;
    if (!fs::is_directory(data))
        return {};
    std::string pattern = "/tmp/" + std::string(prefix) + "-XXXXXX";
    const fs::path folder = mkdtemp(pattern.data());
    for (const auto& entry : fs::directory_iterator(data))
        fs::create_symlink(entry.path(), folder / entry.path().filename());
    return folder;
}
