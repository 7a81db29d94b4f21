/*
 * Installs Qt's Russian translation as a named child translator of the application, so that a
 * later call or installedQtTranslationFile() can find it by that name. The lookup tries the
 * translations folder beside the executable first and then qtTranslationsPath(), whose override
 * lives in a function-local static.
 */
#include "host/qttranslation.h"

#include "host/appdir.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const char translationFile[] = "qtbase_ru.qm";
// The installed translator is a child of the application object with this name.
const char translatorObjectName[] = "qtTranslation";

QString &overridePath()
{
    static QString path;
    return path;
}

QTranslator *installedTranslator()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Searches direct children only, by name; the result is null before the application exists or
    // before any install.
    return app ? app->findChild<QTranslator *>(QLatin1String(translatorObjectName),
                                               Qt::FindDirectChildrenOnly)
               : nullptr;
}

} // namespace

QString qtTranslationsPath()
{
    const QString &path = overridePath();
    return path.isEmpty() ? QLibraryInfo::location(QLibraryInfo::TranslationsPath) : path;
}

void setQtTranslationsPathOverride(const QString &path)
{
    overridePath() = path;
}

bool installQtTranslation()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // On the first call there is no translator yet, and deleting a null pointer does nothing.
    delete installedTranslator(); // which also takes it off the application

    const QStringList folders = {appDirPath() + QStringLiteral("/translations"),
                                 qtTranslationsPath()};
    auto *translator = new QTranslator(app);
    translator->setObjectName(QLatin1String(translatorObjectName));
    for (const QString &folder : folders) {
        // By its full name: load() would also take a qtbase.qm in its place.
        const QString path = folder + QLatin1Char('/') + QLatin1String(translationFile);
        // The first folder with a loadable file wins; a file that exists but fails to load moves
        // the search on to the next folder.
        if (QFileInfo(path).isFile() && translator->load(path)) {
            QCoreApplication::installTranslator(translator);
            qDebug() << "Qt's texts translated by" << translator->filePath();
            return true;
        }
    }
    // Removes the unused translator, so installedQtTranslationFile() reports none.
    delete translator;
    qDebug() << "no" << translationFile << "in" << folders << ": Qt's texts stay in English";
    return false;
}

QString installedQtTranslationFile()
{
    const QTranslator *translator = installedTranslator();
    return translator ? translator->filePath() : QString();
}
