// GTiledLayers.cpp -- groups flattened, tile layers kept, start objects found, the rest said to be skipped.
#include "tools/import/tiled/GTiledLayers.h"

#include <algorithm>
#include <cctype>

#include "tools/import/GShapeCells.h"
#include "tools/import/tiled/GSkippedLines.h"
#include "tools/import/tiled/GTiledLimits.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"

// A map whose layers would hold more cells than the importer reads is
// refused before the first is decoded (GTiledLimits).
void GTiledLayers::Walk(const GTiledLayerSource& map, GTiledMap& out) {
    long long Layers = 0, Cells = 0;
    CountToDecode(map, out, 0, Layers, Cells);
    GTiledLimits::CheckCellsToDecode(out, Layers, Cells);
    for (const std::string& Property : map.Properties()) out.Skipped.push_back(GSkippedLines::Property("map", Property));
    WalkIn(map, Group(), out);
}

// Whatever does not read here (a size that is no number, a type that is no
// text) is left for the walk to refuse in its own order; groups deeper than
// the walk goes are not counted either.
void GTiledLayers::CountToDecode(const GTiledLayerSource& parent, const GTiledMap& out, int depth, long long& layers,
                                 long long& cells) {
    parent.ForEachLayer([&](const GTiledLayerSource& Layer) {
        try {
            const GTiledLayerSource::Kind Type = Layer.Type();
            if (Type == GTiledLayerSource::Kind::Group && depth < GTiledLimits::MaxGroupDepth) {
                CountToDecode(Layer, out, depth + 1, layers, cells);
            } else if (Type == GTiledLayerSource::Kind::Tiles && Layer.Fields().Whole("width", out.Width) == out.Width &&
                       Layer.Fields().Whole("height", out.Height) == out.Height) {
                layers++;
                cells += out.Width * out.Height;
            }
        } catch (const GToolError&) {
        }
    });
}

void GTiledLayers::WalkIn(const GTiledLayerSource& parent, const Group& group, GTiledMap& out) {
    parent.ForEachLayer([&](const GTiledLayerSource& Layer) {
        const std::string Name = Layer.Name();
        const std::string What = "layer " + GWords::Quoted(Name);
        const GTiledLayerSource::Kind Type = Layer.Type();
        Group Inner;
        const GTiledFields& Fields = Layer.Fields();
        Inner.Visible = group.Visible && Fields.Flag("visible", true);
        Inner.Opacity = Layer.Opacity(group.Opacity);
        Inner.OffsetX = group.OffsetX + Fields.Number("offsetx", 0);
        Inner.OffsetY = group.OffsetY + Fields.Number("offsety", 0);
        switch (Type) {
        case GTiledLayerSource::Kind::Group:
            // Refused before its layers are looked at: the walk goes down
            // one call a group, and a file may nest them thousands deep.
            Inner.Depth = group.Depth + 1;
            GTiledLimits::CheckGroupDepth(Inner.Depth, Name, out.File);
            for (const std::string& Property : Layer.Properties()) out.Skipped.push_back(GSkippedLines::Property("group " + What, Property));
            WalkIn(Layer, Inner, out);
            return;
        case GTiledLayerSource::Kind::Objects: AddObjects(Layer, Inner, out); return;
        case GTiledLayerSource::Kind::Image: out.Skipped.push_back(GSkippedLines::ImageLayer(Name)); return;
        case GTiledLayerSource::Kind::Other: out.Skipped.push_back(GSkippedLines::LayerType(Name, Layer.TypeName())); return;
        case GTiledLayerSource::Kind::Tiles: break;
        }

        GTiledLayer Tiles;
        Tiles.Name = Name;
        Tiles.Width = Fields.Whole("width", out.Width);
        Tiles.Height = Fields.Whole("height", out.Height);
        Tiles.Visible = Inner.Visible;
        Tiles.Opacity = Inner.Opacity;
        for (const std::string& Property : Layer.Properties()) out.Skipped.push_back(GSkippedLines::Property(What, Property));
        if (Fields.Number("offsetx", 0) != 0 || Fields.Number("offsety", 0) != 0) out.Skipped.push_back(GSkippedLines::Offset(Name));
        if (Fields.Has("tintcolor")) out.Skipped.push_back(GSkippedLines::Tint(Name));
        Layer.ReadCells(Tiles, out);
        GTiledLimits::CountCells(out, Tiles);
        out.Layers.push_back(std::move(Tiles));
    });
}

