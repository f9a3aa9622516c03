/*
 * Turns a profile, read from a path or standard input or already in memory, into a list of typed
 * setting changes, or into one refusal that says which step failed. Reading comes first, then
 * parsing, then the value rules, and a failure at one step keeps the later ones from running. The
 * resulting list is what WithChanges lays over a set of values and what ProblemsOnEveryCard tries
 * out without a card.
 */
#include "profile/profile_check.h"

#include <algorithm>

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
            // Changes already taken are dropped, so a refused profile carries none: if the third
            // assignment fails, the two stored before it go.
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

// Works on its own copy of values; a setting without a change keeps its value, and of two changes
// with the same id the later one stands.
SettingValues WithChanges(SettingValues values, const std::vector<SettingChange>& changes) {
    for (const SettingChange& change : changes) {
        values[change.id] = change.taken;
    }
    return values;
}

std::vector<ServerProblem> ProblemsOnEveryCard(const std::vector<SettingChange>& changes) {
    // Each server's checks look only at its own address and port being empty
    // or not: a server that fails both with every setting the profile leaves
    // empty and with every one filled fails whatever a card holds. Its
    // problems are said as over a blank card.
    std::vector<ServerProblem> filled;
    std::vector<ServerProblem> empty;
    for (const bool fill : {true, false}) {
        SettingValues values;
        for (const SettingLayout& setting : ImageLayout) {
            values[setting.id].text = fill ? "1" : "";
            values[setting.id].number = fill ? 1 : 0;
        }
        (fill ? filled : empty) = ServerProblemList(WithChanges(values, changes));
    }
    std::vector<ServerProblem> always;
    // Matched by server alone, as the two passes may fail a server for different problems. If a
    // profile sets just a server's address, to empty, one pass pairs it with port 1 and the other
    // with an empty port; it is listed if both fail.
    for (const ServerProblem& problem : empty) {
        const bool failsFilled =
            std::any_of(filled.begin(), filled.end(),
                        [&](const ServerProblem& other) { return other.server == problem.server; });
        if (failsFilled) {
            always.push_back(problem);
        }
    }
    return always;
}

} // namespace brenvola
