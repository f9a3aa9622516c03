#pragma once

#include <string>

namespace brenvola {

// The eject of a card after its write was read back the same: the system is
// asked to let go of the volume, so that "pode retirar o cartão" is true of
// the card in the slot.
//
// Linux: the user's own mount is unmounted through UDisks2 on the system bus
// (Filesystem.Unmount, which asks no password for one's own mount, here
// never asking at all). The drive is never powered off: a card reader's
// other slots may hold mounted cards, and the next card of the series goes
// into the same reader. Windows: a removable drive's volume is locked,
// dismounted and its medium ejected. A lock refused while another program
// holds a file of the card is "busy"; where the system declines otherwise
// (no access for an ordinary user, a reader that cannot eject), the card,
// flushed under the "Quick removal" policy, is safe to pull and nothing more
// is said.

enum class EjectOutcome {
    Ejected,       // the system let go of the card: "ejetado: pode retirar o cartão"
    NotEjected,    // the system could not let go: failure says why, the card stays mounted
    NotApplicable, // nothing to eject, or the system declined where pulling is safe:
                   // the row stays as the write left it
};

enum class EjectFailure {
    None,
    Busy,        // another program holds the volume
    Refused,     // the system refused (not the user's mount, no permission)
    NoAnswer,    // the system did not answer in time
    Unavailable, // no service that ejects (no system bus, no UDisks2)
    OtherCard,   // the volume at the place is not the card written (another serial)
};

struct EjectResult {
    EjectOutcome outcome = EjectOutcome::NotApplicable;
    EjectFailure failure = EjectFailure::None;
    // The system's own words (a D-Bus error's name and message, a Windows
    // error number), for a log; empty when it said nothing.
    std::string detail;
};

// Ejects the card at place (UTF-8: the mount path, or the drive's root
// "E:\") if the volume there is still the card of that serial (the volume
// serial the card list gave, "1A2B-3C4D"; empty: not checked). Blocks until
// the system answers: call it on a worker thread, never the window's. A Qt
// application object must exist (Linux: QtDBus). Safe from several threads
// at once: each call opens its own connection to the system bus.
EjectResult EjectCard(const std::string& place, const std::string& serial);

// Whether "Ejetar o cartão depois de conferido" is on before the user chose:
// on where the eject is an unmount the user may do (Linux), off on Windows.
bool EjectAfterVerificationByDefault();

// Why a card was not ejected, in the series window's words: "em uso por
// outro programa"...; empty for None.
const char* EjectFailureText(EjectFailure failure);

} // namespace brenvola
