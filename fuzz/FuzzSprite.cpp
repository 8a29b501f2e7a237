// FuzzSprite.cpp -- fuzz target for the sprite-sheet path: any bytes as the sheet, loaded by an entity and drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "support/GFiles.h"
#include "entity/GPlayer.h"
#include "world/GWorldLayout.h"

namespace {
// The largest sheet tried, pixels (FuzzSupport::BitmapWithinBound): room for
// the player's 512 x 300 sheet and larger ones.
constexpr long long LargestSheetTried = 512 * 512;

SDL_Surface* Display = nullptr;
std::string SheetPath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Display = FuzzSupport::StartVideo();
    SheetPath = FuzzSupport::ScratchDir() + "/sheet.bmp";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (!FuzzSupport::BitmapWithinBound(Data, Size, LargestSheetTried)) return -1;  // not worth keeping
    FUZZ_CHECK(GFiles::Write(SheetPath, std::string(reinterpret_cast<const char*>(Data), Size)));

    GEntity Entity;
    if (!Entity.Load(SheetPath.c_str(), GWorldLayout::PlayerFrameWidth, GWorldLayout::PlayerFrameHeight, GPlayer::WalkFrames)) {
        FUZZ_CHECK(Entity.Image == nullptr && Entity.Width == 0 && Entity.Anim.FrameCount == 0);
        return 0;
    }
    FUZZ_CHECK(Entity.Image != nullptr);

    // The first and the last frame of the sheet, at the display's centre and
    // half off its corners (view-origin positions; the camera stands at 0, 0).
    const struct {
        int Row, Frame;
        float X, Y;
    } Draws[] = {
        {0, 0, 320, 240}, {3, 7, 320, 240}, {1, 3, -32, -40}, {2, 5, 600, 440}};
    for (const auto& D : Draws) {
        Entity.SpriteRow = D.Row;
        Entity.Anim.Frame = D.Frame;
        Entity.X = D.X;
        Entity.Y = D.Y;
        Entity.Render(Display);
    }
    Entity.Cleanup();
    FUZZ_CHECK(Entity.Image == nullptr);
    return 0;
}
