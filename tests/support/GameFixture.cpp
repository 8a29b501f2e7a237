// GameFixture.cpp -- shared test fixtures.
#include "tests/support/GameFixture.h"

#include <unistd.h>

#include "entity/GEntity.h"
#include "entity/GEntityCol.h"
#include "platform/GClock.h"
#include "support/GFiles.h"
#include "support/GHeadless.h"
#include "support/GToolError.h"
#include "support/GWorldWriter.h"
#include "view/GCamera.h"
#include "view/GFrameTimer.h"
#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GMapWriter.h"

void GameStateTest::ResetGlobals() {
    theArea.Cleanup();
    theArea = GArea();
    theCamera = GCamera();
    theEntities.clear();
    theContacts.clear();
    theFrameTimer = GFrameTimer();
}

void GameStateTest::SetUp() {
    ResetGlobals();
    GClock::Set(0);
}

void GameStateTest::TearDown() {
    ResetGlobals();
    GClock::UseSystem();
}

void DisplayTest::SetUp() {
    GameStateTest::SetUp();
    Display = GHeadless::StartVideo();
    ASSERT_NE(Display, nullptr) << SDL_GetError();
}

void DisplayTest::TearDown() {
    GameStateTest::TearDown();  // frees the tileset while SDL is still up
    SDL_Quit();
    Display = nullptr;
}

std::string TempDir::Write(const std::string& name, const std::string& contents) const {
    const std::string Full = File(name);
    EXPECT_TRUE(GFiles::MakeParents(Full) && GFiles::Write(Full, contents)) << "cannot write " << Full;
    return Full;
}

std::string TempDir::WriteTileset(const std::string& name, int columns, int rows,
                                  const std::vector<Uint32>& cellColours) const {
    const std::string Full = File(name);
    EXPECT_TRUE(GFiles::MakeParents(Full) && GTestImages::WriteTileset(Full, columns, rows, cellColours))
        << "cannot write " << Full;
    return Full;
}

std::string TempDir::WriteBitmap(const std::string& name, int w, int h, Uint32 rgb) const {
    const std::string Full = File(name);
    EXPECT_TRUE(GFiles::MakeParents(Full) && GTestImages::WriteFilled(Full, w, h, rgb)) << "cannot write " << Full;
    return Full;
}

std::string TempDir::WriteWorld(const std::string& folder, int size, int columns, int rows,
                                const std::function<std::vector<GTile>(int id)>& tiles) const {
    const std::string Full = File(folder);
    try {
        GWorldWriter World(Full);
        for (int Id = 0; Id < size * size; Id++) World.StageMap(Id / size, Id % size, tiles(Id));
        World.StageTileset(columns * TileSize, rows * TileSize, GTestImages::Tileset(columns, rows));
        World.Commit(size);
    } catch (const GToolError& Error) {
        ADD_FAILURE() << Error.File << ": " << Error.what();
    }
    return Full;
}

ScopedChdir::ScopedChdir(const std::string& dir) {
    char Buffer[4096];
    if (getcwd(Buffer, sizeof Buffer) != nullptr) Previous = Buffer;
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
}

ScopedChdir::~ScopedChdir() {
    if (!Previous.empty() && chdir(Previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << Previous;
}

std::string UniformMapText(int index, int kind) {
    return GMapWriter::Text(std::vector<GTile>(MapTiles * MapTiles, GTile{index, kind}));
}
