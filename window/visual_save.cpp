#include "window/unit_visual.h"

void TFormVisual::ButtonSalvarClick(QObject*) {}
