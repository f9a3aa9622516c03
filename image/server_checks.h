#pragma once

#include <string>
#include <vector>

#include "image/image_layout.h"

// Why a save refuses these settings: server 1 is required, and every server
// needs both an address and a port or neither. One message per failed check,
// each ending in a line feed, in check order (UTF-8); empty when none fails.
// Only emptiness is looked at: an address of blanks counts as given.
std::string ServerProblems(const SettingValues& values);

// The same checks one by one: the server each is about (0 to 3, as in the
// names Serv0 and Port0) and its message without the line feed.
struct ServerProblem {
    int server;
    std::string message;
};
std::vector<ServerProblem> ServerProblemList(const SettingValues& values);

// The messages, in the device's language.
extern const char* const MessageServer1Required;       // "Servidor 1 é obrigatório\n"
std::string MessageServerIncomplete(int serverNumber); // "Servidor N preenchimento incorreto\n"
