// GWorldFiles.cpp -- the world's grid of cells cut into map files, and its area file.
#include "tools/import/GWorldFiles.h"

#include "world/GMap.h"
#include "world/GMapWriter.h"
#include "world/GWorldLayout.h"

void GWorldFiles::Make(const std::vector<GTile>& cells, int size, GWorld& world) {
    world.Size = size;
    world.TilesetName = GWorldLayout::TilesetName;
    world.Area.Name = GWorldLayout::AreaName;
    world.Area.Text = GWorldLayout::AreaText(size);
    world.Maps.clear();
    for (int Row = 0; Row < size; Row++) {
        for (int Column = 0; Column < size; Column++) {
            GWorld::File Map;
            Map.Name = GWorldLayout::MapName(Row, Column);
            Map.Text = GMapWriter::Text(GMapWriter::Cut(cells, size * MapTiles, Row, Column));
            world.Maps.push_back(std::move(Map));
        }
    }
}
