/*
 * Checks the address and port texts of the four servers and turns each failure into a message.
 * ServerProblemList collects the failures with the final line feed cut off, and
 * ServerProblemMessages puts one back behind each when it joins them.
 */
#include "image/server_checks.h"

namespace brenvola {

const char* const MessageServer1Required = "Servidor 1 é obrigatório\n";

std::string MessageServerIncomplete(int serverNumber) {
    return "Servidor " + std::to_string(serverNumber) + " preenchimento incorreto\n";
}

std::vector<ServerProblem> ServerProblemList(const SettingValues& values) {
    using S = SettingId;
    static const SettingId addresses[] = {S::Serv0, S::Serv1, S::Serv2, S::Serv3};
    static const SettingId ports[] = {S::Port0, S::Port1, S::Port2, S::Port3};

    std::vector<ServerProblem> problems;
    const auto add = [&problems](int server, std::string message) {
        // Needs a message that is not empty and ends in a line feed, as both message sources here
        // do.
        message.pop_back(); // the line feed
        problems.push_back({server, std::move(message)});
    };
    if (values[S::Serv0].text.empty() && values[S::Port0].text.empty()) {
        add(0, MessageServer1Required);
    }
    for (int server = 0; server < 4; ++server) {
        const bool noAddress = values[addresses[server]].text.empty();
        const bool noPort = values[ports[server]].text.empty();
        // Both empty or both given passes, so a wholly empty server 1 is reported once, by the
        // test above. Port "9000" without an address at index 1 gives "Servidor 2 preenchimento
        // incorreto".
        if (noAddress != noPort) {
            add(server, MessageServerIncomplete(server + 1));
        }
    }
    return problems;
}

std::string ServerProblemMessages(const std::vector<ServerProblem>& problems) {
    std::string messages;
    for (const ServerProblem& problem : problems) {
        messages += problem.message + "\n";
    }
    return messages;
}

} // namespace brenvola