namespace {
// `text` is `word`, in any case.
bool Is(const std::string& text, const char* word) {
    size_t I = 0;
    for (; I < text.size() && word[I] != '\0'; I++) {
        if (std::tolower(static_cast<unsigned char>(text[I])) != word[I]) return false;
    }
    return I == text.size() && word[I] == '\0';
}

// `text` in lower case without its spaces, dashes and underscores:
// "Player-Start", "player_start" and "player start" alike give "playerstart".
std::string Squeezed(const std::string& text) {
    std::string Out;
    for (const char C : text) {
        if (C == ' ' || C == '-' || C == '_' || C == '\t') continue;
        Out += static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    }
    return Out;
}

bool NamesStart(const std::string& text) {
    const std::string S = Squeezed(text);
    for (const char* Word : {"start", "playerstart", "spawn", "spawnpoint", "startingpoint"}) {
        if (S == Word) return true;
    }
    return false;
}

// A tile id with its flip flags, as an object's "gid" holds it.
constexpr long long MaxGid = 0xFFFFFFFFLL;
}  // namespace

bool GTiledLayers::IsStart(const std::string& name, const std::string& type) {
    return NamesStart(name) || NamesStart(type);
}

bool GTiledLayers::IsCollisionObjects(const std::string& name) {
    return Is(name, "collision") || Is(name, "collisions") || Is(name, "walls");
}

bool GTiledLayers::IsCollisionTiles(const std::string& name) {
    return Is(name, "collision");
}

bool GTiledLayers::IsPaint(const std::string& name) {
    return Is(name, "wendrake paint");
}

int GTiledLayers::PaintWord(const GTiledFields& object) {
    for (const char* Field : {"name", "type", "class"}) {
        const std::string Word = object.Text(Field, "");
        if (Is(Word, "blocks")) return 1;
        if (Is(Word, "walkable")) return 0;
    }
    return -1;
}

