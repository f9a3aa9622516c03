/*
 * Holds the window's Portuguese list captions and the check on the four server and port pairs.
 */
#include "cli/layout_bridge.h"

// The order of each list is its meaning: ShownSetting uses the stored number as the index, so
// items must not be rearranged.
std::vector<std::string> ListCaptions(SettingId id) {
    switch (id) {
    case Pgm:
        return {"Pulso", "Retenção"};
    case E1:
    case E2:
        return {"Evento ao fechar", "Evento ao abrir"};
    case Band:
        return {"PGSM", "DCS", "PCS", "EGSM DCS (Outras)", "GSM850 PCS (Vivo)"};
    default:
        return {};
    }
}

std::string ServerProblems(const SettingValues& values) {
    const SettingId servers[] = {Serv0, Serv1, Serv2, Serv3};
    const SettingId ports[] = {Port0, Port1, Port2, Port3};
    std::string problems;
    for (int n = 0; n < 4; ++n) {
        const bool noServer = values[servers[n]].text.empty();
        const bool noPort = values[ports[n]].text.empty();
        if (n == 0 && noServer && noPort) {
            // Only the first pair is compulsory; the others may be wholly empty. Serv2 without
            // Port2 reports "Servidor 3".
            problems += "Servidor 1 é obrigatório\n";
        } else if (noServer != noPort) {
            problems += "Servidor " + std::to_string(n + 1) + " preenchimento incorreto\n";
        }
    }
    return problems;
}
