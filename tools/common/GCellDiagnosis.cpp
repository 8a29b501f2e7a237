// GCellDiagnosis.cpp -- following the game's map reader cell by cell to tell where and why it reads otherwise than written.
#include "tools/common/GCellDiagnosis.h"

#include <cctype>
#include <cstdio>

#include "world/GMapReader.h"

namespace {
void Tally(GCellDiagnosis::Count& count, long at, int cell) {
    if (count.Tiles++ == 0) {
        count.At = at;
        count.Cell = cell;
    }
}
}  // namespace

// A cell the reader cannot take whole starts a run of misread cells: every
// later scan that gets no further than the same character reads (0, 0), and
// so does every scan at the end of the file.
GCellDiagnosis GCellDiagnosis::Of(const GLoadTrace::MapFile& file, int tilesetCells) {
    const GSourceText& Text = file.Text;
    GCellDiagnosis D;
    D.EndOfCells = Text.EndOfWords();

    // Whether the scan from `from` to `to` read a colon and then whitespace.
    auto ColonThenSpace = [&Text](long from, long to) {
        for (long I = from; I < to; I++) {
            if (Text.At(I) == ':') return I + 1 < to && std::isspace(Text.At(I + 1));
        }
        return false;
    };

    bool InRun = false;
    for (size_t I = 0; I < file.Cells.size(); I++) {
        const GLoadTrace::Cell& C = file.Cells[I];
        const int Index = static_cast<int>(I);
        const long Start = C.At, End = C.End;
        if (C.Result == 2 && C.Tile.IsEmpty()) {
            Tally(D.Empty, Start, Index);
            if (C.Tile.TileIndex != 0) Tally(D.EmptyWithIndex, Start, Index);
        }

        if (C.Result == 2) {
            InRun = false;
        } else if (C.Result == EOF) {
            if (InRun) D.Misreads.back().EmptyAfter++;
            else if (D.CellsBeforeEnd < 0 && D.Misreads.empty()) D.CellsBeforeEnd = Index;
        } else if (InRun && C.Result == 0 && End == Start) {
            D.Misreads.back().EmptyAfter++;
        } else if (C.Result == 0 && Text.At(Start) == ':' && I > 0 && ColonThenSpace(file.Cells[I - 1].At, file.Cells[I - 1].End)) {
            // The cell before ended in its colon ("5:"): "%d" skipped the space
            // after it and took this cell's index as that cell's kind, and
            // this cell's colon is where reading stops. The fault is there.
            const GLoadTrace::Cell& Previous = file.Cells[I - 1];
            Misread M;
            M.At = Previous.At;
            M.Cell = Index - 1;
            M.Written = Text.WordAt(Previous.At);
            M.Reads = Previous.Tile;
            M.Why = "no kind after the colon: the game takes the next cell's index for it";
            M.EmptyAfter = 1;  // this cell
            D.Misreads.push_back(M);
            InRun = true;
        } else {
            Misread M;
            M.At = Start;
            M.Cell = Index;
            M.Reads = C.Tile;
            const bool SpaceBeforeColon = Text.At(Text.SkipSpace(End)) == ':' && End < Text.Size();
            if (C.Result == 0) M.Why = "not a number";
            else if (Text.At(End - 1) == ':' || Text.WordAt(Start).find(':') != std::string::npos)
                M.Why = "the kind after the colon is not a number";
            else if (SpaceBeforeColon) M.Why = "a space before the colon";
            else M.Why = "no colon after the tile index";
            // The cell as written: with a space before its colon it runs on
            // into the next word; otherwise it is its own word.
            M.Written = C.Result != 0 && SpaceBeforeColon ? Text.Between(Start, Text.WordEnd(Text.SkipSpace(End)))
                                                          : Text.WordAt(Start);
            D.Misreads.push_back(M);
            InRun = true;
        }

        if (!GTile::NamedKind(C.Tile.TileKind)) Tally(D.OddKinds[C.Tile.TileKind], Start, Index);
        if (tilesetCells > 0 && !C.Tile.IsEmpty() && !C.Tile.NamesCell(tilesetCells)) {
            Tally(D.Outside[C.Tile.TileIndex], Start, Index);
        }
    }
    if (D.Misreads.empty() && D.CellsBeforeEnd < 0) {
        const long After = Text.SkipSpace(file.End);
        if (After < Text.Size()) {
            D.ExtraCells = Text.WordsFrom(After);
            D.ExtraAt = After;
        }
    }
    return D;
}
