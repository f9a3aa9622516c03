#include "cards/card_write_policy.h"

#include <algorithm>

#include "image/image_format.h"
#include "image/setting_rules.h"

namespace brenvola {

namespace {

// What the card holds decides, not whether it may be written now: a card
// made writable again must not be overwritten without its values shown.
CardWriteRule RuleOfHeld(CardStateKind held) {
    switch (held) {
    case CardStateKind::NoImage:
    case CardStateKind::Erased:
        return CardWriteRule::Free;
    case CardStateKind::SameAsProfile:
    case CardStateKind::NotAnImage:
    case CardStateKind::InUse:
        return CardWriteRule::Attempt;
    case CardStateKind::Differs:
    case CardStateKind::HasValues:
        return CardWriteRule::Confirm;
    case CardStateKind::Reading:
    case CardStateKind::Unreadable:
    case CardStateKind::ReadOnly: // never what a card holds
        return CardWriteRule::NotRead;
    case CardStateKind::NoCard:
        return CardWriteRule::Never;
    }
    return CardWriteRule::NotRead;
}

} // namespace

CardWriteRule WriteRuleOf(const CardState& state) {
    return RuleOfHeld(state.kind == CardStateKind::ReadOnly ? state.held : state.kind);
}

ImageExpectation WriteExpectation(const CardState& state) {
    ImageExpectation expected;
    const CardStateKind held = state.kind == CardStateKind::ReadOnly ? state.held : state.kind;
    if (held == CardStateKind::InUse || RuleOfHeld(held) == CardWriteRule::Free) {
        // Nothing known to keep, or nothing on it: only a blank card is written.
        expected.kind = ImageExpectation::Kind::Blank;
        return expected;
    }
    expected.kind = ImageExpectation::Kind::Exactly;
    expected.size = state.fileExists ? state.size : 0;
    expected.image = state.image;
    return expected;
}

std::vector<SettingId> SecretsLeftOn(const CardState& state,
                                     const std::vector<SettingChange>& profile) {
    std::vector<SettingId> secrets;
    if (state.image.size() != ImageSize) {
        return secrets;
    }
    const SettingValues values = ImageDecodeSettings(state.image.data());
    for (const SettingLayout& setting : ImageLayout) {
        const bool set = std::any_of(profile.begin(), profile.end(),
                                     [&](const SettingChange& c) { return c.id == setting.id; });
        if (IsSecret(setting.id) && !set && !values[setting.id].text.empty()) {
            secrets.push_back(setting.id);
        }
    }
    return secrets;
}

std::vector<SettingChange> ClearingChanges(const std::vector<SettingId>& secrets) {
    std::vector<SettingChange> changes;
    for (const SettingId id : secrets) {
        SettingChange change;
        change.id = id;
        change.key = LayoutOf(id).name;
        changes.push_back(change); // an empty text, as given and as taken
    }
    return changes;
}

} // namespace brenvola
