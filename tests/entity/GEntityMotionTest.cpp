// GEntityMotionTest.cpp -- acceleration, braking, the stepped walk, tile and entity collision, contacts.
#include "entity/GEntity.h"

#include <vector>

#include "app/Wendrake.h"
#include "entity/GEntityCol.h"
#include "tests/support/GameFixture.h"
#include "view/GCamera.h"
#include "view/GFrameTimer.h"
#include "world/GArea.h"

namespace {

// An entity that remembers whom it was told it touched.
class RecordingEntity : public GEntity {
public:
    bool Collide(GEntity* other) override {
        Touched.push_back(other);
        return Answer;
    }
    std::vector<GEntity*> Touched;
    bool Answer = true;
};

// A 16 x 16 entity at (x, y), view-origin coordinates.
void Place(GEntity& e, float x, float y) {
    e.Width = 16;
    e.Height = 16;
    e.X = x;
    e.Y = y;
}

class GEntityMotionTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        theFrameTimer.SpeedFactor = 1.0f;  // one pixel-per-1/32-s step per pixel of speed
    }

    // A one-map area built in memory: ordinary ground with blocking columns
    // at tile columns 10 (world x 160..175) and 39 (x 624..639), every row,
    // and a blocking row at tile row 30 (world y 480..495) under columns
    // 20..39 (x 320..639).
    static void BuildWalledArea() {
        GMap Map;
        Map.Tiles.assign(MapTiles * MapTiles, GTile{0, TileKindOrdinary});
        for (int Row = 0; Row < MapTiles; Row++) {
            Map.Tiles[Row * MapTiles + 10].TileKind = TileKindBlocking;
            Map.Tiles[Row * MapTiles + 39].TileKind = TileKindBlocking;
        }
        for (int Col = 20; Col < MapTiles; Col++) Map.Tiles[30 * MapTiles + Col].TileKind = TileKindBlocking;
        theArea.Maps.push_back(Map);
        theArea.Size = 1;
    }
};

TEST_F(GEntityMotionTest, AtRestNothingMovesAndNothingIsTested) {
    GEntity E, Other;
    Place(E, 10, 10);
    Place(Other, 10, 10);  // overlapping: any test would record a contact
    theEntities = {&E, &Other};
    E.Update();
    EXPECT_EQ(E.SpeedX, 0.0f);
    EXPECT_EQ(E.SpeedY, 0.0f);
    EXPECT_EQ(E.AccelX, 0.0f);
    EXPECT_EQ(E.AccelY, 0.0f);
    EXPECT_EQ(E.X, 10.0f);
    EXPECT_EQ(E.Y, 10.0f);
    EXPECT_TRUE(theContacts.empty());
}

// From rest with Right held and a speed factor of 1: the speed grows by 0.5 a
// frame up to 9, and the walk is in whole steps of 1 pixel, as many as the
// speed rounded up (0.5 moves a full pixel).
TEST_F(GEntityMotionTest, RunUpFromRest) {
    GEntity E;
    Place(E, 0, 0);
    E.MoveRight = true;
    const struct {
        int Update;
        float SpeedX, X;
    } Checkpoints[] = {
        {1, 0.5f, 1},
        {2, 1.0f, 2},
        {3, 1.5f, 4},
        {4, 2.0f, 6},
        {5, 2.5f, 9},
        {16, 8.0f, 72},
        {17, 8.5f, 81},
        {18, 9.0f, 90},
        {19, 9.0f, 99},
        {25, 9.0f, 153},
    };
    int Update = 0;
    for (const auto& C : Checkpoints) {
        while (Update < C.Update) {
            E.Update();
            Update++;
            EXPECT_EQ(E.SpeedX, Update < 18 ? 0.5f * Update : 9.0f) << "update " << Update;
        }
        EXPECT_EQ(E.X, C.X) << "update " << C.Update;
        EXPECT_EQ(E.AccelX, 0.5f);
        EXPECT_EQ(E.Y, 0.0f);
        EXPECT_EQ(E.SpeedY, 0.0f);
    }
}

