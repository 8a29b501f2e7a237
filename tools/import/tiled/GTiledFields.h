// GTiledFields.h -- the named fields of one part of a Tiled file (a map, a layer, an object, a tileset entry), read as its format reads them.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDFIELDS_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDFIELDS_H

#include <string>

// JSON keys and XML attributes alike: what both formats read the same way
// (a map's grid, a layer's size, an object's position) is read once, through
// this. A field that is there but malformed is refused with a GToolError
// naming the file and starting with the context ("map", "layer \"ground\"").
class GTiledFields {
public:
    GTiledFields(const std::string& file, const std::string& context) : File(file), Context(context) {}
    virtual ~GTiledFields() = default;

    virtual bool Has(const char* name) const = 0;
    // A whole number; refused when it is missing.
    virtual long long Whole(const char* name) const = 0;
    virtual long long Whole(const char* name, long long fallback) const = 0;
    virtual std::string Text(const char* name, const std::string& fallback) const = 0;
    virtual double Number(const char* name, double fallback) const = 0;
    virtual bool Flag(const char* name, bool fallback) const = 0;

    [[noreturn]] void Fail(const std::string& what) const;

protected:
    const std::string& File;
    std::string Context;
};

#endif
