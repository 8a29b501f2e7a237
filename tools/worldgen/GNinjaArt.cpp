// GNinjaArt.cpp -- the ninja's sprite sheet: the figure built from shapes per frame, shaded and outlined.
#include "tools/worldgen/GNinjaArt.h"

#include <algorithm>
#include <cstdlib>

#include "tools/worldgen/GPaintBuffer.h"

namespace {

// clang-format off: a table, laid out by hand
enum Material { Suit = 1,
                Scarf,
                Skin,
                EyeWhite,
                Wrap,
                Hilt,
                Gold,
                Ink,
                Sole };
// clang-format on

// Five tones per material, line colour first. No tone is pure black: black
// is the sheet's transparent background and nothing else.
const uint32_t Palette[10][5] = {
    {0, 0, 0, 0, 0},
    {0x181420, 0x222236, 0x30324C, 0x444868, 0x5E6488},  // suit: dark indigo
    {0x48101C, 0x8C1E2A, 0xC43434, 0xE85C4A, 0xFA966E},  // scarf and headband: red
    {0x5A3428, 0xBA7C60, 0xE2AA84, 0xF2C6A0, 0xFADCBE},  // skin
    {0xECECE4, 0xECECE4, 0xECECE4, 0xECECE4, 0xFCFCF8},  // eye white
    {0x282838, 0x585C76, 0x787E9A, 0x989EB8, 0xB8BED2},  // cloth wraps
    {0x3C2C24, 0x604632, 0x846446, 0xAA8C64, 0xD2BE96},  // sword grip and scabbard
    {0x5C4614, 0x967420, 0xC8A030, 0xE8C85A, 0xFAE896},  // guard and headband plate
    {0x181420, 0x181420, 0x181420, 0x181420, 0x181420},  // ink: pupils, outline
    {0x181420, 0x1E1C2C, 0x2C2A3C, 0x3C3A50, 0x504E64},  // soles
};

// How far the side views stand forward of the frame's middle, pixels.
constexpr int SideLead = 3;

// sin and cos of 2 pi f / 8, times 1000: the walk cycle's phase.
const int Sin8[8] = {0, 707, 1000, 707, 0, -707, -1000, -707};
const int Cos8[8] = {1000, 707, 0, -707, -1000, -707, 0, 707};

// Quarter-pixel coordinate of pixel p's centre.
int Q(int p) { return 4 * p + 2; }

// One frame's pose, from the frame number. Column 0 is the standing pose; 1 to
// 7 continue the cycle, so walking through 0 reads as a step with both feet down.
struct Pose {
    int SwingA, SwingB;  // legs forward (+) or back (-), per mille
    int LiftA, LiftB;    // feet off the ground, per mille
    int Bob;             // body offset, quarter pixels (negative is up)
    int Flutter;         // scarf tails, -1000..1000
    int Flutter2;
    bool Standing;
};

Pose PoseOf(int frame) {
    Pose P{};
    P.Standing = frame == 0;
    P.Flutter = Sin8[(frame + 1) % 8];
    P.Flutter2 = Cos8[(frame + 3) % 8];
    if (P.Standing) return P;
    P.SwingA = Sin8[frame];
    P.SwingB = -Sin8[frame];
    // The leg swinging forward is the one off the ground.
    P.LiftA = std::max(0, Cos8[frame]);
    P.LiftB = std::max(0, -Cos8[frame]);
    P.Bob = -std::abs(Cos8[frame]) * 6 / 1000;
    return P;
}

// Part ids: painting order, back to front. Far limbs are darkened afterwards.
enum Part {
    PTailBack = 1,
    PFarArm,
    PFarLeg,
    PFarFoot,
    PScabbard,
    PTail,
    PLegA = 10,
    PFootA,
    PLegB,
    PFootB,
    PHips,
    PTorso,
    PBelt,
    PArmA,
    PHandA,
    PArmB,
    PHandB,
    PHead = 30,
    PFace,
    PBand,
    PFront,
    PNearLeg,
    PNearFoot,
    PNearArm,
    PNearHand,
};

// A straight limb from (ax, ay) to (bx, by) (quarter pixels) with a cloth
// wrap on its far end.
void Limb(GPaintBuffer& b, int ax, int ay, int bx, int by, int r, int wrapFrom, int part) {
    b.Capsule(ax, ay, bx, by, r, Suit, part);
    if (wrapFrom >= 100) return;
    const int WX = ax + (bx - ax) * wrapFrom / 100, WY = ay + (by - ay) * wrapFrom / 100;
    b.Capsule(WX, WY, bx, by, r, Wrap, part);
}

// Headband: the band over the head's pixels between rows y0 and y1.
void Headband(GPaintBuffer& b, int y0, int y1) {
    for (int Y = y0; Y <= y1; Y++)
        for (int X = 0; X < b.Width(); X++)
            if (b.PartAt(X, Y) == PHead) b.Pixel(X, Y, Scarf, PBand, Y == y0 ? GPaintBuffer::Light : (Y == y1 ? GPaintBuffer::Dark : GPaintBuffer::Mid));
}

// Two tails of cloth from the knot at (kx, ky), streaming towards dir (-1 left,
// +1 right) and rippling with the pose.
void Tails(GPaintBuffer& b, const Pose& p, int kx, int ky, int dir, int part) {
    const int Droop = p.Standing ? 16 : 0;  // hanging when still, streaming when walking
    const int F1 = p.Flutter * 6 / 1000, F2 = p.Flutter2 * 6 / 1000;
    const int MX = kx + dir * 30, MY = ky - 2 + F1 + Droop / 2;
    const int EX = kx + dir * (Droop ? 44 : 60), EY = ky - 6 + 2 * F1 + Droop;
    b.Capsule(kx, ky, MX, MY, 9, Scarf, part);
    b.Capsule(MX, MY, EX, EY, 8, Scarf, part);
    const int MX2 = kx + dir * 26, MY2 = ky + 10 + F2 + Droop / 2;
    const int EX2 = kx + dir * (Droop ? 38 : 54), EY2 = ky + 14 + 2 * F2 + Droop;
    b.Capsule(kx, ky + 4, MX2, MY2, 8, Scarf, part);
    b.Capsule(MX2, MY2, EX2, EY2, 7, Scarf, part);
}

// Facing the viewer (down) or away (up): a symmetrical body.
void PaintFrontOrBack(GPaintBuffer& b, const Pose& p, bool back) {
    const int B = p.Bob;
    // Legs: in these views a step shows as feet rising and the forward foot
    // lower on the frame.
    auto Leg = [&](int hipX, int swing, int lift, int legPart, int footPart) {
        const int FootY = Q(65) + swing * 6 / 1000 - lift * 18 / 1000;
        const int KneeY = (Q(50) + B + FootY) / 2 - lift * 6 / 1000;
        Limb(b, Q(hipX), Q(50) + B, Q(hipX) + (hipX < 32 ? -2 : 2), KneeY, 21, 100, legPart);
        Limb(b, Q(hipX) + (hipX < 32 ? -2 : 2), KneeY, Q(hipX), FootY, 19, 50, legPart);
        b.Ellipse(Q(hipX), FootY + 10, 28, 12 - lift * 4 / 1000, Sole, footPart);
    };
    auto Arm = [&](int shoulderX, int swing, int armPart, int handPart) {
        const int Dir = shoulderX < 32 ? -1 : 1;
        const int HandY = Q(46) + B + swing * 8 / 1000 * (back ? -1 : 1);
        const int HandX = Q(shoulderX) + Dir * 16;
        const int ElbowX = Q(shoulderX) + Dir * 14, ElbowY = Q(39) + B;
        Limb(b, Q(shoulderX), Q(31) + B, ElbowX, ElbowY, 18, 100, armPart);
        Limb(b, ElbowX, ElbowY, HandX, HandY, 17, 55, armPart);
        b.Ellipse(HandX, HandY + 4, 13, 13, back ? Suit : Skin, handPart);
    };

    if (!back) {
        // Headband tails behind the head, and the sword's grip over the shoulder.
        Tails(b, p, Q(40), Q(11) + B, 1, PTailBack);
        b.Capsule(Q(23), Q(26) + B, Q(15), Q(15) + B, 7, Hilt, PScabbard);
        b.Ellipse(Q(23), Q(26) + B, 10, 6, Gold, PScabbard);
    }
    // Leg A is the figure's right leg: on the viewer's left from the front.
    const int HipA = back ? 39 : 25, HipB = back ? 25 : 39;
    Leg(HipA, p.SwingA, p.LiftA, PLegA, PFootA);
    Leg(HipB, p.SwingB, p.LiftB, PLegB, PFootB);
    b.Ellipse(Q(32), Q(48) + B, 54, 22, Suit, PHips);
    b.Capsule(Q(32), Q(33) + B, Q(32), Q(42) + B, 50, Suit, PTorso);
    b.Ellipse(Q(32), Q(31) + B, 68, 26, Suit, PTorso);
    // The sash, knotted at the front (or seen from behind, at the back).
    b.Rect(21, 44 + B / 4, 43, 46 + B / 4, Scarf, PBelt, GPaintBuffer::Mid);
    b.Rect(21, 44 + B / 4, 43, 44 + B / 4, Scarf, PBelt, GPaintBuffer::Light);
    b.Ellipse(Q(back ? 32 : 35), Q(45) + B, 9, 9, Scarf, PBelt);
    if (!back) {
        b.Capsule(Q(35), Q(46) + B, Q(36) + p.Flutter2 * 3 / 1000, Q(51) + B, 5, Scarf, PBelt);
        // A fold of the jacket crossing the chest.
        for (int I = 0; I < 9; I++) b.Pixel(28 + I / 2, 33 + I + B / 4, Suit, PTorso, GPaintBuffer::Dark);
    }
    Arm(back ? 47 : 17, -p.SwingA, PArmA, PHandA);
    Arm(back ? 17 : 47, -p.SwingB, PArmB, PHandB);

    b.Ellipse(Q(32), Q(16) + B, 50, 46, Suit, PHead);
    Headband(b, 8 + B / 4, 11 + B / 4);
    if (!back) {
        // Eyes in a slit of skin between headband and mask.
        b.Ellipse(Q(32), Q(17) + B, 36, 13, Skin, PFace);
        b.Rect(25, 16 + B / 4, 29, 17 + B / 4, EyeWhite, PFace + 1, GPaintBuffer::Mid);
        b.Rect(35, 16 + B / 4, 39, 17 + B / 4, EyeWhite, PFace + 1, GPaintBuffer::Mid);
        b.Rect(28, 16 + B / 4, 29, 17 + B / 4, Ink, PFace + 2, GPaintBuffer::Mid);
        b.Rect(35, 16 + B / 4, 36, 17 + B / 4, Ink, PFace + 2, GPaintBuffer::Mid);
        b.Rect(25, 15 + B / 4, 29, 15 + B / 4, Skin, PFace + 2, GPaintBuffer::Dark);  // brows
        b.Rect(35, 15 + B / 4, 39, 15 + B / 4, Skin, PFace + 2, GPaintBuffer::Dark);
        b.Rect(30, 9 + B / 4, 34, 10 + B / 4, Gold, PBand + 1, GPaintBuffer::Light);  // the plate
        b.Pixel(30, 10 + B / 4, Gold, PBand + 1, GPaintBuffer::Dark);
        b.Pixel(34, 10 + B / 4, Gold, PBand + 1, GPaintBuffer::Dark);
    } else {
        // From behind: the sword across the back and the knot with its tails.
        b.Capsule(Q(42), Q(24) + B, Q(19), Q(48) + B, 9, Hilt, PFront);
        b.Capsule(Q(42), Q(24) + B, Q(49), Q(15) + B, 7, Hilt, PFront + 1);
        b.Ellipse(Q(42), Q(24) + B, 10, 7, Gold, PFront + 2);
        b.Ellipse(Q(32), Q(11) + B, 13, 10, Scarf, PFront + 3);
        const int F1 = p.Flutter * 5 / 1000, F2 = p.Flutter2 * 5 / 1000;
        // Tails hang to the neck when still and stream aside when walking.
        const int Lift = p.Standing ? 0 : 12;
        b.Capsule(Q(33), Q(12) + B, Q(43) + F1, Q(22) + B - Lift + F1, 8, Scarf, PFront + 4);
        b.Capsule(Q(33), Q(13) + B, Q(40) + F2, Q(26) + B - Lift / 2 + F2, 7, Scarf, PFront + 4);
    }
}

// Facing left; the right-facing row is this mirrored.
void PaintSide(GPaintBuffer& b, const Pose& p) {
    const int B = p.Bob;
    // Walking, the upper body leans a pixel into the step.
    const int L = p.Standing ? 0 : -4, LP = L / 4;
    // The leg's knee bends forward (left) more when the foot is lifted.
    auto Leg = [&](int swing, int lift, int legPart, int footPart) {
        const int HipX = Q(32), HipY = Q(49) + B;
        const int FootX = HipX - swing * 60 / 1000, FootY = Q(66) - lift * 16 / 1000;
        const int KneeX = (HipX + FootX) / 2 - 6 - lift * 16 / 1000, KneeY = (HipY + FootY) / 2 - lift * 4 / 1000;
        Limb(b, HipX, HipY, KneeX, KneeY, 21, 100, legPart);
        Limb(b, KneeX, KneeY, FootX, FootY, 19, 50, legPart);
        b.Ellipse(FootX - 8, FootY + 10, 28, 11, Sole, footPart);
    };
    auto Arm = [&](int swing, int armPart, int handPart) {
        const int SX = Q(32) + L, SY = Q(31) + B;
        const int EX = SX - swing * 22 / 1000, EY = Q(39) + B;
        const int HX = SX - swing * 48 / 1000 - 4, HY = Q(46) + B - std::abs(swing) * 6 / 1000;
        Limb(b, SX, SY, EX, EY, 17, 100, armPart);
        Limb(b, EX, EY, HX, HY, 16, 55, armPart);
        b.Ellipse(HX, HY + 4, 13, 13, Skin, handPart);
    };

    Tails(b, p, Q(40) + L, Q(11) + B, 1, PTailBack);
    // Far arm and leg behind the body: the far arm swings against the far
    // leg (B), that is, with the near leg (A).
    Arm(p.SwingA, PFarArm, PFarArm);
    Leg(p.SwingB, p.LiftB, PFarLeg, PFarFoot);
    // The sword on the back, grip up behind the shoulder.
    b.Capsule(Q(39) + L, Q(26) + B, Q(46), Q(52) + B, 9, Hilt, PScabbard);  // along the back
    b.Capsule(Q(39) + L, Q(26) + B, Q(46) + L, Q(15) + B, 7, Hilt, PScabbard);
    b.Ellipse(Q(39) + L, Q(26) + B, 9, 7, Gold, PScabbard);

    b.Ellipse(Q(32), Q(48) + B, 42, 22, Suit, PHips);
    b.Capsule(Q(32) + L, Q(33) + B, Q(32), Q(42) + B, 40, Suit, PTorso);
    b.Ellipse(Q(31) + L, Q(31) + B, 46, 24, Suit, PTorso);
    b.Rect(23, 44 + B / 4, 41, 46 + B / 4, Scarf, PBelt, GPaintBuffer::Mid);
    b.Rect(23, 44 + B / 4, 41, 44 + B / 4, Scarf, PBelt, GPaintBuffer::Light);
    Leg(p.SwingA, p.LiftA, PNearLeg, PNearFoot);
    Arm(-p.SwingA, PNearArm, PNearHand);

    b.Ellipse(Q(30) + L, Q(16) + B, 46, 46, Suit, PHead);
    Headband(b, 8 + B / 4, 11 + B / 4);
    b.Ellipse(Q(39) + L, Q(11) + B, 10, 10, Scarf, PBand + 1);  // the knot
    // Face to the left: a slit of skin with one eye.
    for (int Y = 14; Y <= 19; Y++)
        for (int X = 18; X <= 28; X++) {
            const int XX = X + LP, YY = Y + B / 4;
            if (b.PartAt(XX, YY) == PHead && (X - 18) * (X - 18) / 4 + (Y - 16) * (Y - 16) * 2 <= 18)
                b.Pixel(XX, YY, Skin, PFace, X < 21 ? GPaintBuffer::Light : GPaintBuffer::Mid);
        }
    b.Rect(21 + LP, 16 + B / 4, 24 + LP, 17 + B / 4, EyeWhite, PFace + 1, GPaintBuffer::Mid);
    b.Rect(21 + LP, 16 + B / 4, 22 + LP, 17 + B / 4, Ink, PFace + 2, GPaintBuffer::Mid);
    b.Rect(21 + LP, 15 + B / 4, 24 + LP, 15 + B / 4, Skin, PFace + 2, GPaintBuffer::Dark);
}

GPaintBuffer PaintFrame(int facing, int frame) {
    GPaintBuffer B(GNinjaArt::FrameWidth, GNinjaArt::FrameHeight);
    const Pose P = PoseOf(frame);
    if (facing == 0) PaintFrontOrBack(B, P, false);
    else if (facing == 3) PaintFrontOrBack(B, P, true);
    else PaintSide(B, P);
    // Far limbs sit in shadow.
    for (int Y = 0; Y < B.Height(); Y++)
        for (int X = 0; X < B.Width(); X++) {
            const int Pt = B.PartAt(X, Y);
            if (Pt >= PFarArm && Pt <= PFarFoot) B.SetShade(X, Y, std::max(GPaintBuffer::Dark, B.ShadeAt(X, Y) - 1));
        }
    B.Contour(GPaintBuffer::Line);
    B.Outline(Ink, 100);
    return B;
}

// The shadow on the ground under the ninja: an ellipse as wide as most of the
// frame, at its foot, every other pixel drawn in a near-black (pure black is
// the transparent background), so that the ground shows through it. With it
// the figure spans the frame the way the game's collision box does.
void PaintShadow(GCanvas& cell) {
    constexpr int CX = 2 * 32, CY = 2 * 70, RX = 2 * 28, RY = 2 * 4;  // half pixels
    for (int Y = 0; Y < cell.Height(); Y++)
        for (int X = 0; X < cell.Width(); X++) {
            const long DX = 2 * X + 1 - CX, DY = 2 * Y + 1 - CY;
            if (DX * DX * RY * RY + DY * DY * RX * RX > long(RX) * RX * RY * RY) continue;
            if ((X + Y) % 2 == 0) cell.Set(X, Y, GNinjaArt::ShadowColour);
        }
}

}  // namespace

GCanvas GNinjaArt::Paint() {
    GCanvas Sheet(FrameWidth * Frames, FrameHeight * Facings, 0x000000);
    for (int Facing = 0; Facing < Facings; Facing++)
        for (int Frame = 0; Frame < Frames; Frame++) {
            const GPaintBuffer B = PaintFrame(Facing == 2 ? 1 : Facing, Frame);
            GCanvas Cell(FrameWidth, FrameHeight, 0x000000);
            PaintShadow(Cell);
            // Seen from the side, the figure stands a little forward in its
            // frame, towards where it walks, with its sword and scarf behind.
            const int Forward = Facing == 1 || Facing == 2 ? -SideLead : 0;
            B.Resolve(Cell, Forward, 0, [](int m, int s, int, int) { return Palette[m][s]; });
            for (int Y = 0; Y < FrameHeight; Y++)
                for (int X = 0; X < FrameWidth; X++) {
                    // The right-facing row mirrors the left-facing one.
                    const int SX = Facing == 2 ? FrameWidth - 1 - X : X;
                    Sheet.Set(Frame * FrameWidth + X, Facing * FrameHeight + Y, Cell.Get(SX, Y));
                }
        }
    return Sheet;
}