// Braking is 1 per frame at factor 1; a speed strictly inside (-2, 2) stops
// at once (2 is not inside, 1 is).
TEST_F(GEntityMotionTest, BrakingWithNoKeyHeld) {
    GEntity E;
    Place(E, 0, 0);
    E.SpeedX = 5;
    E.SpeedY = -5;
    const float Speeds[] = {4, 3, 2, 1, 0, 0};
    const float Xs[] = {4, 7, 9, 10, 10, 10};
    for (int I = 0; I < 6; I++) {
        E.Update();
        EXPECT_EQ(E.SpeedX, Speeds[I]) << "update " << I + 1;
        EXPECT_EQ(E.SpeedY, -Speeds[I]) << "update " << I + 1;
        EXPECT_EQ(E.X, Xs[I]) << "update " << I + 1;
        EXPECT_EQ(E.Y, -Xs[I]) << "update " << I + 1;
    }
    EXPECT_EQ(E.AccelX, 0.0f);
    EXPECT_EQ(E.AccelY, 0.0f);

    // A speed of 1.5 with a key held brakes nothing: Brake runs only when all
    // four flags are clear.
    E.SpeedX = 1.5f;
    E.MoveUp = true;
    E.Update();
    EXPECT_EQ(E.SpeedX, 1.5f);
}

// Accelerations are only overwritten, never cleared by a release: with Right
// still held, releasing Up keeps the entity speeding up upward.
TEST_F(GEntityMotionTest, ReleasingUpWhileHoldingRightKeepsAcceleratingUpward) {
    GEntity E;
    Place(E, 0, 0);
    E.MoveRight = true;
    E.MoveUp = true;
    for (int I = 0; I < 4; I++) E.Update();
    EXPECT_EQ(E.SpeedY, -2.0f);
    E.MoveUp = false;
    for (int I = 0; I < 4; I++) E.Update();
    EXPECT_EQ(E.AccelY, -0.5f);
    EXPECT_EQ(E.SpeedY, -4.0f);
    EXPECT_EQ(E.SpeedX, 4.0f);
    EXPECT_EQ(E.Y, -20.0f);  // 1, 1, 2, 2, 3, 3, 4, 4 pixels (0.5, ..., 4 rounded up)
    EXPECT_EQ(E.X, 20.0f);

    E.MoveRight = false;  // all clear: now it brakes on both axes
    E.Update();
    EXPECT_EQ(E.SpeedX, 3.0f);
    EXPECT_EQ(E.SpeedY, -3.0f);
}

TEST_F(GEntityMotionTest, OpposingKeysAndGravity) {
    const struct {
        const char* Name;
        bool Left, Right, Up, Down;
        int Flags;
        float AccelX, AccelY;
    } Cases[] = {
        {"left+right: right wins", true, true, false, false, 0, 0.5f, 0},
        {"up+down: down wins", false, false, true, true, 0, 0, 0.5f},
        {"gravity overrides up", false, false, true, false, GEntity::FlagGravity, 0, 0.75f},
        {"gravity with no key", false, false, false, false, GEntity::FlagGravity, 0, 0.75f},
        // The flags are bits: gravity acts beside the others (Flags is not
        // compared with FlagGravity as a whole).
        {"gravity and pass-through", false, false, true, false, GEntity::FlagGravity | GEntity::FlagPassThrough, 0,
         0.75f},
        {"gravity and tiles-only, left held", true, false, false, false, GEntity::FlagGravity | GEntity::FlagTilesOnly,
         -0.5f, 0.75f},
    };
    for (const auto& C : Cases) {
        GEntity E;
        Place(E, 0, 0);
        E.MoveLeft = C.Left;
        E.MoveRight = C.Right;
        E.MoveUp = C.Up;
        E.MoveDown = C.Down;
        E.Flags = C.Flags;
        E.Update();
        EXPECT_EQ(E.AccelX, C.AccelX) << C.Name;
        EXPECT_EQ(E.AccelY, C.AccelY) << C.Name;
        EXPECT_EQ(E.SpeedX, C.AccelX) << C.Name;  // factor 1: one frame's worth
        EXPECT_EQ(E.SpeedY, C.AccelY) << C.Name;
    }
}