// Its start objects go to out.Starts (only their position is read). In a
// layer named for collision, every other object's shape is kept, with the
// offsets it is drawn at. Elsewhere its visible tile objects are kept to be
// drawn, in Tiled's order (by their y unless the layer draws them in the
// file's order), and the other objects, which the game has no use for, get
// one line; its points are counted for the hint given where no start is. A
// layer of paint keeps its paint instead (AddPaint).
void GTiledLayers::AddObjects(const GTiledLayerSource& layer, const Group& group, GTiledMap& out) {
    const std::string Name = layer.Name();
    if (IsPaint(Name)) {
        AddPaint(layer, group, out);
        return;
    }
    const bool Collision = IsCollisionObjects(Name);
    if (Collision) {
        GTiledCollisionObjects Objects;
        Objects.Name = Name;
        Objects.OffsetX = group.OffsetX;
        Objects.OffsetY = group.OffsetY;
        out.CollisionObjects.push_back(std::move(Objects));
    }
    int Others = 0, Hidden = 0;
    GTiledObjectLayer Drawn;
    Drawn.Name = Name;
    Drawn.Above = out.Layers.size();
    Drawn.Opacity = group.Opacity;
    layer.ForEachObject([&](const GTiledFields& object, const GTiledShape& shape) {
        const std::string ObjectName = object.Text("name", "");
        const bool Tile = object.Has("gid");
        if (IsStart(ObjectName, object.Text("type", object.Text("class", "")))) {
            AddStart(object, group, Name, out);
            return;
        }
        if (Collision) {
            if (shape.What == GTiledShape::Type::Polyline) {
                out.CollisionObjects.back().Lines++;
            } else if (shape.What == GTiledShape::Type::Point || !GShapeCells::HasInside(shape)) {
                out.CollisionObjects.back().Points++;
            } else {
                out.CollisionObjects.back().Shapes.push_back(shape);
            }
            return;
        }
        const long long Gid = Tile ? object.Whole("gid") : 0;
        if (Gid < 0 || Gid > MaxGid) object.Fail(std::to_string(Gid) + " is not a tile id");
        if (Gid == 0) {
            Others++;
            if (shape.What == GTiledShape::Type::Point && out.OtherPoints++ == 0) {
                out.FirstPoint = GTiledPoint{ObjectName, Name, shape.X + group.OffsetX, shape.Y + group.OffsetY};
            }
            return;
        }
        if (!group.Visible || !object.Flag("visible", true)) {
            Hidden++;
            return;
        }
        GTiledTileObject One;
        One.Gid = static_cast<std::uint32_t>(Gid);
        One.X = object.Number("x", 0) + group.OffsetX;
        One.Y = object.Number("y", 0) + group.OffsetY;
        One.Width = object.Number("width", 0);
        One.Height = object.Number("height", 0);
        One.Rotation = object.Number("rotation", 0);
        Drawn.Objects.push_back(One);
    });
    if (layer.Fields().Text("draworder", "topdown") != "index") {
        std::stable_sort(Drawn.Objects.begin(), Drawn.Objects.end(),
                         [](const GTiledTileObject& A, const GTiledTileObject& B) { return A.Y < B.Y; });
    }
    if (!Drawn.Objects.empty()) out.ObjectLayers.push_back(std::move(Drawn));
    if (Others > 0) out.Skipped.push_back(GSkippedLines::Objects(Name, Others));
    if (Hidden > 0) out.Skipped.push_back(GSkippedLines::HiddenTileObjects(Name, Hidden));
    if (Collision) {
        const GTiledCollisionObjects& Objects = out.CollisionObjects.back();
        if (Objects.Lines > 0 || Objects.Points > 0) {
            out.Skipped.push_back(GSkippedLines::CollisionLines(Name, Objects.Lines, Objects.Points));
        }
    }
}

// Its "blocks" and "walkable" shapes, in order; a "start" still counts as the start.
void GTiledLayers::AddPaint(const GTiledLayerSource& layer, const Group& group, GTiledMap& out) {
    GTiledPaint Paint;
    Paint.Name = layer.Name();
    Paint.OffsetX = group.OffsetX;
    Paint.OffsetY = group.OffsetY;
    layer.ForEachObject([&](const GTiledFields& object, const GTiledShape& shape) {
        if (IsStart(object.Text("name", ""), object.Text("type", object.Text("class", "")))) {
            AddStart(object, group, Paint.Name, out);
            return;
        }
        const int Word = PaintWord(object);
        if (Word < 0 || shape.What == GTiledShape::Type::Polyline || !GShapeCells::HasInside(shape)) {
            Paint.Others++;
            return;
        }
        Paint.Shapes.push_back(GTiledPaint::Shape{shape, Word == 1});
    });
    if (Paint.Others > 0) out.Skipped.push_back(GSkippedLines::PaintOthers(Paint.Name, Paint.Others));
    out.Paint.push_back(std::move(Paint));
}

// A start object's place (only its position is read), where Tiled shows it.
void GTiledLayers::AddStart(const GTiledFields& object, const Group& group, const std::string& layer, GTiledMap& out) {
    GTiledStart Start;
    Start.Layer = layer;
    // Moved by its layer's and groups' offsets.
    Start.X = object.Number("x", 0) + group.OffsetX;
    // A tile object stands on its y; the box's top-left is its top.
    Start.Y = object.Number("y", 0) + group.OffsetY - (object.Has("gid") ? object.Number("height", 0) : 0);
    out.Starts.push_back(Start);
}
