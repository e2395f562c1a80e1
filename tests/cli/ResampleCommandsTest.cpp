// kelvo-cli resample: BMP and GIF pictures resized by the seven methods.

#include "core/document/BmpCodec.h"
#include "core/graphics/GifCodec.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using kelvo::Bitmap;
using kelvo::test::builtProgram;
using kelvo::test::readFile;
using kelvo::test::runProgram;
using kelvo::test::TempDir;
using kelvo::test::writeFile;

// Before each test, the fixture writes a 40 x 20 24-bit BMP into its temporary folder. It also has
// helpers to run the resample command and decode what it writes.
class ResampleCommands : public ::testing::Test {
protected:
  void SetUp() override {
    Bitmap b(40, 20, 24);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        b.setPixel(x, y, x < 20 ? 0x0000FFu : 0xFF0000u);
    const auto bytes = kelvo::WriteBmp(b);
    writeFile(dir.file("in.bmp"), std::string(bytes.begin(), bytes.end()));
  }
  kelvo::test::RunResult run(std::vector<std::string> args) {
    // Prepends the subcommand, so each case lists only its own arguments.
    args.insert(args.begin(), "resample");
    return runProgram(builtProgram("kelvo-cli"), args);
  }
  std::optional<Bitmap> picture(const std::string &name) {
    const std::string s = readFile(dir.file(name));
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t *>(s.data()), s.size());
    // The decoder is picked by extension: anything not ending in .gif is read as BMP.
    return name.ends_with(".gif") ? kelvo::ReadGif(data) : kelvo::ReadBmp(data);
  }
  TempDir dir;
};

TEST_F(ResampleCommands, ResizesBetweenFormats) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int w, h;
    std::string said;
  } cases[] = {
      {{"--percent", "50"}, "half.bmp", 20, 10, "20x10 Box\n"},
      {{"--percent", "250%", "--method", "lanczos"}, "big.gif", 100, 50, "100x50 Lanczos\n"},
      {{"--size", "7x3", "--method", "Mitchell"}, "small.bmp", 7, 3, "7x3 Mitchell\n"},
      {{"--size", "40x20", "--method", "spline"}, "same.gif", 40, 20, "40x20 Spline\n"},
  };
  // Standard output names the final size and the method, capitalised however it was spelt; with no
  // --method, the method is Box. "250%" accepts a trailing percent sign: 40 * 2.5 = 100 and 20 *
  // 2.5 = 50.
  for (const auto &c : cases) {
    std::vector<std::string> args = {dir.file("in.bmp"), "-o", dir.file(c.out)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << c.out << ": " << r.err;
    EXPECT_EQ(r.out, c.said);
    const auto p = picture(c.out);
    ASSERT_TRUE(p) << c.out;
    EXPECT_EQ(p->width(), c.w);
    EXPECT_EQ(p->height(), c.h);
    EXPECT_EQ(p->pixel(0, 0), 0x0000FFu) << c.out;
    EXPECT_EQ(p->pixel(c.w - 1, c.h - 1), 0xFF0000u) << c.out;
  }
  // GIF in, BMP out.
  ASSERT_EQ(run({dir.file("same.gif"), "-o", dir.file("back.bmp"), "--percent", "10"}).exitCode, 0);
  // same.gif is 40 pixels wide, and 10 percent of that is 4.
  EXPECT_EQ(picture("back.bmp")->width(), 4);
}

TEST_F(ResampleCommands, ReportsBadUsageAndBadFiles) {
  const std::string in = dir.file("in.bmp");
  const std::string out = dir.file("out.bmp");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{in, "-o", out}, 2},
      {{in, "-o", out, "--percent", "50", "--size", "3x3"}, 2},
      {{in, "--percent", "50"}, 2},
      {{"-o", out, "--percent", "50"}, 2},
      {{in, "-o", out, "--percent", "0"}, 2},
      {{in, "-o", out, "--percent", "100001"}, 2},
      {{in, "-o", out, "--size", "0x5"}, 2},
      {{in, "-o", out, "--size", "12"}, 2},
      {{in, "-o", out, "--percent", "50", "--method", "cubic"}, 2},
      {{in, "-o", dir.file("out.png"), "--percent", "50"}, 2},
      {{in, "-o", out, "--percent"}, 2},
      {{dir.file("missing.bmp"), "-o", out, "--percent", "50"}, 1},
      {{dir.file("junk.gif"), "-o", out, "--percent", "50"}, 1},
      {{in, "-o", out, "--percent", "100000"}, 1}, // 40000 x 20000: too large
  };
  // junk.gif must exist before the loop runs. It starts like a GIF but is not one.
  writeFile(dir.file("junk.gif"), "GIF89a not really");
  // Exit 2 covers usage errors: no size, both --percent and --size, no output or input, percent 0
  // or 100001, a size with a zero side or no x, an unknown method, a .png output, and --percent
  // without a value. Exit 1 covers unreadable files and 100000 percent, which parses but asks for
  // 40000 x 20000.
  for (const auto &c : cases) {
    const auto r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args) << " " << r.err;
    EXPECT_FALSE(r.err.empty());
  }
  // No case may create out.bmp.
  EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