// The walk is in steps of the whole speed factor. The steps are counted
// through contacts: a pass-through mover inside a large other entity makes one
// test, and records one contact, per step.
TEST_F(GEntityMotionTest, TheWalkTakesWholeStepsOfTheSpeedFactor) {
    const struct {
        float SpeedX, SpeedY, Factor;
        size_t Steps;
        float X, Y;  // from (10, 10)
    } Cases[] = {
        {9, 0, 1, 9, 19, 10},
        {9, 0, 0.5f, 9, 14.5f, 10},
        {9, 0, 0.16f, 10, 11.6f, 10},  // the single-precision remainder takes one step more
        {-9, 0, 0.16f, 10, 8.4f, 10},
        {0.5f, 0, 1, 1, 11, 10},
        {1.5f, 0, 1, 2, 12, 10},
        {3, -1.5f, 1, 3, 13, 8},  // the shorter axis stops stepping; the walk goes on
        {0, 9, 0.992f, 9, 10, 18.928f},
    };
    for (const auto& C : Cases) {
        theContacts.clear();
        theFrameTimer.SpeedFactor = C.Factor;
        GEntity Mover, Big;
        Place(Mover, 10, 10);
        Mover.Width = Mover.Height = 4;
        Mover.Flags = GEntity::FlagPassThrough;
        Place(Big, 0, 0);
        Big.Width = Big.Height = 100;
        theEntities = {&Mover, &Big};
        Mover.MoveBy(C.SpeedX, C.SpeedY);
        EXPECT_EQ(theContacts.size(), C.Steps) << C.SpeedX << "," << C.SpeedY << " at " << C.Factor;
        EXPECT_FLOAT_EQ(Mover.X, C.X) << C.SpeedX << " at " << C.Factor;
        EXPECT_FLOAT_EQ(Mover.Y, C.Y) << C.SpeedY << " at " << C.Factor;
    }
}

// At factor 0 (two ticks in one millisecond) nothing is added and nothing
// moves, but the walk still makes one pass of tests where the entity stands,
// and a refusal there still stops that axis.
TEST_F(GEntityMotionTest, AZeroFactorStillTestsWhereTheEntityStands) {
    theFrameTimer.SpeedFactor = 0;
    GEntity E, Other;
    Place(E, 10, 10);
    Place(Other, 12, 12);
    theEntities = {&E, &Other};
    E.SpeedX = 5;
    E.SpeedY = 3;
    E.MoveRight = true;
    E.Update();
    EXPECT_EQ(E.X, 10.0f);
    EXPECT_EQ(E.Y, 10.0f);
    EXPECT_EQ(E.SpeedX, 0.0f);
    EXPECT_EQ(E.SpeedY, 0.0f);
    EXPECT_EQ(theContacts.size(), 2u);  // the x test and the y test

    // Braking still sets a speed inside (-2, 2) to 0.
    E.MoveRight = false;
    E.SpeedX = 1.5f;
    E.Update();
    EXPECT_EQ(E.SpeedX, 0.0f);
}

// A refused step zeroes that axis's speed; the entity stops at its last free
// whole step. Tested with MoveBy at factor 1 from near the walls.
TEST_F(GEntityMotionTest, BlockingTilesStopTheWalkAtTheLastFreeStep) {
    BuildWalledArea();
    const struct {
        const char* Name;
        float X, Y, SpeedX, SpeedY;
        float EndX, EndY, EndSpeedX, EndSpeedY;
    } Cases[] = {
        {"right into the column", 140, 100, 9, 0, 144, 100, 0, 0},
        {"left into the column", 184, 100, -9, 0, 176, 100, 0, 0},
        {"down onto the row", 400, 460, 0, 9, 400, 464, 0, 0},
        {"up into the row", 400, 504, 0, -9, 400, 496, 0, 0},
        {"down past the row's end", 300, 460, 0, 9, 300, 469, 0, 9},
        {"already touching", 144, 100, 3, 0, 144, 100, 0, 0},
        {"diagonal: x stops, y slides on", 140, 100, 9, 9, 144, 109, 0, 9},
        // Off the world's left edge both the candidate position and the tile
        // column truncate toward zero: candidates -11 .. -15 find tile column
        // 0; -16 finds column -1, which the lookup lands on as column 39 of
        // the row above, a wall.
        {"left off the world", -10.5f, 100, -9, 0, -15.5f, 100, 0, 0},
    };
    for (const auto& C : Cases) {
        GEntity E;
        Place(E, C.X, C.Y);
        E.SpeedX = C.SpeedX;
        E.SpeedY = C.SpeedY;
        E.MoveBy(E.SpeedX, E.SpeedY);
        EXPECT_EQ(E.X, C.EndX) << C.Name;
        EXPECT_EQ(E.Y, C.EndY) << C.Name;
        EXPECT_EQ(E.SpeedX, C.EndSpeedX) << C.Name;
        EXPECT_EQ(E.SpeedY, C.EndSpeedY) << C.Name;
    }
}

