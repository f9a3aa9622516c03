#include "image/setting_rules.h"

#include "common/int_conversion.h"

namespace brenvola {

namespace {

using S = SettingId;

// The empty test comes first, so StrToInt does not get an empty text. "0" and "000" become the
// default, while "007" comes back with its zeros. A text that StrToInt refuses leaves by its
// exception, before a result exists.
std::u16string DefaultWhenEmptyOrZero(std::u16string_view text, SettingId id) {
    if (text.empty() || StrToInt(text) == 0) {
        const std::string digits = std::to_string(LayoutOf(id).defaultNumber);
        // Decimal digits are ASCII, so each char widens to the same UTF-16 unit.
        return std::u16string(digits.begin(), digits.end());
    }
    return std::u16string(text);
}

// A text field accepts one character fewer than its width: the last byte is
// the zero that ends it. The layout table is constant-initialized, so it is
// ready before this file's table is built.
int TextLength(SettingId id) {
    return LayoutOf(id).width - 1;
}

// A number field accepts as many digits as its highest value has.
int DigitsLength(SettingId id) {
    // Starts at 1 so that a highest value below 10 still gets one digit. For 255, rest goes 25, 2,
    // 0 and the result is 3.
    int digits = 1;
    for (int rest = LayoutOf(id).highest / 10; rest > 0; rest /= 10) {
        ++digits;
    }
    return digits;
}

// clang-format off
const SettingField WindowFieldRows[] = {
  // id           caption                                         length               digits secret
    {S::Serv0,    "Servidor 1",                                   TextLength(S::Serv0), false, false},
    {S::Port0,    "Porta 1",                                      TextLength(S::Port0), true,  false},
    {S::Serv1,    "Servidor 2",                                   TextLength(S::Serv1), false, false},
    {S::Port1,    "Porta 2",                                      TextLength(S::Port1), true,  false},
    {S::Serv2,    "Servidor 3",                                   TextLength(S::Serv2), false, false},
    {S::Port2,    "Porta 3",                                      TextLength(S::Port2), true,  false},
    {S::Serv3,    "Servidor 4",                                   TextLength(S::Serv3), false, false},
    {S::Port3,    "Porta 4",                                      TextLength(S::Port3), true,  false},
    {S::Dns,      "Servidor DNS",                                 TextLength(S::Dns),   false, false},
    {S::Ilive,    "Tempo de envio do status de vida em minutos",  DigitsLength(S::Ilive), true, false},
    {S::Band,     "Banda",                                        0,                    false, false},
    {S::Pin,      "Pin",                                          TextLength(S::Pin),   true,  true},
    {S::Apn,      "Apn",                                          TextLength(S::Apn),   false, false},
    {S::User,     "Usuário",                                      TextLength(S::User),  false, false},
    {S::Senha,    "Senha",                                        TextLength(S::Senha), false, true},
    {S::Mode,     "Modo direto",                                  0,                    false, false},
    {S::Pgm,      "Modo",                                         0,                    false, false},
    {S::TempoPgm, "Tempo em segundos",                            DigitsLength(S::TempoPgm), true, false},
    {S::E1,       "Entrada 1",                                    0,                    false, false},
    {S::E2,       "Entrada 2",                                    0,                    false, false},
};
// clang-format on

} // namespace

const std::array<SettingField, SettingCount> WindowFields = OneRowPerSetting(WindowFieldRows);

const SettingField& FieldOf(SettingId id) {
    // The search is by id, so rows can be reordered for the window without touching callers. The
    // reference returned points into the table and stays valid while the program runs.
    for (const SettingField& field : WindowFields) {
        if (field.id == id) {
            return field;
        }
    }
    return WindowFields[0]; // unreachable: every setting has a row
}

const char* WindowCaption(SettingId id) {
    return FieldOf(id).caption;
}

bool IsSecret(SettingId id) {
    return FieldOf(id).secret;
}

bool IsPort(SettingId id) {
    return id == S::Port0 || id == S::Port1 || id == S::Port2 || id == S::Port3;
}

std::u16string PortAfterExit(std::u16string_view text) {
    // Empty must survive here: the server checks accept a server whose address and port are both
    // empty, so a filled-in number would make an unused server incomplete.
    if (text.empty()) {
        return {};
    }
    // "65536" becomes "65535", while "65535" and "00080" come back unchanged.
    if (StrToInt(text) > PortCeiling) {
        const std::string ceiling = std::to_string(PortCeiling);
        return std::u16string(ceiling.begin(), ceiling.end());
    }
    return std::u16string(text);
}

std::u16string KeepAliveAfterExit(std::u16string_view text) {
    return DefaultWhenEmptyOrZero(text, S::Ilive);
}

std::u16string RelayTimeAfterExit(std::u16string_view text) {
    return DefaultWhenEmptyOrZero(text, S::TempoPgm);
}

std::u16string TextAfterExit(SettingId id, std::u16string_view text) {
    if (IsPort(id)) {
        return PortAfterExit(text);
    }
    if (id == S::Ilive) {
        return KeepAliveAfterExit(text);
    }
    if (id == S::TempoPgm) {
        return RelayTimeAfterExit(text);
    }
    return std::u16string(text);
}

bool DnsKeyAccepted(char16_t key) {
    const bool backspace = key == 8;
    const bool fullStop = key == u'.';
    const bool digit = key >= u'0' && key <= u'9';
    return backspace || fullStop || digit;
}

// Each pass of the loop reads one number and then either ends the text or steps over one full
// stop. Leading zeros are accepted, so "010" counts as the decimal number 10.
bool IsDottedIpv4(const std::string& text) {
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t digits = 0;
        unsigned value = 0;
        // The size test must come before text[i] is read. Stopping at four digits keeps value at
        // 9999 or less, so it cannot overflow, and still lets the fourth digit show that the
        // number is too long.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
            ++i, ++digits;
        }
        // No digits covers an empty text, a leading full stop, two in a row, and a text that ends
        // in one, such as "1.2.3.".
        if (digits == 0 || digits > 3 || value > 255) {
            return false;
        }
        ++parts;
        // The end is accepted only right after a number: "1.2.3" gets here with parts at 3 and
        // fails.
        if (i == text.size()) {
            return parts == 4;
        }
        // After the fourth number anything more is refused, so "1.2.3.4." and "1.2.3.4.5" both
        // fail here.
        if (text[i] != '.' || parts == 4) {
            return false;
        }
        ++i;
    }
}

void FillSaveDefaults(SettingValues& values) {
    // Only a text of no characters is replaced; one of blanks stays as typed.
    if (values[S::Dns].text.empty()) {
        values[S::Dns].text = DefaultDnsServer;
    }
}

std::vector<ServerProblem> PrepareSave(SettingValues& values, std::uint8_t* image) {
    FillSaveDefaults(values);
    // The checks read only server addresses and ports, so the DNS default just filled in cannot
    // change their outcome.
    std::vector<ServerProblem> problems = ServerProblemList(values);
    if (problems.empty()) {
        ImageEncodeSettings(values, image);
    }
    return problems;
}

} // namespace brenvola
