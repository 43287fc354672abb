/*
 * Keeps one table of the pictures, fonts, meshes, level pieces and sounds that the game holds
 * globally, and drives both their loading and their freeing from it. Each entry pairs a source,
 * which is a file name or another slot, with the byte offset of a pointer in GlobalResources, so
 * one loop can serve members of many types. QueueGlobalResources passes the entries to a loader in
 * table order, and the loader fills the slots through the addresses it was given.
 * LoadGlobalResourcesAtOnce runs such a loader to its end in one call. FreeGlobalResources walks
 * the same table and leaves the slots null.
 */
#include "shell/app/GlobalResourceQueue.h"

#include "engine/gadget/LoaderGadget.h"
#include "engine/gadget/LoaderItem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/Model.h"

namespace {

// Gives a member's byte offset within GlobalResources. The offset carries no type, so the kind
// beside it in the table has to match the member's real pointer type; the compiler does not check
// this.
#define SLOT(field) offsetof(GlobalResources, field)

using K = ResourceKind;
// Names for the last argument of TextureItem, so that a table line can be read without looking up
// what true or false means there.
constexpr bool kShared = false;
// Needed where one file fills two slots that must not be the same object. The file
// sign-bewarethetar.png is loaded shared for signTexture and unique for signPlainTexture;
// GameApp::SetMirror then overwrites the picture of the first and later restores it from the
// second.
constexpr bool kUnique = true;

// The members after the slot are left at their defaults here, as the sprite case of
// QueueGlobalResources does not read them.
GlobalResourceItem SpriteItem(size_t slot, const char* file) { return {K::Sprite, file, slot}; }
// A font is named by its folder, not by a single file, though the name travels in the same file
// member.
GlobalResourceItem FontItem(size_t slot, const char* folder) { return {K::Font, folder, slot}; }
// The unique flag has no default, so every texture line has to say which kind of load it wants.
GlobalResourceItem TextureItem(size_t slot, const char* file, bool unique) { return {K::Texture, file, slot, unique}; }
// Mesh names are written without an extension, unlike those of sprites and textures.
GlobalResourceItem MeshItem(size_t slot, const char* name) { return {K::Mesh, name, slot}; }
// The slot of a world can also serve as the source of a collision entry, so it has to be queued
// ahead of that entry.
GlobalResourceItem WorldItem(size_t slot, const char* name) { return {K::WorldMesh, name, slot}; }
// A collision mesh has no file of its own: it is built from the world whose slot offset is given
// as the source. For trapdoor1Collision that is the slot of trapdoor1World. The false and 0 only
// fill the texture and sound members that stand before the source.
GlobalResourceItem CollisionItem(size_t slot, size_t world) { return {K::CollisionMesh, nullptr, slot, false, 0, world}; }
// The last value is passed on as the sound's extra channels, for example 10 for the collide sound
// and 1 for the chomp. The false fills the texture flag, which sounds do not use.
GlobalResourceItem SoundItem(size_t slot, const char* name, int extra) { return {K::Sound, name, slot, false, extra}; }

// The order matters: the title pictures and fonts come first so the loading screen can show
// the title from its first frames, and every world comes before its collision mesh.
const GlobalResourceItem kQueue[] = {
    // Fonts and title pictures.
    SpriteItem(SLOT(titleTextLeftSprite), "titletext-left.png"),
    SpriteItem(SLOT(titleTextRightSprite), "titletext-right.png"),
    FontItem(SLOT(fontShowcard28), "fonts\\showcardgothic28"),
    FontItem(SLOT(fontArialNarrow12), "fonts\\arialnarrow12bold"),
    FontItem(SLOT(fontShowcard14), "fonts\\showcardgothic14"),
    FontItem(SLOT(fontShowcard72), "fonts\\showcardgothic72"),
    SpriteItem(SLOT(mascot1Sprite), "textures\\mascot1.png"),
    FontItem(SLOT(fontShowcard16), "fonts\\showcardgothic16"),
    SpriteItem(SLOT(mascot2Sprite), "textures\\mascot2.png"),
    SpriteItem(SLOT(mascot3Sprite), "textures\\mascot3.png"),

    // Blot pictures; sign, goal and lock textures.
    SpriteItem(SLOT(blueBlotSprite), "blueblot.png"),
    SpriteItem(SLOT(blueBlot2Sprite), "blueblot2.png"),
    SpriteItem(SLOT(blueCircleSprite), "bluecircle.png"),
    TextureItem(SLOT(signTexture), "sign-bewarethetar.png", kShared),
    TextureItem(SLOT(signPlainTexture), "sign-bewarethetar.png", kUnique),
    TextureItem(SLOT(signMirroredTexture), "sign-bewarethetar-mirrored.png", kShared),
    TextureItem(SLOT(goalTexture), "goal.png", kShared),
    TextureItem(SLOT(goalPlainTexture), "goal.png", kUnique),
    TextureItem(SLOT(goalLitTexture), "goal-lit.png", kUnique),
    TextureItem(SLOT(goalMirroredTexture), "goal-mirrored.png", kUnique),
    TextureItem(SLOT(goalLitMirroredTexture), "goal-lit-mirrored.png", kUnique),
    TextureItem(SLOT(lockTileTexture), "locktile.png", kShared),
    TextureItem(SLOT(lockTileLockedTexture), "locktile.png", kUnique),
    TextureItem(SLOT(lockTileUnlockedTexture), "locktile2.png", kUnique),

    // Round-goal, arrow and floor-tile textures.
    TextureItem(SLOT(roundGoalTexture), "goal-round.png", kShared),
    TextureItem(SLOT(roundGoalPlainTexture), "goal-round.png", kUnique),
    TextureItem(SLOT(roundGoalLitTexture), "goal-round-lit.png", kUnique),
    TextureItem(SLOT(roundGoalMirroredTexture), "goal-round-mirrored.png", kUnique),
    TextureItem(SLOT(roundGoalLitMirroredTexture), "goal-round-lit-mirrored.png", kUnique),
    TextureItem(SLOT(arrowTexture), "arrow1.png", kShared),
    TextureItem(SLOT(arrowPlainTexture), "arrow1.png", kUnique),
    TextureItem(SLOT(arrowMirroredTexture), "arrow1-mirrored.png", kShared),
    TextureItem(SLOT(floorTextures[0]), "pinkchecker.bmp", kShared),
    TextureItem(SLOT(floorTextures[1]), "bluechecker.bmp", kShared),
    TextureItem(SLOT(floorTextures[2]), "bluebrick.png", kShared),
    TextureItem(SLOT(floorTextures[3]), "greenchecker.bmp", kShared),
    TextureItem(SLOT(floorTextures[4]), "greenbrick.png", kShared),
    TextureItem(SLOT(floorTextures[5]), "yelllowchecker.png", kShared),
    TextureItem(SLOT(floorTextures[6]), "greyoutlinechecker.png", kShared),
    TextureItem(SLOT(floorTextures[7]), "redchecker.bmp", kShared),
    TextureItem(SLOT(floorTextures[8]), "redbrick.png", kShared),
    TextureItem(SLOT(floorTextures[9]), "orangechecker.bmp", kShared),
    TextureItem(SLOT(floorTextures[10]), "orangebrick.png", kShared),
    TextureItem(SLOT(floorTextures[11]), "brightgreenchecker.bmp", kShared),
    TextureItem(SLOT(floorTextures[12]), "brightgreenbrick.png", kShared),
    TextureItem(SLOT(floorTextures[13]), "toobchecker.png", kShared),
    TextureItem(SLOT(floorTextures[14]), "toobbrick.png", kShared),
    TextureItem(SLOT(floorTextures[15]), "skychecker.png", kShared),
    TextureItem(SLOT(floorTextures[16]), "purplechecker.bmp", kShared),
    TextureItem(SLOT(floorTextures[17]), "purplebrick.png", kShared),
    TextureItem(SLOT(floorTextures[18]), "brownbrick.png", kShared),

    // Ball and rodent meshes.
    MeshItem(SLOT(sphereMesh), "Meshes\\Sphere"),
    MeshItem(SLOT(sphereBreak1Mesh), "Meshes\\SphereBreak1"),
    MeshItem(SLOT(sphereBreak2Mesh), "Meshes\\SphereBreak2"),
    MeshItem(SLOT(glareMesh), "Meshes\\RBGlare"),
    MeshItem(SLOT(tarSphereMesh), "Meshes\\Sphere+Tar"),
    MeshItem(SLOT(whiskitWaitingMesh), "Meshes\\Whiskit-Waiting"),
    MeshItem(SLOT(whiskitTrot1Mesh), "Meshes\\Whiskit-trot1"),
    MeshItem(SLOT(whiskitTrot2Mesh), "Meshes\\Whiskit-trot2"),
    MeshItem(SLOT(whiskitTrot3Mesh), "Meshes\\Whiskit-trot3"),
    MeshItem(SLOT(eightBallMesh), "Meshes\\8Ball"),
    MeshItem(SLOT(funBallMesh), "Meshes\\FunBall"),
    MeshItem(SLOT(bellMesh), "Meshes\\Bell"),
    MeshItem(SLOT(dizzyMesh), "Meshes\\Dizzy"),

    // Level pieces and object meshes.
    WorldItem(SLOT(mouseTrapWorld), "Levels\\MouseTrap"),
    WorldItem(SLOT(secretWorld), "Levels\\Secret"),
    WorldItem(SLOT(secretUnlockWorld), "Levels\\Secret-Unlock"),
    CollisionItem(SLOT(mouseTrapCollision), SLOT(mouseTrapWorld)),
    WorldItem(SLOT(trapdoor1World), "Levels\\Level4-Trapdoor1"),
    WorldItem(SLOT(trapdoor2World), "Levels\\Level4-Trapdoor2"),
    CollisionItem(SLOT(trapdoor1Collision), SLOT(trapdoor1World)),
    CollisionItem(SLOT(trapdoor2Collision), SLOT(trapdoor2World)),
    WorldItem(SLOT(popupSignWorld), "Levels\\PopupSign"),
    CollisionItem(SLOT(popupSignCollision), SLOT(popupSignWorld)),
    MeshItem(SLOT(tarBubbleMesh), "Meshes\\tarbubble"),
    MeshItem(SLOT(fanBladesMesh), "Meshes\\fanblades"),
    MeshItem(SLOT(fanBodyMesh), "Meshes\\fanbody"),
    MeshItem(SLOT(sawBladeMesh), "Meshes\\sawblade"),
    MeshItem(SLOT(dawgShoeMesh), "Meshes\\dawgshoe"),
    MeshItem(SLOT(dawgShoe2Mesh), "Meshes\\dawgshoe2"),
    MeshItem(SLOT(dawgShadowMesh), "Meshes\\dawgshadow"),
    MeshItem(SLOT(sawFaceMesh), "Meshes\\sawface"),
    MeshItem(SLOT(sawFace2Mesh), "Meshes\\sawface2"),
    MeshItem(SLOT(mouseTrapShadowMesh), "Meshes\\mousetrapshadow"),
    WorldItem(SLOT(lifterWorld), "Levels\\Level6-Lifter"),

    // Ball, effect, lock and medal pictures.
    SpriteItem(SLOT(weaselBoxSprite), "weaselbox.png"),
    SpriteItem(SLOT(ballBorderSprite), "ballborder.png"),
    SpriteItem(SLOT(ballBurnerSprite), "ballburner.png"),
    SpriteItem(SLOT(sweatSprite), "sweat.png"),
    SpriteItem(SLOT(makerLogoSprite), "quorvanelogo.png"),
    SpriteItem(SLOT(starSprite), "star.png"),
    SpriteItem(SLOT(dustSprite), "dust.png"),
    SpriteItem(SLOT(timerBlotSprite), "timerblot.png"),
    SpriteItem(SLOT(chromeSprite), "chrome.png"),
    SpriteItem(SLOT(chromeShadowSprite), "chromeshadow.png"),
    SpriteItem(SLOT(safeCircleSprite), "safecircle.png"),
    SpriteItem(SLOT(lockSprite), "lock.png"),
    SpriteItem(SLOT(lockSprite2), "lock.png"),
    SpriteItem(SLOT(bronzeSmallSprite), "bronze-small.png"),
    SpriteItem(SLOT(silverSmallSprite), "silver-small.png"),
    SpriteItem(SLOT(goldSmallSprite), "gold-small.png"),
    SpriteItem(SLOT(goldenWeaselSprite), "goldenweasel.png"),
    SpriteItem(SLOT(bronzeIconSprite), "bronze-icon.png"),
    SpriteItem(SLOT(silverIconSprite), "silver-icon.png"),
    SpriteItem(SLOT(goldIconSprite), "gold-icon.png"),
    SpriteItem(SLOT(goldenWeaselIconSprite), "goldenweasel-icon.png"),

    // Race strip, mode and screen pictures.
    SpriteItem(SLOT(raceThumbSprites[0]), "tourney-beginner.png"),
    SpriteItem(SLOT(raceThumbSprites[1]), "tourney-cascade.png"),
    SpriteItem(SLOT(raceThumbSprites[2]), "tourney-intermediate.png"),
    SpriteItem(SLOT(raceThumbSprites[3]), "tourney-dizzy.png"),
    SpriteItem(SLOT(raceThumbSprites[4]), "tourney-Tower.png"),
    SpriteItem(SLOT(raceThumbSprites[5]), "tourney-Up.png"),
    SpriteItem(SLOT(raceThumbSprites[6]), "tourney-Expert.png"),
    SpriteItem(SLOT(raceThumbSprites[7]), "tourney-Odd.png"),
    SpriteItem(SLOT(raceThumbSprites[8]), "tourney-Toob.png"),
    SpriteItem(SLOT(raceThumbSprites[9]), "tourney-Wobbly.png"),
    SpriteItem(SLOT(raceThumbSprites[10]), "tourney-Sky.png"),
    SpriteItem(SLOT(raceThumbSprites[11]), "tourney-Master.png"),
    SpriteItem(SLOT(tournamentSprite), "tournament.png"),
    SpriteItem(SLOT(timeTrialsSprite), "timetrials.png"),
    SpriteItem(SLOT(partyRaceSprite), "partyrace.png"),
    SpriteItem(SLOT(vuzudoVazoziSprite), "vuzudovazozi.png"),
    SpriteItem(SLOT(mirrorSprite), "mirror.png"),
    SpriteItem(SLOT(burstSprite), "Burst.png"),
    SpriteItem(SLOT(lostSprite), "Lost.png"),
    SpriteItem(SLOT(winnerSprite), "Winner.png"),
    SpriteItem(SLOT(winner2pSprite), "Winner2p.png"),
    SpriteItem(SLOT(titleSprites[0]), "title1.png"),
    SpriteItem(SLOT(titleSprites[1]), "title2.png"),
    SpriteItem(SLOT(titleSprites[2]), "title3.png"),
    SpriteItem(SLOT(titleSprites[3]), "title4.png"),
    SpriteItem(SLOT(unlockSprite), "unlock.png"),
    SpriteItem(SLOT(scoreBallSprite), "scoreball.png"),

    // Sounds with their extra channels.
    SoundItem(SLOT(soundCollide), "sounds\\collide", 10),
    SoundItem(SLOT(soundRoll), "sounds\\roll", 10),
    SoundItem(SLOT(soundWhistle), "sounds\\whistle", 1),
    SoundItem(SLOT(soundBumper), "sounds\\bumper", 10),
    SoundItem(SLOT(soundBallbreak), "sounds\\ballbreak", 5),
    SoundItem(SLOT(soundBallbreaksmall), "sounds\\ballbreaksmall", 5),
    SoundItem(SLOT(soundThwomp), "sounds\\thwomp", 2),
    SoundItem(SLOT(soundSnap), "sounds\\snap", 2),
    SoundItem(SLOT(soundPopup), "sounds\\popup", 2),
    SoundItem(SLOT(soundDropin), "sounds\\dropin", 2),
    SoundItem(SLOT(soundDropinshort), "sounds\\dropinshort", 2),
    SoundItem(SLOT(soundPopout), "sounds\\popout", 2),
    SoundItem(SLOT(soundPipebump1), "sounds\\pipebump1", 10),
    SoundItem(SLOT(soundPipebump2), "sounds\\pipebump2", 10),
    SoundItem(SLOT(soundPipebump3), "sounds\\pipebump3", 10),
    SoundItem(SLOT(soundGearclank), "sounds\\gearclank", 20),
    SoundItem(SLOT(soundBridgeslam), "sounds\\bridgeslam", 2),
    SoundItem(SLOT(soundPlatformtick), "sounds\\platformtick", 5),
    SoundItem(SLOT(soundGluestuck), "sounds\\gluestuck", 5),
    SoundItem(SLOT(soundBubble1), "sounds\\bubble1", 5),
    SoundItem(SLOT(soundBubble2), "sounds\\bubble2", 5),
    SoundItem(SLOT(soundWheelcreak), "sounds\\wheelcreak", 2),
    SoundItem(SLOT(soundCatapult), "sounds\\catapult", 2),
    SoundItem(SLOT(soundTrapdoor), "sounds\\trapdoor", 2),
    SoundItem(SLOT(soundFwing), "sounds\\fwing", 2),
    SoundItem(SLOT(soundClink), "sounds\\clink", 3),
    SoundItem(SLOT(soundWhoosh), "sounds\\whoosh", 3),
    SoundItem(SLOT(soundChomp), "sounds\\chomp", 1),
    SoundItem(SLOT(soundFanStart), "sounds\\fan-start", 10),
    SoundItem(SLOT(soundFanBlow), "sounds\\fan-blow", 10),
    SoundItem(SLOT(soundCrack), "sounds\\crack", 2),
    SoundItem(SLOT(soundCrumble), "sounds\\crumble", 2),
    SoundItem(SLOT(soundSawstartup), "sounds\\sawstartup", 2),
    SoundItem(SLOT(soundSawcut), "sounds\\sawcut", 2),
    SoundItem(SLOT(soundMinipop), "sounds\\minipop", 5),
    SoundItem(SLOT(soundBell), "sounds\\bell", 3),
    SoundItem(SLOT(soundZip), "sounds\\zip", 2),
    SoundItem(SLOT(soundTing), "sounds\\ting", 20),
    SoundItem(SLOT(soundShrink), "sounds\\shrink", 3),
    SoundItem(SLOT(soundGrow), "sounds\\grow", 3),
    SoundItem(SLOT(soundTweet), "sounds\\tweet", 3),
    SoundItem(SLOT(soundCreakyplatform), "sounds\\creakyplatform", 20),
    SoundItem(SLOT(soundWubba), "sounds\\wubba", 5),
    SoundItem(SLOT(soundSaw), "sounds\\saw", 2),
    SoundItem(SLOT(soundSawspeedy), "sounds\\sawspeedy", 2),
    SoundItem(SLOT(soundDawgstep1), "sounds\\dawgstep1", 10),
    SoundItem(SLOT(soundDawgstep2), "sounds\\dawgstep2", 10),
    SoundItem(SLOT(soundDawgsmash), "sounds\\dawgsmash", 10),
    SoundItem(SLOT(soundSizzle), "sounds\\sizzle", 2),
    SoundItem(SLOT(soundExplode), "sounds\\explode", 3),
    SoundItem(SLOT(soundVacOSux), "sounds\\vac-o-sux", 3),
    SoundItem(SLOT(soundSpeedcylinder), "sounds\\speedcylinder", 2),
    SoundItem(SLOT(soundBonuspop), "sounds\\bonuspop", 5),
    SoundItem(SLOT(soundBuzzbonus), "sounds\\buzzbonus", 1),
    SoundItem(SLOT(soundBreakbridge), "sounds\\breakbridge", 1),
    SoundItem(SLOT(soundUnlock), "sounds\\unlock", 1),

    // Countdown pictures.
    SpriteItem(SLOT(readyTextSprite), "readytext.png"),
    SpriteItem(SLOT(setTextSprite), "settext.png"),
    SpriteItem(SLOT(goTextSprite), "gotext.png"),
};

#undef SLOT

// Turns a table offset back into the address of the pointer member. The offset counts from the
// start of GlobalResources, so the argument must be a pointer to exactly that type and not to a
// larger object around it. T must be the type the member was declared with.
template <typename T>
T** At(GlobalResources* resources, size_t offset)
{
    return reinterpret_cast<T**>(reinterpret_cast<char*>(resources) + offset);
}

// T decides which destructor runs, so it has to fit the kind of the entry. An empty slot is
// allowed, since deleting a null pointer does nothing, and the slot is null afterwards, so a
// second pass finds nothing to delete.
template <typename T>
void DeleteAt(GlobalResources* resources, size_t offset)
{
    T** slot = At<T>(resources, offset);
    delete *slot;
    *slot = nullptr;
}

}  // namespace

