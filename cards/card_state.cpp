/*
 * Decides which state a finished read of a card's image file stands for. HeldKind judges the
 * content and fills in the comparison with the profile; ClassifyCardRead lets a busy file or a
 * write-protected one overrule it. The result has two kinds: held for the content, kind for what
 * counts now.
 */
#include "cards/card_state.h"

#include <algorithm>

#include "image/image_format.h"

namespace brenvola {

namespace {

// What the file holds, whatever may be done with it.
CardStateKind HeldKind(const CardImageRead& read, const std::vector<SettingChange>* profile,
                       CardState& state) {
    if (read.error.Failed()) {
        return CardStateKind::Unreadable;
    }
    // Must come before the size check, or an empty file would count as NotAnImage.
    if (!read.exists || read.size == 0) {
        return CardStateKind::NoImage;
    }
    if (read.size != ImageSize || read.image.size() != ImageSize) {
        return CardStateKind::NotAnImage;
    }
    if (std::all_of(read.image.begin(), read.image.end(),
                    [](std::uint8_t byte) { return byte == ErasedByte; })) {
        return CardStateKind::Erased;
    }
    if (profile == nullptr) {
        return CardStateKind::HasValues;
    }
    ProfileComparison comparison = CompareWithImage(*profile, read.image.data(), read.length);
    state.bytesChange = comparison.bytesChange;
    state.differences = std::move(comparison.differences);
    return state.differences.empty() ? CardStateKind::SameAsProfile : CardStateKind::Differs;
}

} // namespace

CardState ClassifyCardRead(const CardImageRead& read, const std::vector<SettingChange>* profile) {
    CardState state;
    state.fileExists = read.exists;
    state.size = read.size;
    state.image = read.image;
    state.length = read.length;
    state.error = read.error;
    // Returns before HeldKind, so a busy file is not taken for a missing one and thus for a blank
    // card.
    if (read.inUse) {
        state.kind = state.held = CardStateKind::InUse;
        return state;
    }
    state.held = HeldKind(read, profile, state);
    if (profile != nullptr &&
        (state.held == CardStateKind::NoImage || state.held == CardStateKind::Erased)) {
        // A blank card still changes with a write: the profile's values go on it.
        state.bytesChange = true;
    }
    // A write-protected card with values gets kind ReadOnly and held HasValues; an unreadable one
    // stays Unreadable in both.
    const bool readable = state.held != CardStateKind::Unreadable;
    state.kind = readable && !read.writable ? CardStateKind::ReadOnly : state.held;
    return state;
}

} // namespace brenvola
