// Which characters each trim removes, and that it removes them only at the
// ends.

#include "core/text/Trim.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo {
namespace {

TEST(Trim, EachTrimRemovesItsOwnCharactersAtTheEndsOnly) {
  const std::string mixed = std::string("\t \r\n a b \x01\x1f ", 12);
  struct Row {
    std::string_view (*trim)(std::string_view);
    std::string_view input;
    std::string_view wanted;
  } rows[] = {
      {TrimControls, mixed, "a b"},
      {TrimRightControls, mixed, "\t \r\n a b"},
      {TrimBlanks, "  \ta b\t  ", "\ta b\t"},
      {TrimSpacesAndTabs, " \t a b \t\r", "a b \t\r"},
      {TrimControls, " \x80 ", "\x80"}, // bytes above 127 are text
      {TrimControls, "   ", ""},
      {TrimBlanks, "", ""},
  };
  for (const Row &r : rows)
    EXPECT_EQ(r.trim(r.input), r.wanted) << r.input;
}

} // namespace
} // namespace kelvo
