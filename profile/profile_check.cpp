#include "profile/profile_check.h"

#include <utility>

namespace brenvola {

CheckedProfile CheckProfileText(std::string_view text) {
    CheckedProfile checked;
    ParsedProfile parsed = ParseProfile(text);
    if (!parsed.ok) {
        checked.refusal.emplace();
        checked.refusal->kind = ProfileRefusalKind::Text;
        checked.refusal->parse = parsed.error;
        return checked;
    }
    for (const ProfileAssignment& assignment : parsed.assignments) {
        SettingChange change;
        change.id = assignment.id;
        change.key = assignment.key;
        change.given = assignment.value;
        change.line = assignment.line;
        if (const std::optional<ValueRefusal> refusal =
                TakeGivenValue(assignment.id, assignment.value, change.taken)) {
            checked.changes.clear();
            checked.refusal.emplace();
            checked.refusal->kind = ProfileRefusalKind::Value;
            checked.refusal->assignment = assignment;
            checked.refusal->value = *refusal;
            return checked;
        }
        checked.changes.push_back(std::move(change));
    }
    checked.ok = true;
    return checked;
}

CheckedProfile CheckProfileFile(const std::string& path) {
    ProfileFile file = path == "-" ? ReadProfileStandardInput() : ReadProfileFile(path);
    if (file.outcome != ProfileFileOutcome::Read) {
        CheckedProfile checked;
        checked.refusal.emplace();
        checked.refusal->kind = ProfileRefusalKind::File;
        checked.refusal->file = std::move(file);
        return checked;
    }
    return CheckProfileText(file.text);
}

SettingValues WithChanges(SettingValues values, const std::vector<SettingChange>& changes) {
    for (const SettingChange& change : changes) {
        values[change.id] = change.taken;
    }
    return values;
}

} // namespace brenvola
