/*
 * Builds the folders that stand for cards, writes their images and sets file times back. Paths
 * travel as UTF-8 text and become filesystem paths inside each function.
 */
#include "card_test_support.h"

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace brenvola {

std::string MakeCardFolder(const std::string& name) {
    const fs::path folder = fs::absolute(fs::u8path(name));
    fs::create_directories(folder);
    return folder.u8string();
}

std::string CardImagePath(const std::string& folder) {
    return (fs::u8path(folder) / "BRENVOLA.E2P").u8string();
}

void PutCardImage(const std::string& folder, const ImageBytes& bytes) {
    WriteFileBytes(CardImagePath(folder), bytes);
}

void AgeCardImage(const std::string& folder, int hours) {
    const fs::path image = fs::u8path(CardImagePath(folder));
    fs::last_write_time(image, fs::last_write_time(image) - std::chrono::hours(hours));
}

void ReplaceCardImageSettled(const std::string& folder, const ImageBytes& bytes, int hours) {
    const fs::path image = fs::u8path(CardImagePath(folder));
    // The new file lies in the card's own folder, so the rename stays within one file system and
    // replaces the image in a single step.
    fs::path next = image;
    next += ".new";
    WriteFileBytes(next.u8string(), bytes);
    fs::last_write_time(next, fs::last_write_time(next) - std::chrono::hours(hours));
    fs::rename(next, image);
}

} // namespace brenvola
