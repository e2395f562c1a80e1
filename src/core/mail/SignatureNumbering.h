#pragma once
// Choosing the Card_N.html file of an Outlook signature: the next free
// number in the signature folder, or the lowest complete set this program
// marked earlier, so repeated setups rewrite the same files.

#include <string>

namespace kelvo {

// folder: the signature folder (without trailing "/"). When it is missing the
// result is Card_1.html in it, and writing the signature creates the folder
// with its parents (never a file in a system folder that no mail program
// reads; if the folder cannot be created the save fails and the user is
// asked). Reads only.
// Otherwise M is the largest N of the entries "Card_N.html" (any case; N is
// read from the sixth character up to the first "."; names where that is not
// a number are skipped) and the result is Card_(M+1).html, unless M+1 >= 2
// and the smallest i <= M+1 whose Card_i.zorb carries the mark has both
// Card_i.html and Card_i.txt: then it is Card_i.html.
std::string ChooseSignatureFile(const std::string &folder);

} // namespace kelvo
