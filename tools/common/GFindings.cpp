// GFindings.cpp -- keeping each finding once.
#include "tools/common/GFindings.h"

// Keeps findings in the order found, dropping any whose printed line is already there.
void GFindings::Add(GFinding place, GFinding::Severity level, GFindingCode code, const std::string& text) {
    place.Level = level;
    place.Code = code;
    place.Text = text;
    Add(place);
}

void GFindings::Add(const GFinding& finding) {
    // A repeat returns before the counters, so the totals match Kept.
    if (!Lines.insert(finding.Format()).second) return;
    Kept.push_back(finding);
    if (finding.Level == GFinding::Error) ErrorCount++;
    if (finding.Level == GFinding::Warning) WarningCount++;
}
