// ToolProcess.h -- runs one of the built tools as a process in a folder and collects what it printed.
#ifndef WENDRAKE_TESTS_TOOLS_TOOLPROCESS_H
#define WENDRAKE_TESTS_TOOLS_TOOLPROCESS_H

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

struct ToolRun {
    int Status = -1;                 ///< exit status, -1 when it did not exit normally
    std::vector<std::string> Lines;  ///< stdout and stderr, one entry per line
    std::string Text() const {
        std::string All;
        for (const std::string& L : Lines) All += L + "\n";
        return All;
    }
};

// Run WENDRAKE_BIN_DIR/<tool> with `args` (already shell-quoted) in `dir`.
inline ToolRun RunTool(const std::string& tool, const std::string& args, const std::string& dir) {
    const std::string Command = "cd '" + dir + "' && '" WENDRAKE_BIN_DIR "/" + tool + "' " + args + " 2>&1";
    ToolRun Run;
    std::FILE* Pipe = popen(Command.c_str(), "r");
    if (Pipe == nullptr) return Run;
    std::string Line;
    for (int C = std::fgetc(Pipe); C != EOF; C = std::fgetc(Pipe)) {
        if (C == '\n') {
            Run.Lines.push_back(Line);
            Line.clear();
        } else {
            Line += static_cast<char>(C);
        }
    }
    if (!Line.empty()) Run.Lines.push_back(Line);
    const int Raw = pclose(Pipe);
    if (Raw != -1 && WIFEXITED(Raw)) Run.Status = WEXITSTATUS(Raw);
    return Run;
}

#endif
