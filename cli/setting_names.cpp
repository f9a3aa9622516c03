#include "cli/setting_names.h"

#include <cctype>

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

// clang-format off
const SettingId WindowOrder[SettingCount] = {
    SettingId::Serv0, SettingId::Port0, SettingId::Serv1, SettingId::Port1,
    SettingId::Serv2, SettingId::Port2, SettingId::Serv3, SettingId::Port3,
    SettingId::Dns, SettingId::Ilive, SettingId::Band, SettingId::Pin,
    SettingId::Apn, SettingId::User, SettingId::Senha, SettingId::Mode,
    SettingId::Pgm, SettingId::TempoPgm, SettingId::E1, SettingId::E2,
};
// clang-format on

std::optional<SettingId> FindSetting(std::string_view name) {
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const auto id = static_cast<SettingId>(i);
        if (SameIgnoringCase(name, LayoutOf(id).name)) {
            return id;
        }
    }
    return std::nullopt;
}

const char* WindowCaption(SettingId id) {
    switch (id) {
    case SettingId::Serv0:
        return "Servidor 1";
    case SettingId::Serv1:
        return "Servidor 2";
    case SettingId::Serv2:
        return "Servidor 3";
    case SettingId::Serv3:
        return "Servidor 4";
    case SettingId::Port0:
        return "Porta 1";
    case SettingId::Port1:
        return "Porta 2";
    case SettingId::Port2:
        return "Porta 3";
    case SettingId::Port3:
        return "Porta 4";
    case SettingId::Dns:
        return "Servidor DNS";
    case SettingId::Pin:
        return "Pin";
    case SettingId::User:
        return "Usuário";
    case SettingId::Senha:
        return "Senha";
    case SettingId::Ilive:
        return "Tempo de envio do status de vida em minutos";
    case SettingId::TempoPgm:
        return "Tempo em segundos";
    case SettingId::Pgm:
        return "Saída relé: Módo";
    case SettingId::E1:
        return "Entradas: 1";
    case SettingId::E2:
        return "Entradas: 2";
    case SettingId::Band:
        return "Banda";
    case SettingId::Apn:
        return "Apn";
    case SettingId::Mode:
        return "Modo direto";
    default:
        return "";
    }
}

std::string ServerProblemText(const ServerProblem& problem) {
    const std::string n = std::to_string(problem.server);
    return problem.message + " (Serv" + n + ", Port" + n + ")";
}

bool IsSecret(SettingId id) {
    return id == SettingId::Pin || id == SettingId::Senha;
}

std::vector<std::string> ListCaptions(SettingId id) {
    std::vector<std::string> captions;
    for (const char* const* item = LayoutOf(id).items; item != nullptr && *item != nullptr;
         ++item) {
        captions.emplace_back(*item);
    }
    return captions;
}
