// GWorldEdges.h -- the one rule for when a box has left the world: which of the world's edges it pokes out across.
#ifndef WENDRAKE_ANALYSIS_GWORLDEDGES_H
#define WENDRAKE_ANALYSIS_GWORLDEDGES_H

// World pixels throughout; the world is `worldPixels` square (an area's Size
// x 640) with (0, 0) at its top-left. A box is inside while every pixel of it
// is: one flat against an edge (its right column the world's last) has not
// left, one a pixel further has. The reach's LeavesWorld and the checker's
// open edges both ask this.
class GWorldEdges {
public:
    enum Edge {
        Top = 1,
        Left = 2,
        Right = 4,
        Bottom = 8,
    };

    // The edges (a sum of Edge) a w x h box with its top-left at (x, y) pokes
    // out across; 0 when it is wholly inside. Wide arithmetic: any ints.
    static int Crossed(int x, int y, int w, int h, int worldPixels);
};

#endif
