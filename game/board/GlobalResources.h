/*
 * Gathers shared fonts, pictures, models, level meshes and sounds as plain pointers in one struct,
 * so code holding a reference to it can reach a resource directly. Each pointer starts as null and
 * stays so until something is stored in it, which lets users treat a missing resource as nothing
 * to draw or play. The struct has no destructor that frees anything, so destroying it releases
 * none of these objects.
 */
#pragma once

// Forward declarations are enough because the struct only holds pointers. Code that calls a method
// on a resource, or deletes one, must include that type's own header.
class Font;
class MeshCollision;
class MeshWorld;
class Model;
class Sound;
class Sprite;
class Texture;

// Everything the game draws or plays outside a level's own files, loaded once at start-up
// and kept until the program ends. The game's application object derives from it and its
// loading screen fills it, so boards, balls, menus and screens reach each resource by its
// field name.
//
// Textures are owned by Graphics' texture list and sounds by the SoundSystem; the rest is
// freed by the application through FreeGlobalResources.
struct GlobalResources {
    // These counts size the arrays below, so the last valid index is one less: 19 for floor
    // textures, 11 for race thumbs and 3 for title sprites. Raising a count adds null entries
    // until something fills them.
    static constexpr int FloorTextureCount = 20;
    static constexpr int RaceThumbCount = 12;
    static constexpr int TitleSpriteCount = 4;

    // Not queued: loaded by the application and handed over by the loading screen.
    Texture* shadowTexture = nullptr;
    Sprite* loaderSprite = nullptr;
    Sprite* loaderBackgroundSprite = nullptr;

    // Code that changes a font's state must restore it, since other screens draw with the same
    // object. BonusTimePopup, for instance, sets the scale of fontShowcard72 to 0.75 for one
    // number and then back to 1.
    Font* fontShowcard28 = nullptr;
    Font* fontArialNarrow12 = nullptr;
    Font* fontShowcard14 = nullptr;
    Font* fontShowcard72 = nullptr;
    Font* fontShowcard16 = nullptr;

    Sprite* titleTextLeftSprite = nullptr;
    Sprite* titleTextRightSprite = nullptr;
    Sprite* mascot1Sprite = nullptr;
    Sprite* mascot2Sprite = nullptr;
    Sprite* mascot3Sprite = nullptr;
    Sprite* blueBlotSprite = nullptr;
    Sprite* blueBlot2Sprite = nullptr;
    Sprite* blueCircleSprite = nullptr;

    // Shared objects are the ones the level meshes use by file name; the unique copies hold
    // the alternative pictures the shared ones are pointed at.
    Texture* signTexture = nullptr;
    Texture* signPlainTexture = nullptr;
    // In mirror mode, PlaceSigns gives this picture to a SIGN-TARPIT sign in place of signTexture.
    Texture* signMirroredTexture = nullptr;
    Texture* goalTexture = nullptr;
    Texture* goalPlainTexture = nullptr;
    Texture* goalLitTexture = nullptr;
    Texture* goalMirroredTexture = nullptr;
    Texture* goalLitMirroredTexture = nullptr;
    Texture* lockTileTexture = nullptr;
    Texture* lockTileLockedTexture = nullptr;
    Texture* lockTileUnlockedTexture = nullptr;
    Texture* roundGoalTexture = nullptr;
    Texture* roundGoalPlainTexture = nullptr;
    Texture* roundGoalLitTexture = nullptr;
    Texture* roundGoalMirroredTexture = nullptr;
    Texture* roundGoalLitMirroredTexture = nullptr;
    Texture* arrowTexture = nullptr;
    Texture* arrowPlainTexture = nullptr;
    Texture* arrowMirroredTexture = nullptr;
    // The last slot, index 19, stays null after the queue has run, so a loop up to
    // FloorTextureCount has to test each entry before using it.
    Texture* floorTextures[FloorTextureCount] = {};   // the queue fills 0 to 18

    Model* sphereMesh = nullptr;
    Model* sphereBreak1Mesh = nullptr;
    Model* sphereBreak2Mesh = nullptr;
    Model* glareMesh = nullptr;
    Model* tarSphereMesh = nullptr;
    Model* whiskitWaitingMesh = nullptr;
    Model* whiskitTrot1Mesh = nullptr;
    Model* whiskitTrot2Mesh = nullptr;
    Model* whiskitTrot3Mesh = nullptr;
    Model* eightBallMesh = nullptr;
    Model* funBallMesh = nullptr;
    Model* bellMesh = nullptr;
    Model* dizzyMesh = nullptr;

    MeshWorld* mouseTrapWorld = nullptr;
    // PlaceSecrets passes this one mesh to the plain secrets it places, and secretUnlockWorld to
    // those whose marker begins with SECRETUNLOCK. Changing the mesh itself could therefore show
    // on several secrets at once.
    MeshWorld* secretWorld = nullptr;
    MeshWorld* secretUnlockWorld = nullptr;
    MeshCollision* mouseTrapCollision = nullptr;
    MeshWorld* trapdoor1World = nullptr;
    MeshWorld* trapdoor2World = nullptr;
    MeshCollision* trapdoor1Collision = nullptr;
    MeshCollision* trapdoor2Collision = nullptr;
    // The signs placed from markers are built from this mesh and popupSignCollision together, so
    // the two should be replaced as a pair to keep the visible shape and the solid one in step.
    MeshWorld* popupSignWorld = nullptr;
    MeshCollision* popupSignCollision = nullptr;
    Model* tarBubbleMesh = nullptr;
    Model* fanBladesMesh = nullptr;
    Model* fanBodyMesh = nullptr;
    Model* sawBladeMesh = nullptr;
    Model* dawgShoeMesh = nullptr;
    Model* dawgShoe2Mesh = nullptr;
    Model* dawgShadowMesh = nullptr;
    Model* sawFaceMesh = nullptr;
    Model* sawFace2Mesh = nullptr;
    Model* mouseTrapShadowMesh = nullptr;
    MeshWorld* lifterWorld = nullptr;

