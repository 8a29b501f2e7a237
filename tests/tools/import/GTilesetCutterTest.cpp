// GTilesetCutterTest.cpp -- a tileset's image file read through GTiledFiles: its first bytes decide, then no more of it is read than an image of its size can need.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GTilesetCutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/import/tiled/GTiledMemoryFiles.h"
#include "tools/import/GTilesetImage.h"
#include "support/GFiles.h"
#include "support/GToolError.h"
#include "tests/support/GameFixture.h"

namespace {

// Files in memory that stand for a file of `Size` bytes named "big.png":
// `Start` and then zeros. Every read of it is recorded; a read of the whole
// of it fails the test.
class BigFile : public GTiledMemoryFiles {
public:
    std::string Start;
    unsigned long long Size = 1000ULL * 1024 * 1024;
    mutable std::vector<unsigned long long> Asked;  ///< the bytes each read of it asked for

    bool Readable(const std::string& file, std::string& why) const override {
        return file == "big.png" || GTiledMemoryFiles::Readable(file, why);
    }
    std::string Read(const std::string& file) const override {
        if (file == "big.png") ADD_FAILURE() << "big.png read whole";
        return GTiledMemoryFiles::Read(file);
    }
    std::string ReadStart(const std::string& file, unsigned long long bytes) const override {
        if (file != "big.png") return GTiledMemoryFiles::ReadStart(file, bytes);
        Asked.push_back(bytes);
        std::string Bytes = Start.substr(0, static_cast<size_t>(std::min<unsigned long long>(bytes, Start.size())));
        Bytes.resize(static_cast<size_t>(std::min(bytes, Size)), '\0');
        return Bytes;
    }
};

GTiledMap OneTileset() {
    GTiledMap Map;
    Map.File = "m.tmx";
    Map.Width = Map.Height = 1;
    Map.TileWidth = Map.TileHeight = 16;
    GTiledTileset Set;
    Set.Name = "big";
    Set.File = "m.tmx";
    Set.TileWidth = Set.TileHeight = 16;
    Set.Image = Set.ImageSource = "big.png";
    Map.Tilesets.push_back(Set);
    return Map;
}

// "FILE: what" of the cutter's refusal, "" when it cuts.
std::string Refusal(const BigFile& files) {
    std::vector<std::uint32_t> Cells;
    try {
        GTilesetCutter::Cut(OneTileset(), 1, files, Cells);
    } catch (const GToolError& Error) {
        return Error.File + ": " + Error.what();
    }
    return "";
}

class GTilesetCutterTest : public DisplayTest {};

// A gigabyte of zeros named as the image is refused once its first 64 bytes
// show it is none, and those are all that is read of it.
TEST_F(GTilesetCutterTest, AGigabyteThatIsNoImageIsRefusedByItsFirstBytes) {
    BigFile Files;
    EXPECT_EQ(Refusal(Files),
              "big.png: the image of tileset \"big\" is neither a PNG nor a BMP image; the importer reads PNG and BMP "
              "images only: save it as PNG");
    EXPECT_EQ(Files.Asked, (std::vector<unsigned long long>{GTilesetImage::HeadBytes}));
}

// A gigabyte whose first bytes are a 16 x 16 BMP's: no more is read than
// such an image can need, and what follows its pixels is not the image's
// (the game reads no further either).
TEST_F(GTilesetCutterTest, OfAnImageAtMostWhatItsSizeCanNeedIsRead) {
    TempDir Dir;
    BigFile Files;
    Files.Start = GFiles::Read(Dir.WriteTileset("t.bmp", 1, 1, {CellColour(3)}));
    std::vector<std::uint32_t> Cells;
    const std::vector<GTilesetCutter::Set> Sets = GTilesetCutter::Cut(OneTileset(), 1, Files, Cells);
    ASSERT_EQ(Sets.size(), 1u);
    EXPECT_EQ(Sets[0].Count, 1);
    ASSERT_EQ(Cells.size(), static_cast<size_t>(GTilesetCutter::CellPixels));
    EXPECT_EQ(Cells[0], 0xFF000000u | CellColour(3));
    GTilesetImage::Header Bmp;
    Bmp.Kind = GTilesetImage::Format::Bmp;
    Bmp.Width = Bmp.Height = 16;
    EXPECT_EQ(Files.Asked, (std::vector<unsigned long long>{GTilesetImage::HeadBytes, GTilesetImage::MostBytes(Bmp) + 1}));
    EXPECT_LT(GTilesetImage::MostBytes(Bmp), Files.Size / 32);
}

// An image that does not decode in a file of just the bytes its size can
// need is refused as such; in a longer one, whose rest was not read, the
// refusal says so: a 16 x 16 BMP whose pixels lie past the end of both.
TEST_F(GTilesetCutterTest, AnImageThatDoesNotDecodeSaysWhetherTheRestOfItsFileWasRead) {
    TempDir Dir;
    BigFile Files;
    Files.Start = GFiles::Read(Dir.WriteTileset("t.bmp", 1, 1, {CellColour(3)}));
    for (int I = 0; I < 4; I++) Files.Start[static_cast<size_t>(10 + I)] = I == 3 ? '\x70' : '\0';  // the pixels' offset
    GTilesetImage::Header Bmp;
    Bmp.Kind = GTilesetImage::Format::Bmp;
    Bmp.Width = Bmp.Height = 16;
    const unsigned long long Most = GTilesetImage::MostBytes(Bmp);
    const std::string Refused = "big.png: the image of tileset \"big\" is a BMP image that does not decode ";
    Files.Size = Most;
    EXPECT_EQ(Refusal(Files).substr(0, Refused.size() + 1), Refused + "(");
    Files.Size = Most + 1;
    const std::string Cut = Refused + "within the " + std::to_string(Most) + " bytes an image of 16 x 16 pixels can need; the rest of the file is not read (";
    EXPECT_EQ(Refusal(Files).substr(0, Cut.size()), Cut);
}

}  // namespace
#endif  // WENDRAKE_HAVE_IMPORT
