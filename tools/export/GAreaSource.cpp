// GAreaSource.cpp -- the area and map files read again through GAreaReader and GMapReader, with their offsets.
#include "GAreaSource.h"

#include "world/GArea.h"
#include "world/GAreaReader.h"
#include "world/GMapReader.h"

namespace {
std::string Place(const std::string& file, const GSourceText& text, long offset) {
    return file + ":" + std::to_string(text.Line(offset)) + ":" + std::to_string(text.Column(offset));
}
}  // namespace

GAreaSource::GAreaSource(const std::string& areaFile)
    : AreaFile(areaFile), AreaText(std::make_unique<GSourceText>(areaFile)) {
    GAreaReader Reader;
    if (!Reader.Open(areaFile.c_str())) return;
    char Path[GAreaReader::MaxPathLength + 1] = "";
    if (Reader.ReadTilesetPath(Path) != GAreaReader::PathRead) return;
    TilesetOffset = AreaText->SkipSpace(Reader.ScanStart());
    long long Size = 0;
    if (!Reader.ReadSize(Size) || Size < 1 || Size > GArea::MaxSize) return;
    Reader.BeginMaps(static_cast<int>(Size));
    long LastAt = 0;
    for (int Id = 0; Id < Reader.MapCount(); Id++) {
        const GAreaReader::PathResult Read = Reader.ReadMapPath(Path);
        if (Read != GAreaReader::PathRead && Read != GAreaReader::PathReused) break;
        if (Read == GAreaReader::PathRead) LastAt = AreaText->SkipSpace(Reader.ScanStart());
        MapPaths.push_back({Path, Read == GAreaReader::PathReused, LastAt});
        if (Files.count(Path) != 0) continue;

        MapFile& File = Files[Path];
        File.Text = std::make_unique<GSourceText>(Path);
        GMapReader Cells(true);
        Cells.Open(Path);
        GTile Tile;
        while (Cells.Next(Tile)) {
            File.Cells.push_back({File.Text->SkipSpace(Cells.ScanStart()), Cells.ScanEnd(), Cells.ScanResult()});
        }
    }
}

std::string GAreaSource::InArea(long offset) const { return Place(AreaFile, *AreaText, offset); }

std::string GAreaSource::InMap(const std::string& path, long offset) const {
    return Place(path, *Files.at(path).Text, offset);
}

std::string GAreaSource::CellText(const std::string& path, const CellRead& cell) const {
    const GSourceText& Text = *Files.at(path).Text;
    return Text.Between(cell.At, Text.WordEnd(Text.SkipSpace(cell.End)));
}
