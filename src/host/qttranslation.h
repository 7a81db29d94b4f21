#ifndef HOST_QTTRANSLATION_H
#define HOST_QTTRANSLATION_H

#include <QString>

// Qt's own texts (the file dialogs, the message boxes' standard buttons) in Russian: installs
// qtbase_ru.qm on the application, taken from the "translations" folder beside the executable
// (appDirPath(), where a deployment puts it) or else from Qt's translations folder. Call it after
// the application object is made and before any widget is built. False when neither folder has
// the file: Qt's texts then stay in English. A second call replaces what the first installed.
// The form's own texts and the number formats do not depend on it.
bool installQtTranslation();

// The file that installQtTranslation() installed, empty when it installed none.
QString installedQtTranslationFile();

// Qt's translations folder, QLibraryInfo::TranslationsPath, unless a test has put another folder
// in its place (an empty path restores Qt's).
QString qtTranslationsPath();
void setQtTranslationsPathOverride(const QString &path);

#endif // HOST_QTTRANSLATION_H
