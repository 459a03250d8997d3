/*
 * Checks pixel access and PNG writing of Image, the latter in a temporary directory. A bad pixel
 * position throws, while a failed write is reported through the return value and the world's log.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/core/Errors.h"
#include "platform/render/Image.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
class ImageTest : public Testing::TestWorld {
protected:
    Testing::TempDirectory dir{"tarvex-image"};
};

TEST_F(ImageTest, PixelsOutsideTheImageAreAnError) {
    Image image(4, 2, Color32{1, 2, 3, 4});
    EXPECT_EQ(image.At(3, 1), (Color32{1, 2, 3, 4}));
    image.Set(0, 0, Color32{9, 9, 9, 9});
    EXPECT_EQ(image.At(0, 0), (Color32{9, 9, 9, 9}));
    // A 4 by 2 image has columns 0 to 3 and rows 0 to 1, so column 4 is the first one outside.
    EXPECT_THROW(image.At(4, 0), ArgumentError);
    EXPECT_THROW(image.At(0, -1), ArgumentError);
}

TEST_F(ImageTest, WritingToAnUnwritablePlaceFailsWithOneErrorLine) {
    EXPECT_FALSE(Image(2, 2).WritePng("/nonexistent-dir/shot.png"));
    ASSERT_EQ(LinesOf(LogType::Error).size(), 1u);
    EXPECT_NE(LinesOf(LogType::Error).front().find("/nonexistent-dir/shot.png"), std::string::npos);
    // An image without pixels is refused even where the directory can be written.
    EXPECT_FALSE(Image().WritePng((dir / "empty.png").string()));
}

TEST_F(ImageTest, WritesAPngFile) {
    const std::string path = (dir / "image.png").string();
    ASSERT_TRUE(Image(3, 2, Color32{255, 0, 0, 255}).WritePng(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    // The first byte of the PNG signature is not a letter, so the name starts at index 1.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
}
}  // namespace