// Held against the column while also walking down, the entity slides: x is
// refused at every pass and its speed ends each frame at 0, y keeps its 9.
TEST_F(GEntityMotionTest, SlidesAlongAWall) {
    BuildWalledArea();
    GEntity E;
    Place(E, 130, 100);
    E.SpeedX = 9;
    E.SpeedY = 9;
    E.MoveRight = true;
    E.MoveDown = true;
    const struct {
        float X, Y, SpeedX;
    } Frames[] = {{139, 109, 9}, {144, 118, 0}, {144, 127, 0}, {144, 136, 0}};
    for (const auto& F : Frames) {
        E.Update();
        EXPECT_EQ(E.X, F.X);
        EXPECT_EQ(E.Y, F.Y);
        EXPECT_EQ(E.SpeedX, F.SpeedX);
        EXPECT_EQ(E.SpeedY, 9.0f);
    }
}

TEST_F(GEntityMotionTest, PassThroughIsNotStoppedByTiles) {
    BuildWalledArea();
    GEntity E;
    Place(E, 140, 100);
    E.Flags = GEntity::FlagPassThrough;
    E.SpeedX = 9;
    E.MoveBy(9, 0);
    EXPECT_EQ(E.X, 149.0f);  // inside the column
    E.MoveBy(9, 0);
    EXPECT_EQ(E.X, 158.0f);
    EXPECT_EQ(E.SpeedX, 9.0f);
}

// A plain mover walks 9 pixels right from x 0 towards a 16 x 16 entity at
// x 20. It stops at 5, one pixel into the other's box: the rectangle it hands
// to Overlaps is one pixel narrower than its own box (deliberate). Each
// refused x test records one contact (passes 6 to 9).
TEST_F(GEntityMotionTest, WhoTestsWhomByFlags) {
    const struct {
        const char* Name;
        int MoverFlags, OtherFlags;
        bool OtherDead;
        float EndX;
        size_t Contacts;
    } Cases[] = {
        {"plain against plain", 0, 0, false, 5, 4},
        {"against gravity", 0, 1, false, 5, 4},
        {"against pass-through", 0, 2, false, 5, 4},
        {"against tiles-only (exactly 4)", 0, 4, false, 9, 0},
        {"against gravity + tiles-only (5)", 0, 5, false, 5, 4},
        {"against pass-through + tiles-only (6)", 0, 6, false, 5, 4},
        {"against a dead entity", 0, 0, true, 9, 0},
        {"tiles-only mover", 4, 0, false, 9, 0},
        {"pass-through mover: free, still records", 2, 0, false, 9, 4},
        {"pass-through + tiles-only mover", 6, 0, false, 9, 0},
    };
    for (const auto& C : Cases) {
        theContacts.clear();
        GEntity Mover, Other;
        Place(Mover, 0, 0);
        Place(Other, 20, 0);
        Mover.Flags = C.MoverFlags;
        Other.Flags = C.OtherFlags;
        Other.Dead = C.OtherDead;
        theEntities = {&Mover, nullptr, &Other};  // the null entry is skipped
        Mover.SpeedX = 9;
        Mover.MoveBy(9, 0);
        EXPECT_EQ(Mover.X, C.EndX) << C.Name;
        EXPECT_EQ(Mover.SpeedX, C.Contacts > 0 && C.MoverFlags == 0 ? 0.0f : 9.0f) << C.Name;
        ASSERT_EQ(theContacts.size(), C.Contacts) << C.Name;
        for (const GEntityCol& Col : theContacts) {
            EXPECT_EQ(Col.Mover, &Mover) << C.Name;
            EXPECT_EQ(Col.Other, &Other) << C.Name;
        }
    }
}

// No test stops early: every entity in the way gets a record at every
// refused test, also when a blocking tile already refuses the same step.
TEST_F(GEntityMotionTest, EveryTouchedEntityGetsItsRecord) {
    BuildWalledArea();
    GEntity Mover, Upper, Lower;
    Place(Mover, 140, 100);  // the column is at world x 160
    Place(Upper, 159, 92);   // touched from x 145 on, the same steps the column refuses
    Place(Lower, 159, 108);
    theEntities = {&Upper, &Mover, &Lower};
    Mover.MoveBy(9, 0);  // 4 free steps to 144, then 5 refused x tests
    EXPECT_EQ(Mover.X, 144.0f);
    ASSERT_EQ(theContacts.size(), 10u);
    for (size_t I = 0; I < theContacts.size(); I++) {
        EXPECT_EQ(theContacts[I].Mover, &Mover);
        EXPECT_EQ(theContacts[I].Other, I % 2 == 0 ? &Upper : &Lower) << I;  // in theEntities' order
    }
}

