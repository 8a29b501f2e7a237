// GRender.h -- wendrake-render as a call: a whole area drawn, exactly as the game draws it, into one PNG or BMP image, or its tileset as a chart; every line it says handed to the caller.
#ifndef WENDRAKE_TOOLS_RENDER_GRENDER_H
#define WENDRAKE_TOOLS_RENDER_GRENDER_H

#include <cstdint>
#include <functional>
#include <string>

#include "world/GWorldLayout.h"

// The renderer's program (main.cpp) and the maker page (web/maker/) both
// draw through Run, which says each line as it goes (how far a large world
// has got, then what was written) and returns the exit status.
class GRender {
public:
    struct Options {
        std::string Area;   ///< as given: empty for the working folder's world
        std::string Image;  ///< the image to write, from the working folder (.png or .bmp)
        bool Blocking = false;
        bool Start = false;
        bool Reach = false;
        bool Tileset = false;
    };

    // One line said, as the program prints it; `toError` for stderr.
    using Sink = std::function<void(bool toError, const std::string& line)>;

    // 0 when the image was written, 1 when it was not, 2 when the world
    // given is not one to read.
    static int Run(const Options& options, const Sink& say);

    static constexpr const char* DefaultArea = GWorldLayout::AreaFile;  ///< the game's own area file
    static constexpr const char* DefaultImage = "world.png";
    static constexpr const char* DefaultChart = "tileset.png";
    // Empty tiles (kind 0, and indices outside the tileset) are never drawn
    // by the game, which leaves whatever the display held there; the image
    // shows them in this mid grey instead.
    static constexpr std::uint32_t EmptyColour = 0x808080;
    static constexpr int PlayerWidth = GWorldLayout::PlayerFrameWidth;  ///< pixels, the player's frame and collision box
    static constexpr int PlayerHeight = GWorldLayout::PlayerFrameHeight;
};

#endif
