/*
 * Turns the command line into a shown window or an exit status. All arguments are judged before
 * anything of the window exists, so help and refusals leave start.window null.
 */
#include "series/series_start.h"

#include <QPointer>
#include <cstdio>

#include "series/end_requests.h"
#include "series/qt_translation.h"

namespace brenvola {

namespace {

const char* const Usage = "Usage: brenvola-series [PROFILE.json]\n"
                          "Writes one configuration profile onto every card inserted; with a\n"
                          "profile, the window opens with it.\n";

} // namespace

SeriesStart StartSeries(const QStringList& arguments, SeriesOptions options) {
    SeriesStart start;
    QStringList files;
    bool optionsEnd = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // From the first "--" on, everything is a file: "-- -x.json" opens -x.json instead of
        // refusing it.
        if (!optionsEnd && argument == QStringLiteral("--")) {
            optionsEnd = true;
        } else if (!optionsEnd &&
                   (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))) {
            std::fputs(Usage, stdout);
            // The status is still 0 here: help was asked for, not an error.
            return start;
        } else if (!optionsEnd && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            std::fprintf(stderr, "brenvola-series: unknown option %s\n%s",
                         argument.toLocal8Bit().constData(), Usage);
            start.status = 2;
            return start;
        } else {
            files << argument;
        }
    }
    if (files.size() > 1) {
        std::fprintf(stderr, "brenvola-series: one profile at a time\n%s", Usage);
        start.status = 2;
        return start;
    }
    InstallQtTranslation();
    start.window = std::make_unique<SeriesWindow>(std::move(options));
    // The callbacks may outlive the window; the QPointer then reads null, and the second one
    // answers that nothing is left to wait for.
    QPointer<SeriesWindow> window = start.window.get();
    WatchEndRequests(
        [window] {
            if (window) {
                window->EndRequested();
            }
        },
        [window](int ms) { return !window || window->FinishWrites(ms); });
    start.window->show();
    // Comes after the constructor's own try at the last profile.
    if (!files.isEmpty()) {
        start.window->OpenProfile(files.first());
    }
    return start;
}

} // namespace brenvola
