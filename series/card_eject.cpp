/*
 * Maps an eject failure to the fixed text shown for it, never a null pointer.
 */
#include "series/card_eject.h"

#include "series/series_texts.h"

namespace brenvola {

const char* EjectFailureText(EjectFailure failure) {
    switch (failure) {
    case EjectFailure::None:
        return "";
    case EjectFailure::Busy:
        return SeriesText::EjectBusy;
    case EjectFailure::Refused:
        return SeriesText::EjectRefused;
    case EjectFailure::NoAnswer:
        return SeriesText::EjectNoAnswer;
    case EjectFailure::Unavailable:
        return SeriesText::EjectUnavailable;
    case EjectFailure::OtherCard:
        return SeriesText::EjectOtherCard;
    }
    // Reached only by a value outside the enum; with no default above, a compiler can warn of an
    // enumerator left out.
    return SeriesText::EjectRefused;
}

} // namespace brenvola