// The view points into the static table, so it stays valid once the table is built. The helpers
// that build the entries are not constexpr, so static initializers in other source files must not
// count on the table being filled already.
std::span<const GlobalResourceItem> GlobalResourceItems() { return kQueue; }

// Loads everything before it returns, using the same queue as the loading screen, so both ways
// fill the same slots in the same order. The loader lives only for this call, while the loaded
// objects stay in resources.
void LoadGlobalResourcesAtOnce(GlobalResources& resources, App* app)
{
    LoaderGadget loader(app);
    // This loader is a local that is never given to a gadget manager, so nothing else drives it:
    // the loop below does all the loading.
    loader.callFinish = false;
    QueueGlobalResources(resources, &loader);
    // Items must be loaded from the front, because a collision mesh needs the world queued before
    // it. The cast is unchecked and relies on the list holding only LoaderItem objects.
    for (int i = 0; i < loader.items.Count(); ++i)
        loader.LoadItem(static_cast<LoaderItem*>(loader.items.Get(i)));
}

// Hands over the address of each slot, not its value, because the slots are filled only when the
// loader reaches the item. Therefore resources must stay alive and in place until the loading is
// over.
void QueueGlobalResources(GlobalResources& resources, LoaderGadget* loader)
{
    for (const GlobalResourceItem& item : kQueue) {
        // There is no default case, so a new kind needs a case here as well as in
        // FreeGlobalResources; without one its entries would be passed over silently.
        switch (item.kind) {
        case K::Texture:
            loader->AddTexture(At<Texture>(&resources, item.slot), item.file, item.unique);
            break;
        case K::Mesh:
            loader->AddMesh(At<Model>(&resources, item.slot), item.file);
            break;
        case K::WorldMesh:
            loader->AddWorldMesh(At<MeshWorld>(&resources, item.slot), item.file);
            break;
        case K::CollisionMesh:
            // While the queue is being filled the world has not been loaded yet, so its slot's
            // address is passed and the pointer is read later.
            loader->AddCollisionMesh(At<MeshCollision>(&resources, item.slot), At<MeshWorld>(&resources, item.source));
            break;
        case K::Sprite:
            loader->AddSprite(At<Sprite>(&resources, item.slot), item.file);
            break;
        case K::Font:
            // Here the file member holds the font's folder.
            loader->AddFont(At<Font>(&resources, item.slot), item.file);
            break;
        case K::Sound:
            loader->AddSound(At<Sound>(&resources, item.slot), item.file, item.extraChannels);
            break;
        }
    }
}

