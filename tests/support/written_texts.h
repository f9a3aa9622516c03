#pragma once

namespace brenvola {

// Texts the program shows or stores, written out here from what the user
// sees and the device expects, never taken from the program's own constants,
// so that a slip in one of them fails a test. No Qt: the image tests and the
// window tests share them.

namespace Written {
// The image file's four messages.
constexpr char OpenError[] = "Erro ao tentar abrir arquivo de configuração";
constexpr char ReadError[] = "Erro ao tentar ler arquivo de configuração";
constexpr char WriteError[] = "Erro ao tentar gravar arquivo de configuração";
constexpr char CloseError[] = "Erro ao tentar fechar arquivo de configuração";

// The DNS server a save stores in place of an empty one, and that an
// unterminated DNS field loads as.
constexpr char DefaultDns[] = "208.67.222.222";
} // namespace Written

} // namespace brenvola
