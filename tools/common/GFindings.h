// GFindings.h -- the findings of one run, in the order found, each line once.
#ifndef WENDRAKE_TOOLS_COMMON_GFINDINGS_H
#define WENDRAKE_TOOLS_COMMON_GFINDINGS_H

#include <set>
#include <string>
#include <vector>

#include "tools/common/GFinding.h"

class GFindings {
public:
    // Keep `finding` unless one that prints the same line is kept already.
    void Add(const GFinding& finding);
    // The same, said at `place` (a GLoadTrace's).
    void Add(GFinding place, GFinding::Severity level, GFindingCode code, const std::string& text);

    const std::vector<GFinding>& All() const { return Kept; }
    // Each kept finding, to add to what it says (where it is in a Tiled map).
    template <typename Change>
    void ForEach(Change change) {
        for (GFinding& F : Kept) change(F);
    }
    int Errors() const { return ErrorCount; }
    int Warnings() const { return WarningCount; }

private:
    std::vector<GFinding> Kept;
    std::set<std::string> Lines;  ///< Format() of each kept finding
    int ErrorCount = 0;
    int WarningCount = 0;
};

#endif
