#pragma once

#include <string>

#include "image/image_layout.h"

// Why a save refuses these settings: server 1 is required, and every server
// needs both an address and a port or neither. One message per failed check,
// each ending in a line feed, in check order (UTF-8); empty when none fails.
// Only emptiness is looked at: an address of blanks counts as given.
std::string ServerProblems(const SettingValues& values);

// The messages, in the device's language.
extern const char* const MessageServer1Required;       // "Servidor 1 é obrigatório\n"
std::string MessageServerIncomplete(int serverNumber); // "Servidor N preenchimento incorreto\n"
