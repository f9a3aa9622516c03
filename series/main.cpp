/*
 * Prepares the process, makes the QApplication and hands its arguments to StartSeries; the event
 * loop runs only if a window came back, otherwise status is the exit code.
 */
#include <QApplication>

#include "common/dll_search.h"
#include "common/file_size_signal.h"
#include "series/series_start.h"

int main(int argc, char** argv) {
    brenvola::HardenDllSearch();
    brenvola::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brenvola-series"));
    brenvola::SeriesStart start = brenvola::StartSeries(QApplication::arguments());
    if (!start.window) {
        return start.status;
    }
    return QApplication::exec();
}
