#pragma once

#include <string>

#include "image_file_bytes.h"

namespace brenvola {

// A folder standing for a card, under the current (work) folder: made, with
// an image of bytes in it when given; its full path.
std::string MakeCardFolder(const std::string& name);
// The folder's BRENVOLA.E2P, written the system's way.
std::string CardImagePath(const std::string& folder);
void PutCardImage(const std::string& folder, const ImageBytes& bytes);
// Sets the image's modification time hours back, so that a list treats it
// as settled (a file written seconds ago is read at every look).
void AgeCardImage(const std::string& folder, int hours = 1);
// Replaces the image at once by bytes whose time is hours back: a list that
// is looking meanwhile sees the old file or the new, settled one, never the
// new bytes before they were aged.
void ReplaceCardImageSettled(const std::string& folder, const ImageBytes& bytes, int hours);

} // namespace brenvola
