#pragma once

#include <QLabel>

#include "window/controls.h"
#include "window/unit_visual.h"

namespace brenvola {

// The relay time only means something for a pulse; in latch mode ("Retenção",
// list position 1) its label and field are hidden. The save still reads the
// field, so hiding keeps its text.
inline void ApplyRelayTimeVisibility(TFormVisual& form, int relayModeIndex) {
    if (relayModeIndex == 1) {
        form.LabelTempoPgm->hide();
        form.EditTempoPgm->hide();
    } else {
        form.LabelTempoPgm->show();
        form.EditTempoPgm->show();
    }
}

} // namespace brenvola
