// main.cpp -- wendrake-render: draws a whole area, exactly as the game draws it, into one PNG or BMP image.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/GCommandLine.h"
#include "tools/common/GImageWriter.h"
#include "tools/render/GRender.h"
#include "tools/render/GTilesetChart.h"
#include "world/GWorldLayout.h"

namespace {

const char* const DefaultArea = GRender::DefaultArea;
const char* const DefaultImage = GRender::DefaultImage;
const char* const DefaultChart = GRender::DefaultChart;
constexpr std::uint32_t EmptyColour = GRender::EmptyColour;
constexpr int PlayerWidth = GRender::PlayerWidth;
constexpr int PlayerHeight = GRender::PlayerHeight;

// "#808080": a colour as the help text names it.
std::string Hex(std::uint32_t rgb) {
    char Text[8];
    std::snprintf(Text, sizeof Text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return Text;
}

const std::string Help = std::string("usage: wendrake-render [WORLD | AREA] [-o FILE] [--blocking] [--start] [--reach]\n") +
                         "       wendrake-render --tileset [WORLD | AREA] [-o FILE] [--blocking]\n" +
                         "Draws the whole world (the folder WORLD's " + GWorldLayout::AreaName + ", or the area file AREA;\n" +
                         "default " + DefaultArea + ") as the game draws it into FILE (default " + DefaultImage + ";\n" +
                         "a PNG when FILE ends in .png, a BMP when in .bmp). The area's paths are read from the\n" +
                         "world's folder, as wendrake-check reads them.\n" +
                         "  -o, --output FILE  the image to write\n"
                         "  --blocking         tint blocking tiles red (with --tileset: frame the cells the world\n"
                         "                     uses as blocking, red where every use is, orange where some are)\n"
                         "  --start            outline the player's start box (yellow) and first-frame box (cyan)\n"
                         "  --reach            tint blue every tile the player's " +
                         std::to_string(PlayerWidth) + " x " +
                         std::to_string(PlayerHeight) + " box can touch walking\n" +
                         "                     from its start; walkable ground left untinted is out of its reach\n"
                         "  --tileset          draw the area's tileset instead, " +
                         std::to_string(GTilesetChart::Scale) +
                         " times as large, each cell with\n" + "                     its index (default FILE " + DefaultChart +
                         ")\n" +
                         "  -h, --help         this text\n"
                         "  --version          the version\n"
                         "Empty tiles, which the game leaves undrawn, are shown mid grey (" +
                         Hex(EmptyColour) + ").\n";

}  // namespace

int main(int argc, char** argv) {
    GCommandLine::UseUtf8(argc, argv);  // on Windows, the wide command line
    GRender::Options Opt;
    GCommandLine Line("wendrake-render", Help);
    Line.Text("output", 'o', &Opt.Image);
    Line.Flag("blocking", 0, &Opt.Blocking);
    Line.Flag("start", 0, &Opt.Start);
    Line.Flag("reach", 0, &Opt.Reach);
    Line.Flag("tileset", 0, &Opt.Tileset);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 0, 1, Operands)) return Line.ExitCode();
    if (!Operands.empty()) Opt.Area = Operands[0];
    if (Opt.Tileset && (Opt.Start || Opt.Reach)) return Line.UsageError("--start and --reach draw on the world, not on --tileset's chart");
    if (Opt.Image.empty()) Opt.Image = Opt.Tileset ? DefaultChart : DefaultImage;
    if (!GImageWriter::Writes(Opt.Image)) {
        return Line.UsageError("cannot write " + Opt.Image + ": the image is written as a PNG (.png) or a BMP (.bmp)");
    }

    return GRender::Run(Opt, [](bool toError, const std::string& line) { std::fprintf(toError ? stderr : stdout, "%s\n", line.c_str()); });
}
