#pragma once

#include <string>
#include <vector>

#include "image/image_layout.h"

namespace brenvola {

// Why a save refuses these settings: server 1 is required, and every server
// needs both an address and a port or neither. One problem per failed check,
// in check order; none when all pass. Only emptiness is looked at: an address
// of blanks counts as given. Each names the server it is about (0 to 3, as in
// the names Serv0 and Port0) and has its message (UTF-8) without the line feed.
struct ServerProblem {
    int server;
    std::string message;
};
std::vector<ServerProblem> ServerProblemList(const SettingValues& values);

// The messages of these problems, each ending in a line feed, as a save shows them.
std::string ServerProblemMessages(const std::vector<ServerProblem>& problems);

// The messages, in the device's language.
extern const char* const MessageServer1Required;       // "Servidor 1 é obrigatório\n"
std::string MessageServerIncomplete(int serverNumber); // "Servidor N preenchimento incorreto\n"

} // namespace brenvola
