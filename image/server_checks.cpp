#include "image/server_checks.h"

const char* const MessageServer1Required = "Servidor 1 é obrigatório\n";

std::string MessageServerIncomplete(int serverNumber) {
    return "Servidor " + std::to_string(serverNumber) + " preenchimento incorreto\n";
}

std::string ServerProblems(const SettingValues& values) {
    using S = SettingId;
    static const SettingId addresses[] = {S::Serv0, S::Serv1, S::Serv2, S::Serv3};
    static const SettingId ports[] = {S::Port0, S::Port1, S::Port2, S::Port3};

    std::string problems;
    if (values[S::Serv0].text.empty() && values[S::Port0].text.empty())
        problems += MessageServer1Required;
    for (int server = 0; server < 4; ++server) {
        const bool noAddress = values[addresses[server]].text.empty();
        const bool noPort = values[ports[server]].text.empty();
        if (noAddress != noPort)
            problems += MessageServerIncomplete(server + 1);
    }
    return problems;
}
