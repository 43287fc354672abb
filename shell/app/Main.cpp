#include <cstdlib>
#include <string>

#include "engine/app/GlobalObjects.h"
#include "platform/backends/Backends.h"
#include "platform/files/DataFolder.h"
#include "platform/system/StandardStreams.h"
#include "shell/app/CrashTestHook.h"
#include "shell/app/GameApp.h"

namespace {

// First of all: a closed standard stream must not hand its number to a file the game opens.
const bool standardStreamsOpen = (platform::OpenClosedStandardStreams(), true);
// A backend variable with a value none of its backends has ends the program before it starts.
const bool backendsChecked = (platform::CheckBackendVariables(), true);

// Before anything reads or writes a file: the game's files lie in its data folder, wherever
// it was started from.
const bool dataFolderFound = platform::UseGameDataFolder() || (std::exit(1), false);

// The program-wide objects first (the crash reporter among them, so a crash from here on is
// reported), the game last: it is destroyed first at exit.
const bool globalObjectsBuilt = (GlobalObjects::Construct(), true);
const bool startupTestHookRan = CrashTestHook::BeforeApp();
GameApp theGame;

}  // namespace

int main(int argc, char** argv)
{
    (void)standardStreamsOpen;
    (void)backendsChecked;
    (void)dataFolderFound;
    (void)globalObjectsBuilt;
    (void)startupTestHookRan;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    theGame.Initialize(nullptr, commandLine.c_str());
    CrashTestHook::Attach(theGame);
    theGame.Run();
    theGame.quit = true;
    theGame.SaveSettings();
    return 0;
}