// Overlaps places the tested entity by its stored position, truncated, with
// its own box; the rectangle is taken as given.
TEST_F(GEntityMotionTest, OverlapsComparesBoxesInclusively) {
    GEntity Other;
    Place(Other, 20.9f, -0.5f);  // truncates to (20, 0): box x 20..35, y 0..15
    const struct {
        int X, Y, W, H;
        bool Overlaps;
    } Cases[] = {
        {5, 0, 15, 15, false},  // right edge 19
        {5, 0, 16, 16, true},   // right edge 20: one pixel in
        {36, 0, 4, 4, false},   // just past the right edge
        {35, 15, 1, 1, true},   // the box's last pixel
        {20, 16, 16, 16, false},
        {20, -16, 16, 16, false},
        {20, -15, 16, 16, true},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(Other.Overlaps(C.X, C.Y, C.W, C.H), C.Overlaps) << C.X << "," << C.Y << " " << C.W << "x" << C.H;
    }
    // The collision box: inset by the offsets, trimmed by the trims.
    Other.BoxOffsetX = 2;
    Other.BoxTrimW = 4;  // box x 22..33
    EXPECT_FALSE(Other.Overlaps(0, 0, 22, 1));
    EXPECT_TRUE(Other.Overlaps(0, 0, 23, 1));
    EXPECT_TRUE(Other.Overlaps(33, 0, 1, 1));
    EXPECT_FALSE(Other.Overlaps(34, 0, 1, 1));
}

// The mover's candidate positions include the camera's centring offsets; the
// entity tested against is placed by its stored X, Y without them.
TEST_F(GEntityMotionTest, OnlyTheMoverIsShiftedByTheCameraOffsets) {
    float TargetX = 0, TargetY = 0;
    theCamera.TargetMode = GCamera::Centred;
    theCamera.SetTarget(&TargetX, &TargetY);
    GEntity Mover, Other;
    Place(Mover, -320, -240);  // world (0, 0)
    Place(Other, 20, 0);       // tested at world (20, 0), not (340, 240)
    theEntities = {&Mover, &Other};
    Mover.MoveBy(9, 0);
    EXPECT_EQ(Mover.X, -315.0f);
    EXPECT_EQ(theContacts.size(), 4u);

    // Tiles are looked up at world positions too: a blocking column at world
    // x 160 stops a mover stored at view-origin x -180.
    theContacts.clear();
    theEntities.clear();
    BuildWalledArea();
    GEntity Walker;
    Place(Walker, -180, -200);  // world (140, 40)
    Walker.MoveBy(9, 0);
    EXPECT_EQ(Walker.X, -176.0f);  // world 144
}

// The application's contact pass hands each record to the mover's Collide,
// and to the other's only when the mover answers true; then the list is empty.
TEST_F(GEntityMotionTest, TheContactPassTellsBothSidesOncePerRecord) {
    for (bool MoverAnswers : {true, false}) {
        Wendrake App;
        RecordingEntity Mover, Other;
        Mover.Answer = MoverAnswers;
        Place(Mover, 0, 0);
        Place(Other, 20, 0);
        Mover.SpeedX = 9;  // brakes to 8 this frame: 5 free steps, 3 refused
        theEntities = {&Mover, &Other};
        theContacts.push_back(GEntityCol{nullptr, &Other});  // records with a null side are skipped
        theContacts.push_back(GEntityCol{&Mover, nullptr});
        App.Update();
        EXPECT_EQ(Mover.X, 5.0f);
        EXPECT_EQ(Mover.Touched, std::vector<GEntity*>(3, &Other)) << MoverAnswers;
        EXPECT_EQ(Other.Touched, std::vector<GEntity*>(MoverAnswers ? 3 : 0, &Mover)) << MoverAnswers;
        EXPECT_TRUE(theContacts.empty());
        theEntities.clear();
    }
}

}  // namespace
