#include "window/unit_visual.h"

void TFormVisual::TimerRemoveTimer(QObject*) {}
void TFormVisual::ButtonVerLogClick(QObject*) {}
