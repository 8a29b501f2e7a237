// GWorldWriter.cpp -- a world's files under the layout's names, through one staged folder.
#include "support/GWorldWriter.h"

#include "world/GMap.h"
#include "world/GMapWriter.h"
#include "world/GWorldLayout.h"

GWorldWriter::GWorldWriter(const std::string& folder) : Files(folder) {}

void GWorldWriter::StageMap(int row, int column, const std::vector<GTile>& tiles) {
    StageMapText(row, column, GMapWriter::Text(tiles));
}

void GWorldWriter::StageMapText(int row, int column, const std::string& text) {
    Files.StageText(GWorldLayout::MapName(row, column), text);
}

void GWorldWriter::StageMaps(const std::vector<GTile>& world, int size) {
    for (int Row = 0; Row < size; Row++) {
        for (int Column = 0; Column < size; Column++) {
            StageMap(Row, Column, GMapWriter::Cut(world, size * MapTiles, Row, Column));
        }
    }
}

void GWorldWriter::StageTileset(int w, int h, const std::vector<std::uint32_t>& rgb) {
    Files.StageBitmap(GWorldLayout::TilesetName, w, h, rgb);
}

void GWorldWriter::StageSpriteSheet(int w, int h, const std::vector<std::uint32_t>& rgb) {
    Files.StageBitmap(GWorldLayout::SpriteSheetName, w, h, rgb);
}

void GWorldWriter::StageSpriteSheetBytes(const std::string& bytes) {
    Files.StageText(GWorldLayout::SpriteSheetName, bytes);
}

void GWorldWriter::StageSourceRecord(const std::string& text) {
    Files.StageText(GWorldLayout::SourceName, text);
}

void GWorldWriter::StageRemoval(const std::string& name) {
    Files.StageRemoval(name);
}

void GWorldWriter::Commit(int size) {
    Files.StageText(GWorldLayout::AreaName, GWorldLayout::AreaText(size));
    Files.Commit();
}
