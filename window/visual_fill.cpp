#include "window/unit_visual.h"

void TFormVisual::FormCreate(QObject*) {}
