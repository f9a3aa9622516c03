#include "window/unit_visual.h"

void TFormVisual::EditPort0Exit(QObject*) {}
void TFormVisual::EditPort1Exit(QObject*) {}
void TFormVisual::EditPort2Exit(QObject*) {}
void TFormVisual::EditPort3Exit(QObject*) {}
void TFormVisual::EditIliveExit(QObject*) {}
void TFormVisual::EditTempoPgmExit(QObject*) {}
void TFormVisual::ComboBoxPgmChange(QObject*) {}
void TFormVisual::EditDnsKeyPress(QObject*, char16_t&) {}
