/*
 * Names and stores a copy of a card's image. The time, label and serial are cleaned by NamePart
 * before CardCopyName joins them, so no separator from a label reaches the path. KeepCardCopy then
 * tries that name in the folder, moving on to a numbered one for as long as the name is taken.
 */
#include "cards/card_copy.h"

#include "cards/record_file.h"

namespace brenvola {

namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

// A part of a name that cannot climb out of the folder or upset a system:
// letters, digits, "-" and "." kept, anything else "_".
std::string NamePart(const std::string& text) {
    std::string part;
    for (const char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.';
        // The test goes byte by byte, so a two-byte UTF-8 letter such as "ã" becomes "__".
        part += plain ? c : '_';
    }
    return part;
}

} // namespace

std::string CardCopyName(const std::string& timeUtc, const Card& card) {
    std::string time = timeUtc;
    for (char& c : time) {
        // Done before NamePart, which would turn "15:04:05" into "15_04_05" instead of "15-04-05".
        if (c == ':') {
            c = '-'; // Windows names hold no ":"
        }
    }
    std::string name = NamePart(time);
    if (!card.label.empty()) {
        name += "_" + NamePart(card.label);
    }
    if (!card.serial.empty()) {
        name += "_" + NamePart(card.serial);
    }
    return name + ".E2P";
}

KeptCopy KeepCardCopy(const std::string& folder, const std::string& timeUtc, const Card& card,
                      const std::vector<std::uint8_t>& image) {
    const std::string name = CardCopyName(timeUtc, card);
    // Cuts the four characters of ".E2P", so that attempt 2 ends in "-2.E2P".
    const std::string stem = name.substr(0, name.size() - 4);
    std::string base = folder;
    if (!base.empty() && base.back() != '/' && base.back() != Separator) {
        base += Separator;
    }
    KeptCopy copy;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        copy.path = base + (attempt == 1 ? name : stem + "-" + std::to_string(attempt) + ".E2P");
        copy.error = WriteNewFileDurably(copy.path, image.data(), image.size());
        // Only a taken name earns another attempt; success or a different error ends the loop.
        // After 100 taken names the Exists error stays and is returned with an empty path.
        if (copy.error.kind != ImageErrorKind::Exists) {
            break;
        }
    }
    if (copy.error.Failed()) {
        copy.path.clear();
    }
    return copy;
}

} // namespace brenvola
