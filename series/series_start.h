#pragma once

#include <QStringList>
#include <memory>

#include "series/series_window.h"

namespace brenvola {

// How brenvola-series starts: a window, or the status to end with at once.
struct SeriesStart {
    std::unique_ptr<SeriesWindow> window;
    int status = 0;
};

// brenvola-series [PROFILE.json], arguments as Qt left them (the program's
// name first): Qt's own texts in Portuguese, the window shown and the profile
// named opened in it, as "Abrir perfil…" opens one (a refused profile is
// shown with its reason). --help prints the usage; any other option or a
// second file is refused on standard error with status 2.
SeriesStart StartSeries(const QStringList& arguments, SeriesOptions options = {});

} // namespace brenvola
