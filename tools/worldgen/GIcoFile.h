// GIcoFile.h -- a Windows icon file (.ico) of PNG pictures, the program icon Explorer shows for wendrake.exe.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GICOFILE_H
#define WENDRAKE_TOOLS_WORLDGEN_GICOFILE_H

#include <string>
#include <utility>
#include <vector>

// An icon directory, then each picture as a whole PNG file (which Windows
// reads in icons since Vista), the smallest first.
class GIcoFile {
public:
    // `pictures`: each square picture's side (pixels, 1 to 255; the format
    // writes 256 as 0, which no icon here needs) and its PNG file's bytes.
    // Empty for a side out of range.
    static std::string Encode(const std::vector<std::pair<int, std::string>>& pictures);
};

#endif
