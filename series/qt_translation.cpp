/*
 * Loads Qt's Portuguese catalogue from the first folder that yields it and installs it. The
 * translator is a child of the application, and its object name is how a later call knows the work
 * is done. The application has to exist first, or the result is false.
 */
#include "series/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace brenvola {

namespace {

const char* const TranslatorName = "qtbase_pt_BR";

} // namespace

bool InstallQtTranslation() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return false;
    }
    const QString name = QString::fromLatin1(TranslatorName);
    if (application->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return true;
    }
    const QStringList folders = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    auto* translator = new QTranslator(application);
    translator->setObjectName(name);
    for (const QString& folder : folders) {
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator)) {
            return true;
        }
    }
    // Left as a child, it would make the next call find it and report a translation that was never
    // installed.
    delete translator;
    return false;
}

} // namespace brenvola
