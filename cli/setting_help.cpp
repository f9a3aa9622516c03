#include "cli/setting_help.h"

#include "common/text8bit_utf8.h"
#include "image/setting_rules.h"
#include "image/setting_shown.h"
#include "profile/value_rules.h"

#include <algorithm>
#include <cctype>

namespace brenvola {

namespace {

// "Servidor 1" is ("Servidor ", 1); a caption without a number is (itself, -1).
std::pair<std::string, int> NumberedCaption(SettingId id) {
    const std::string caption = WindowCaption(id);
    std::size_t digits = caption.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(caption[digits - 1]))) {
        --digits;
    }
    if (digits == caption.size() || digits == 0) {
        return {caption, -1};
    }
    return {caption.substr(0, digits), std::stoi(caption.substr(digits))};
}

// "Serv0" is "Serv"; a name without a number is itself.
std::string NameStem(SettingId id) {
    std::string name = LayoutOf(id).name;
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) {
        name.pop_back();
    }
    return name;
}

bool CountOnFrom(const SettingGroup& group, SettingId next) {
    const SettingId last = group.ids.back();
    const auto [lastStem, lastNumber] = NumberedCaption(last);
    const auto [stem, number] = NumberedCaption(next);
    return lastNumber >= 0 && stem == lastStem && number == lastNumber + 1 &&
           NameStem(next) == NameStem(last) && NameStem(next) != LayoutOf(next).name &&
           SettingValuesText(next) == SettingValuesText(last);
}

std::string DigitsOf(const std::u16string& text) {
    std::string out;
    for (const char16_t c : text) {
        out += static_cast<char>(c); // a number field keeps digits only
    }
    return out;
}

} // namespace

std::string SettingGroup::Names(const char* range) const {
    const std::string first = LayoutOf(ids.front()).name;
    if (ids.size() == 1) {
        return first;
    }
    const std::string last = LayoutOf(ids.back()).name;
    return first + (ids.size() == 2 ? ", " : range) + last;
}

std::string SettingGroup::Captions() const {
    if (ids.size() == 1) {
        return WindowCaption(ids.front());
    }
    const std::string last = std::to_string(NumberedCaption(ids.back()).second);
    return std::string(WindowCaption(ids.front())) + (ids.size() == 2 ? ", " : " .. ") + last;
}

std::vector<SettingGroup> SettingGroups() {
    std::vector<SettingGroup> groups;
    std::vector<bool> placed(SettingCount, false);
    for (std::size_t i = 0; i < WindowFields.size(); ++i) {
        const SettingId id = WindowFields[i].id;
        if (placed[static_cast<std::size_t>(id)]) {
            continue;
        }
        SettingGroup group{{id}};
        placed[static_cast<std::size_t>(id)] = true;
        // The window may put others between the run's members (Serv0, Port0,
        // Serv1...): the run goes on with the next of its stem.
        for (std::size_t j = i + 1; j < WindowFields.size(); ++j) {
            const SettingId next = WindowFields[j].id;
            if (!placed[static_cast<std::size_t>(next)] && CountOnFrom(group, next)) {
                group.ids.push_back(next);
                placed[static_cast<std::size_t>(next)] = true;
            }
        }
        groups.push_back(group);
    }
    return groups;
}

std::string SettingValuesText(SettingId id) {
    const SettingLayout& row = LayoutOf(id);
    switch (row.encoding) {
    case SettingEncoding::Text: {
        std::string text = std::string(IsPort(id) ? "a number" : "text") + ", up to " +
                           std::to_string(FieldOf(id).maxLength) + " characters";
        if (IsPort(id)) {
            const std::string ceiling = std::to_string(PortCeiling);
            text += "; above " + ceiling + " becomes " + ceiling;
        }
        // What a save puts in place of an empty text.
        SettingValues empty;
        FillSaveDefaults(empty);
        if (!empty[id].text.empty()) {
            text += "; empty becomes " + Utf8FromImageText(empty[id].text);
        }
        return text;
    }
    case SettingEncoding::Word: {
        std::string text = std::to_string(row.lowest) + " to " + std::to_string(row.highest);
        const std::string whenEmpty = DigitsOf(TextAfterExit(id, u""));
        if (!whenEmpty.empty()) {
            text += std::string("; empty") +
                    (DigitsOf(TextAfterExit(id, u"0")) == whenEmpty ? " or 0" : "") + " becomes " +
                    whenEmpty;
        }
        return text;
    }
    case SettingEncoding::ListPosition: {
        std::string text;
        for (const std::string& item : ListCaptions(id)) {
            text += (text.empty() ? "" : ", ") + item;
        }
        return text;
    }
    case SettingEncoding::Flag: {
        std::string text;
        for (const FlagWordPair& pair : FlagWords) {
            text += std::string(text.empty() ? "" : ", ") + pair.on + ", " + pair.off;
        }
        return text;
    }
    }
    return {};
}

std::vector<std::string> SettingValueWords(SettingId id) {
    if (LayoutOf(id).encoding == SettingEncoding::Flag) {
        return {FlagWords[0].on, FlagWords[0].off};
    }
    return ListCaptions(id);
}

std::string SetHelpFooter() {
    struct Line {
        std::string names, values;
    };
    std::vector<Line> lines;
    for (const SettingGroup& group : SettingGroups()) {
        std::string values = SettingValuesText(group.ids.front());
        if (LayoutOf(group.ids.front()).encoding == SettingEncoding::ListPosition) {
            const int highest = LayoutOf(group.ids.front()).highest;
            values +=
                " (0" + std::string(highest == 1 ? ", " : " to ") + std::to_string(highest) + ")";
        }
        // Settings alone that take the same ("User, Senha") share a line.
        if (!lines.empty() && lines.back().values == values && group.ids.size() == 1 &&
            lines.back().names.find("..") == std::string::npos) {
            lines.back().names += ", " + group.Names("..");
            continue;
        }
        lines.push_back({group.Names(".."), values});
    }
    std::size_t width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.names.size());
    }
    std::string footer = "Settings (KEY=VALUE, names in any letter case; see brenvola-image(1)):";
    for (const Line& line : lines) {
        footer +=
            "\n  " + line.names + std::string(width - line.names.size() + 2, ' ') + line.values;
    }
    return footer;
}

} // namespace brenvola
