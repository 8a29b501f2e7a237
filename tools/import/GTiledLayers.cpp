// GTiledLayers.cpp -- groups flattened, tile layers kept, start objects found, the rest said to be skipped.
#include "tools/import/GTiledLayers.h"

#include <cctype>

#include "tools/import/GShapeCells.h"
#include "tools/import/GSkippedLines.h"
#include "tools/import/GTiledLimits.h"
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
}  // namespace

bool GTiledLayers::IsStart(const std::string& name, const std::string& type) {
    return Is(name, "start") || Is(type, "start");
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

// Its "start" points go to out.Starts (only their position is read). In a
// layer named for collision, every other object's shape is kept, with the
// offsets it is drawn at, and so in a layer of paint; elsewhere the game has
// no use for them, and they get one line.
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
    int Others = 0;
    layer.ForEachObject([&](const GTiledFields& object, const GTiledShape& shape) {
        const std::string ObjectName = object.Text("name", "");
        if (!IsStart(ObjectName, object.Text("type", object.Text("class", "")))) {
            if (!Collision) {
                Others++;
            } else if (shape.What == GTiledShape::Type::Polyline) {
                out.CollisionObjects.back().Lines++;
            } else if (shape.What == GTiledShape::Type::Point || !GShapeCells::HasInside(shape)) {
                out.CollisionObjects.back().Points++;
            } else {
                out.CollisionObjects.back().Shapes.push_back(shape);
            }
            return;
        }
        AddStart(object, Name, out);
    });
    if (Others > 0) out.Skipped.push_back(GSkippedLines::Objects(Name, Others));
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
            AddStart(object, Paint.Name, out);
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

// A start object's place (only its position is read).
void GTiledLayers::AddStart(const GTiledFields& object, const std::string& layer, GTiledMap& out) {
    GTiledStart Start;
    Start.Layer = layer;
    Start.X = object.Number("x", 0);
    Start.Y = object.Number("y", 0);
    out.Starts.push_back(Start);
}
