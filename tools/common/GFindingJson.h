// GFindingJson.h -- findings as one JSON document, for a program that shows them (the Tiled extension): the record each line prints, as data.
#ifndef WENDRAKE_TOOLS_COMMON_GFINDINGJSON_H
#define WENDRAKE_TOOLS_COMMON_GFINDINGJSON_H

#include <functional>
#include <string>
#include <vector>

#include "tools/common/GFinding.h"

// The document wendrake-check --json prints:
//
//   {"wendrake-check": 1, "errors": 0, "warnings": 1, "findings": [
//     {"file": "w/Maps/0-0.map", "line": 18, "column": 89, "severity": "warning",
//      "code": "start-blocked", "text": "blocking tile under ...",
//      "world": {"x": 22, "y": 17},
//      "tiled": {"map": "island.tmx", "layer": "rocks", "x": 7, "y": 6}}]}
//
// "severity" is "error", "warning" or "note" (what a tool did, counted
// neither way); "line" and "column" are 0 where the finding is about a file
// as a whole. "world" is the world tile (null where the finding names none), "tiled" the
// tile and layer of the Tiled map an imported world came from (null where the
// world has no record of one; "layer" null where no layer decided the cell).
// "file" and "text" are made Printable, as the lines print them; the map's
// and the layer's names are as Tiled has them, to find the layer by.
class GFindingJson {
public:
    static constexpr int Version = 1;

    // `shown` names each finding's file as the document gives it (the path
    // from where the tool was started).
    static std::string Document(const std::vector<GFinding>& findings, int errors, int warnings,
                                const std::function<std::string(const std::string&)>& shown);

    // The same document from another tool, its name the first key
    // ({"wendrake-import": 1, ...}).
    static std::string Document(const std::string& tool, const std::vector<GFinding>& findings, int errors, int warnings,
                                const std::function<std::string(const std::string&)>& shown);

    // One finding, with `file` in place of its File.
    static std::string Object(const GFinding& finding, const std::string& file);
};

#endif
