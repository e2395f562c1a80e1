#pragma once
// Small GIF files for the server tests: a card whose bottom row carries the
// mark line of a user name (as the program marks it before uploading), or
// none, and a layout block built with the core's design writer.

#include <string>

namespace kelvo::test {

// A width x height card: white with a black frame, `variant` changes one
// pixel so that two cards differ. With a non-empty `markUser` the bottom row
// is that user's mark line.
std::string CardGif(int width, int height, const std::string &markUser, int variant = 0);

// A card of random pixels in 256 colours, which hardly compresses: a large
// answer for a given size. Marked like CardGif.
std::string NoisyCardGif(int width, int height, const std::string &markUser);

} // namespace kelvo::test
