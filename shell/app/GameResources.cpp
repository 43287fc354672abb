// The global resources' loading queue and the three players of the music module.

#include "shell/app/GameApp.h"

#include "engine/audio/Music.h"
#include "engine/gadget/GadgetManager.h"
#include "shell/app/GlobalResourceQueue.h"
#include "shell/screens/LoadingScreen.h"

// The queue is filled before the gadget manager gets the screen, so the screen never runs with an
// empty list.
void GameApp::LoadResources()
{
    LoadingScreen* screen = new LoadingScreen(this);
    loadingScreen = screen;
    QueueGlobalResources(*this, screen);
    gadgetManager->Add(screen);
}

void GameApp::PlaySong(const char* name, bool loop, float fadeSeconds)
{
    if (!gameMusic || !name)
        return;
    if (fadeSeconds > 0.0f)
        gameMusic->FadeInSong(name, fadeSeconds, loop);
    else
        gameMusic->PlaySong(loop, name);
}

void GameApp::FadeOutMusic(Music* music, float length)
{
    if (!music)
        return;
    music->fadingIn = false;
    music->fadingOut = true;
    // The length must be above zero, as it is divided by. With an updateRate of 100 and a length
    // of 0.5, the step is 100 / 50 * 0.01 = 0.02.
    music->fadeStep = static_cast<float>(updateRate) / (length * 100.0f) * 0.01f;
}

void GameApp::FadeOutSong(float seconds)
{
    FadeOutMusic(gameMusic, seconds);
}
