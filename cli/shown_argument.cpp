#include "cli/shown_argument.h"

#include "cli/file_arguments.h"
#include "cli/setting_names.h"
#include "cli/terminal_text.h"
#include "common/ascii_case.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace brenvola {

namespace {

// Where a secret's name and its value begin in a text (bytes from its start).
struct SecretPart {
    std::size_t name;
    std::size_t value;
};

// The first secret's name in text, in any letter case, that a separator a
// user may put between a key and its value follows ("Senha=x", "-sSenha=x",
// "Senha:x", "Senha x"); with nameOpens, also a secret's name that opens the
// text, whatever follows it ("Senhax", given to -s as KEY=VALUE).
std::optional<SecretPart> FindSecretValue(std::string_view text, bool nameOpens) {
    const std::string lower = AsciiLowered(text);
    std::optional<SecretPart> first;
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const auto id = static_cast<SettingId>(i);
        if (!IsSecret(id)) {
            continue;
        }
        const std::string name = AsciiLowered(LayoutOf(id).name);
        for (std::size_t at = lower.find(name); at != std::string::npos;
             at = lower.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            std::optional<SecretPart> found;
            if (end < lower.size() &&
                std::string_view("=:,; \t").find(lower[end]) != std::string::npos) {
                found = SecretPart{at, end + 1};
            } else if (nameOpens && at == 0 && end < lower.size()) {
                found = SecretPart{at, end};
            }
            if (found && (!first || found->name < first->name)) {
                first = found;
            }
        }
    }
    return first;
}

} // namespace

std::string ShownArgument(const std::string& argument) {
    const std::optional<SecretPart> secret = FindSecretValue(argument, false);
    return secret ? Echoed(argument.substr(0, secret->value)) + "(hidden)" : Echoed(argument);
}

std::string ShownPath(const std::string& path) {
    const std::optional<SecretPart> secret = FindSecretValue(path, false);
    return secret ? PrintablePath(path.substr(0, secret->value)) + "(hidden)" : PrintablePath(path);
}

std::string ShownSetOption(const std::string& option) {
    const std::optional<SecretPart> secret = FindSecretValue(option, true);
    return secret ? Echoed(option.substr(0, secret->value)) + "(hidden)" : Echoed(option);
}

} // namespace brenvola