// Works on a partly loaded set too, as long as the slots that were never filled are null. Since
// every slot ends up null, a second call finds nothing left to free. No loader may still be
// filling slots when this runs.
void FreeGlobalResources(GlobalResources& resources)
{
    // Collision meshes first: they were built from worlds freed below.
    for (const GlobalResourceItem& item : kQueue)
        if (item.kind == K::CollisionMesh)
            DeleteAt<MeshCollision>(&resources, item.slot);
    // The second pass takes the remaining kinds in table order. How a slot is emptied depends on
    // who owns the object: some are deleted, textures are released, and sounds are only forgotten.
    for (const GlobalResourceItem& item : kQueue) {
        switch (item.kind) {
        case K::Mesh:
            DeleteAt<Model>(&resources, item.slot);
            break;
        case K::WorldMesh:
            DeleteAt<MeshWorld>(&resources, item.slot);
            break;
        case K::Sprite:
            DeleteAt<Sprite>(&resources, item.slot);
            break;
        case K::Font:
            DeleteAt<Font>(&resources, item.slot);
            break;
        // Textures are counted by reference, so the slot gives back its share instead of deleting
        // an object that others may still hold. The null check is needed because Release is called
        // through the pointer.
        case K::Texture:
            // Each slot holds one reference of the shared texture list.
            if (Texture* texture = *At<Texture>(&resources, item.slot))
                texture->Release();
            *At<Texture>(&resources, item.slot) = nullptr;
            break;
        case K::Sound:
            // The sound system frees the sounds.
            *At<Sound>(&resources, item.slot) = nullptr;
            break;
        // These slots were already emptied by the first pass; the case is here so that the switch
        // names every kind.
        case K::CollisionMesh:
            break;
        }
    }
    // The two loader sprites and the shadow texture have no entry in the table, so the loops above
    // do not reach them and they are freed by name.
    delete resources.loaderSprite;
    resources.loaderSprite = nullptr;
    delete resources.loaderBackgroundSprite;
    resources.loaderBackgroundSprite = nullptr;
    // As with the textures in the table, this one is released and not deleted.
    if (resources.shadowTexture)
        resources.shadowTexture->Release();
    resources.shadowTexture = nullptr;
}