    Sprite* weaselBoxSprite = nullptr;
    Sprite* ballBorderSprite = nullptr;
    Sprite* ballBurnerSprite = nullptr;
    Sprite* sweatSprite = nullptr;
    Sprite* makerLogoSprite = nullptr;
    Sprite* starSprite = nullptr;
    Sprite* dustSprite = nullptr;
    // BonusTimePopup stretches this to 180 by 125 behind its numbers and tints it with the board's
    // race colour; without it the numbers are still drawn.
    Sprite* timerBlotSprite = nullptr;
    Sprite* chromeSprite = nullptr;
    Sprite* chromeShadowSprite = nullptr;
    Sprite* safeCircleSprite = nullptr;
    Sprite* lockSprite = nullptr;
    Sprite* lockSprite2 = nullptr;
    Sprite* bronzeSmallSprite = nullptr;
    Sprite* silverSmallSprite = nullptr;
    Sprite* goldSmallSprite = nullptr;
    Sprite* goldenWeaselSprite = nullptr;
    Sprite* bronzeIconSprite = nullptr;
    Sprite* silverIconSprite = nullptr;
    Sprite* goldIconSprite = nullptr;
    Sprite* goldenWeaselIconSprite = nullptr;

    Sprite* raceThumbSprites[RaceThumbCount] = {};
    Sprite* tournamentSprite = nullptr;
    Sprite* timeTrialsSprite = nullptr;
    Sprite* partyRaceSprite = nullptr;
    Sprite* vuzudoVazoziSprite = nullptr;
    Sprite* mirrorSprite = nullptr;
    Sprite* burstSprite = nullptr;
    Sprite* lostSprite = nullptr;
    Sprite* winnerSprite = nullptr;
    // Drawn above the finish banner of a player whose record is marked as won; the other player's
    // banner leaves it out.
    Sprite* winner2pSprite = nullptr;
    Sprite* titleSprites[TitleSpriteCount] = {};
    Sprite* unlockSprite = nullptr;
    Sprite* scoreBallSprite = nullptr;

    // A null sound is an accepted state: PlayAtDistance and PlayAtPoint return without playing
    // anything. Code that calls Play directly needs its own test.
    Sound* soundCollide = nullptr;
    Sound* soundRoll = nullptr;
    Sound* soundWhistle = nullptr;
    Sound* soundBumper = nullptr;
    Sound* soundBallbreak = nullptr;
    Sound* soundBallbreaksmall = nullptr;
    Sound* soundThwomp = nullptr;
    // Played at volume 1 when a mouse trap is sprung, with no distance applied. The trap springs
    // even when this is null.
    Sound* soundSnap = nullptr;
    Sound* soundPopup = nullptr;
    Sound* soundDropin = nullptr;
    Sound* soundDropinshort = nullptr;
    Sound* soundPopout = nullptr;
    Sound* soundPipebump1 = nullptr;
    Sound* soundPipebump2 = nullptr;
    Sound* soundPipebump3 = nullptr;
    Sound* soundGearclank = nullptr;
    Sound* soundBridgeslam = nullptr;
    Sound* soundPlatformtick = nullptr;
    Sound* soundGluestuck = nullptr;
    Sound* soundBubble1 = nullptr;
    Sound* soundBubble2 = nullptr;
    Sound* soundWheelcreak = nullptr;
    Sound* soundCatapult = nullptr;
    Sound* soundTrapdoor = nullptr;
    Sound* soundFwing = nullptr;
    Sound* soundClink = nullptr;
    Sound* soundWhoosh = nullptr;
    Sound* soundChomp = nullptr;
    Sound* soundFanStart = nullptr;
    Sound* soundFanBlow = nullptr;
    Sound* soundCrack = nullptr;
    Sound* soundCrumble = nullptr;
    Sound* soundSawstartup = nullptr;
    Sound* soundSawcut = nullptr;
    Sound* soundMinipop = nullptr;
    Sound* soundBell = nullptr;
    Sound* soundZip = nullptr;
    Sound* soundTing = nullptr;
    Sound* soundShrink = nullptr;
    Sound* soundGrow = nullptr;
    Sound* soundTweet = nullptr;
    Sound* soundCreakyplatform = nullptr;
    Sound* soundWubba = nullptr;
    Sound* soundSaw = nullptr;
    Sound* soundSawspeedy = nullptr;
    Sound* soundDawgstep1 = nullptr;
    Sound* soundDawgstep2 = nullptr;
    Sound* soundDawgsmash = nullptr;
    Sound* soundSizzle = nullptr;
    Sound* soundExplode = nullptr;
    Sound* soundVacOSux = nullptr;
    Sound* soundSpeedcylinder = nullptr;
    Sound* soundBonuspop = nullptr;
    Sound* soundBuzzbonus = nullptr;
    Sound* soundBreakbridge = nullptr;
    Sound* soundUnlock = nullptr;

    Sprite* readyTextSprite = nullptr;
    Sprite* setTextSprite = nullptr;
    Sprite* goTextSprite = nullptr;
};
