/*
 * Links settings to the words users type and read, working from the layout table, so that names
 * and list captions are kept in one place.
 */
#include "cli/setting_names.h"

#include <cctype>

namespace brenvola {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for a negative char, which a UTF-8 byte can be, hence the
        // casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<SettingId> FindSetting(std::string_view name) {
    // Relies on the ids running from 0 to SettingCount - 1 without gaps.
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const auto id = static_cast<SettingId>(i);
        if (SameIgnoringCase(name, LayoutOf(id).name)) {
            return id;
        }
    }
    return std::nullopt;
}

std::string ServerProblemText(const ServerProblem& problem) {
    const std::string n = std::to_string(problem.server);
    return problem.message + " (Serv" + n + ", Port" + n + ")";
}

std::vector<std::string> ListCaptions(SettingId id) {
    std::vector<std::string> captions;
    // The items end with a null pointer; a setting without a list has none at all, which gives an
    // empty result.
    for (const char* const* item = LayoutOf(id).items; item != nullptr && *item != nullptr;
         ++item) {
        captions.emplace_back(*item);
    }
    return captions;
}

} // namespace brenvola
