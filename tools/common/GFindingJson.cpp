// GFindingJson.cpp -- findings written as JSON by hand, one finding a line, through GWords::JsonQuoted.
#include "tools/common/GFindingJson.h"

#include "tools/common/GWords.h"

// Builds the JSON text by joining strings, keeping no state between calls. Document writes the
// tool's name, the version and the counts, then has Object write each finding under the file name
// that shown returns for it. The counts are printed as the caller passes them and are not worked
// out from the list.
std::string GFindingJson::Object(const GFinding& finding, const std::string& file) {
    auto Number = [](long long n) { return std::to_string(n); };
    // Printable comes first and JsonQuoted last, so the quoting applies to the text as it finally
    // stands. Severity and code are fixed words and are quoted by hand.
    std::string Out = "{\"file\": " + GWords::JsonQuoted(GWords::Printable(file)) + ", \"line\": " + Number(finding.Line) +
                      ", \"column\": " + Number(finding.Column) + ", \"severity\": \"" +
                      GFinding::SeverityName(finding.Level) + "\", \"code\": \"" +
                      GFinding::Name(finding.Code) + "\", \"text\": " + GWords::JsonQuoted(GWords::Printable(finding.Text));
    Out += ", \"world\": ";
    Out += finding.HasTile ? "{\"x\": " + Number(finding.TileX) + ", \"y\": " + Number(finding.TileY) + "}" : "null";
    Out += ", \"tiled\": ";
    if (finding.InTiled) {
        Out += "{\"map\": " + GWords::JsonQuoted(finding.TiledMap) +
               ", \"layer\": " + (finding.TiledLayer.empty() ? "null" : GWords::JsonQuoted(finding.TiledLayer)) +
               ", \"x\": " + Number(finding.TiledX) + ", \"y\": " + Number(finding.TiledY) + "}";
    } else {
        Out += "null";
    }
    return Out + "}";
}

std::string GFindingJson::Document(const std::vector<GFinding>& findings, int errors, int warnings,
                                   const std::function<std::string(const std::string&)>& shown) {
    return Document("wendrake-check", findings, errors, warnings, shown);
}

std::string GFindingJson::Document(const std::string& tool, const std::vector<GFinding>& findings, int errors, int warnings,
                                   const std::function<std::string(const std::string&)>& shown) {
    std::string Out = "{" + GWords::JsonQuoted(tool) + ": " + std::to_string(Version) + ", \"errors\": " + std::to_string(errors) +
                      ", \"warnings\": " + std::to_string(warnings) + ", \"findings\": [";
    for (size_t I = 0; I < findings.size(); I++) {
        // The comma goes in front of each object but the first, so none is left trailing after the
        // last.
        Out += (I ? ",\n  " : "\n  ") + Object(findings[I], shown(findings[I].File));
    }
    // An empty list closes on the same line, as "findings": []}.
    return Out + (findings.empty() ? "]}\n" : "\n]}\n");
}
