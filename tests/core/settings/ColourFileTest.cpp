// Colour files: reading over a scheme, and writing byte for byte.

#include <gtest/gtest.h>

#include "core/settings/ColourFile.h"

namespace kelvo {
namespace {

TEST(ColourFile, DefaultsAreWrittenByteForByte) {
  // Slots are written color1 to colorA in order, each as a decimal value ending in CRLF.
  EXPECT_EQ(writeColourFile(DefaultColours()),
            "color1=16753669\r\ncolor2=6480840\r\ncolor3=8442111\r\ncolor4=13955581\r\n"
            "color5=16777215\r\ncolor6=12632256\r\ncolor7=13955581\r\ncolor8=13553358\r\n"
            "color9=12632256\r\ncolorA=13553358\r\n");
}

TEST(ColourFile, ReadsOverTheScheme) {
  struct Case {
    const char *name;
    std::string text;
    std::vector<std::pair<ColourSlot, std::uint32_t>> changed;
  };
  // Reading starts from the scheme passed in and changes only slots with a readable line, and
  // loaded counts those changes.
  const Case cases[] = {
      {"only color3=255", "color3=255\r\n", {{kEntryPaneColour, 255}}},
      {"color5=abc leaves it, loads the rest", "color5=abc\r\ncolor1=1\r\ncolorA=10\r\n",
       {{kWindowColour, 1}, {kButtonColour, 10}}},
      {"first line of a name counts, even a bad one", "color2=x\ncolor2=7\ncolor4=4\ncolor4=5",
       {{kChoiceBoxColour, 4}}},
      {"any order, LF or CR, names without regard to case", "COLORA=3\rcolor9=9\n",
       {{kButtonColour, 3}, {kButtonBarColour, 9}}},
      {"negative and blanks", "color6= -1 \r\n", {{kTabColour, 0xFFFFFFFFu}}},
      {"out of range, empty, hex and other lines ignored",
       "color7=2147483648\r\ncolor8=\r\ncolor1=$FF\r\ncolor11=5\r\nhello\r\n=5\r\n", {}},
      {"name with blanks is another name", "color3 =5\r\n", {}},
      {"empty file", "", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The first line for a name decides, even if its value is unreadable. Names match without
    // regard to case, CR, LF and CRLF all end a line, blanks around a value are trimmed, and -1
    // wraps to 0xFFFFFFFF. Values above 2147483647, empty values, hex, names with blanks and
    // unknown names such as color11 leave the slot alone.
    ColourScheme scheme = DefaultColours();
    const ColourFileReadResult result = readColourFile(c.text, scheme);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.loaded, c.changed.size());
    ColourScheme expected = DefaultColours();
    for (const auto &[slot, colour] : c.changed)
      expected[slot] = colour;
    EXPECT_EQ(scheme, expected);
  }
}

TEST(ColourFile, WrittenFileReadsBack) {
  ColourScheme scheme{};
  for (std::size_t i = 0; i < kColourSlotCount; ++i)
    scheme[i] = static_cast<std::uint32_t>(i * 1000003u);
  // The largest 32-bit value must survive being written and read back.
  scheme[kButtonColour] = 0xFFFFFFFFu;
  ColourScheme loaded = DefaultColours();
  EXPECT_EQ(readColourFile(writeColourFile(scheme), loaded).loaded, kColourSlotCount);
  EXPECT_EQ(loaded, scheme);
}

TEST(ColourFile, TooLargeFileIsRefusedAndChangesNothing) {
  ColourScheme scheme = DefaultColours();
  // The total is kMaxColourFileSize + 10 bytes and is refused as a whole. The valid first line is
  // not applied, so size is checked before any line.
  const ColourFileReadResult result =
      readColourFile("color1=5\r\n" + std::string(kMaxColourFileSize, 'x'), scheme);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(scheme, DefaultColours());
}

} // namespace
} // namespace kelvo
