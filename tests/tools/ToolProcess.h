// ToolProcess.h -- runs one of the built tools as a process in a folder and collects what it printed.
#ifndef WENDRAKE_TESTS_TOOLS_TOOLPROCESS_H
#define WENDRAKE_TESTS_TOOLS_TOOLPROCESS_H

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/GProcess.h"

struct ToolRun {
    int Status = -1;                 ///< exit status, -1 when it did not exit normally
    std::vector<std::string> Lines;  ///< stdout and stderr, in the order written, one entry per line
    std::string Text() const {
        std::string All;
        for (const std::string& L : Lines) All += L + "\n";
        return All;
    }
};

// Where <tool> is: WENDRAKE_BIN_DIR, or the folder WENDRAKE_TOOL_DIR names
// where it holds that tool (the browser build's wendrake-import for Node.js,
// which the importer's tests run as they run the desktop's).
inline std::string ToolPath(const std::string& tool) {
    const char* Other = std::getenv("WENDRAKE_TOOL_DIR");
    struct stat Info {};
    if (Other != nullptr && *Other != '\0' && stat((std::string(Other) + "/" + tool).c_str(), &Info) == 0) {
        return std::string(Other) + "/" + tool;
    }
    return WENDRAKE_BIN_DIR "/" + tool;
}

// Run <tool> (ToolPath) with `args` (words for the shell, already quoted) in
// `dir`, on the dummy drivers, a minute at most; its stdout and stderr apart,
// or merged into Out when `merge`. With `fault`, the fault shim is preloaded
// into it with that WENDRAKE_FAULT (tests/faultshim/FaultShim.cpp).
inline GProcess::Result RunToolOutput(const std::string& tool, const std::string& args, const std::string& dir,
                                      bool merge, const std::string& fault = "") {
    GProcess::Launch Shell;
    Shell.Program = "/bin/sh";
    const std::string Preload = fault.empty() ? ""
                                              : "WENDRAKE_FAULT='" + fault + "' LD_PRELOAD='" WENDRAKE_FAULT_SHIM "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" ";
    Shell.Args = {"-c", Preload + "exec '" + ToolPath(tool) + "' " + args};
    Shell.Dir = dir;
    return GProcess::Run(Shell, 60 * 1000, merge);
}

// wendrake-import's exit status for a world it wrote in which the player
// cannot move from its start, and whether a status says the world was written.
constexpr int ImportCannotMove = 3;
inline bool ImportWrote(int status) { return status == 0 || status == ImportCannotMove; }

// The same, merged and cut into lines.
inline ToolRun RunTool(const std::string& tool, const std::string& args, const std::string& dir) {
    const GProcess::Result R = RunToolOutput(tool, args, dir, true);
    ToolRun Run;
    Run.Status = R.Status;
    std::string Line;
    for (char C : R.Out) {
        if (C == '\n') {
            Run.Lines.push_back(Line);
            Line.clear();
        } else {
            Line += C;
        }
    }
    if (!Line.empty()) Run.Lines.push_back(Line);
    return Run;
}

#endif
