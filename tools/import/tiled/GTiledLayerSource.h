// GTiledLayerSource.h -- one layer of a Tiled map (or the map itself, as the holder of its top layers) as either format's reader hands it to the one layer walk.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDLAYERSOURCE_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDLAYERSOURCE_H

#include <functional>
#include <string>
#include <vector>

#include "tools/import/tiled/GTiledFields.h"
#include "tools/import/tiled/GTiledMap.h"

// The walk (GTiledLayers) reads what both formats hold alike through the
// layer's Fields (its size, visibility, offset, tint; an object's name and
// position) and asks the rest here, in the order the importer has always
// read a layer. Each format refuses what it finds malformed with a GToolError
// that names the file and the layer.
class GTiledLayerSource {
public:
    enum class Kind {
        Group,    ///< holds layers
        Tiles,    ///< a tile layer
        Objects,  ///< an object layer
        Image,    ///< an image layer
        Other,    ///< a type the game does not know
    };

    virtual ~GTiledLayerSource() = default;

    virtual Kind Type() const = 0;
    virtual std::string TypeName() const = 0;  ///< as the file names it, for a layer of Kind::Other
    virtual std::string Name() const = 0;
    // Its own fields ("visible", "width", "offsetx", ...).
    virtual const GTiledFields& Fields() const = 0;
    // Its opacity multiplied into `outer` (its groups'), refused where the
    // format says it is out of 0 to 1.
    virtual double Opacity(double outer) const = 0;
    // The names of its custom properties, in the file's order.
    virtual std::vector<std::string> Properties() const = 0;

    // A group's layers, or the map's top ones, in drawing order (bottom first).
    virtual void ForEachLayer(const std::function<void(const GTiledLayerSource&)>& visit) const = 0;
    // An object layer's objects, each as its fields and its shape.
    virtual void ForEachObject(const std::function<void(const GTiledFields&, const GTiledShape&)>& visit) const = 0;
    // A tile layer's cells, read into `layer` (whose Name, Width and Height
    // are set) when the layer is the map's size and not kept in chunks;
    // Decoded is set when they were read.
    virtual void ReadCells(GTiledLayer& layer, const GTiledMap& map) const = 0;
};

#endif
