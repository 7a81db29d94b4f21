// Qt's own texts in Russian: which qtbase_ru.qm the program finds, and what Qt's dialogs and
// buttons then say.
#include "host/qttranslation.h"
#include "scopedappdir.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Qt's own translations folder, as this Qt reports it, with the Russian qtbase file name appended.
QString debianTranslation()
{
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
}

struct QtTexts
{
    QString lookIn;
    QString cancel;
    QString yes;
};

// Reads three texts that Qt translates itself: a file-dialog label by direct lookup, and the
// labels of a standard Cancel and Yes button, which take whatever translator is installed when the
// buttons are made.
QtTexts qtTexts()
{
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes);
    return {QCoreApplication::translate("QFileDialog", "Look in:"),
            buttons.button(QDialogButtonBox::Cancel)->text(), box.button(QMessageBox::Yes)->text()};
}

} // namespace

class TestQtTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void foundWhereADeploymentOrQtPutsIt_data();
    void foundWhereADeploymentOrQtPutsIt();
};

void TestQtTranslation::initTestCase()
{
    // Every row that places a file copies this one, so the whole test stops here, naming the
    // package, when it is absent.
    QVERIFY2(QFile::exists(debianTranslation()),
             qPrintable(debianTranslation() + QStringLiteral(" is missing (qttranslations5-l10n)")));
}

void TestQtTranslation::cleanup()
{
    // Clears the Qt-folder override after each row so later rows see Qt's real folder again.
    setQtTranslationsPathOverride(QString());
}

void TestQtTranslation::foundWhereADeploymentOrQtPutsIt_data()
{
    QTest::addColumn<QString>("besideFile"); // the name of the copy in translations/ beside the
                                             // executable; empty: no such folder
    QTest::addColumn<bool>("qtHasIt");       // false: Qt's folder is an empty one
    QTest::addColumn<QString>("loadedFrom"); // "beside", "qt" or "" (none)

    QTest::newRow("Qt's folder") << QString() << true << "qt";
    QTest::newRow("beside the executable, before Qt's") << "qtbase_ru.qm" << true << "beside";
    QTest::newRow("beside the executable only") << "qtbase_ru.qm" << false << "beside";
    // Only a file named qtbase_ru.qm counts beside the executable; one with another name is passed
    // over, so the search falls through to Qt's folder, or to nothing.
    QTest::newRow("another file beside, Qt's folder") << "qtbase.qm" << true << "qt";
    QTest::newRow("another file beside only") << "qtbase.qm" << false << "";
    QTest::newRow("none") << QString() << false << "";
}

void TestQtTranslation::foundWhereADeploymentOrQtPutsIt()
{
    QFETCH(QString, besideFile);
    QFETCH(bool, qtHasIt);
    QFETCH(QString, loadedFrom);

    ScopedAppDir appDir;
    const QString beside = appDir.filePath(QStringLiteral("translations"));
    if (!besideFile.isEmpty()) {
        // The translations folder is made only in rows that put a file in it.
        QVERIFY(QDir(appDir.path()).mkdir(QStringLiteral("translations")));
        QVERIFY(QFile::copy(debianTranslation(), beside + QLatin1Char('/') + besideFile));
    }
    QTemporaryDir emptyQtFolder;
    // Pointing Qt's folder at an empty temporary one makes Qt's own copy unreachable in this row.
    if (!qtHasIt)
        setQtTranslationsPathOverride(emptyQtFolder.path());

    const bool found = !loadedFrom.isEmpty();
    // installQtTranslation reports whether a file was loaded, and installedQtTranslationFile names
    // that file, empty when none was.
    QCOMPARE(installQtTranslation(), found);

    QString expectedFile;
    if (loadedFrom == QLatin1String("beside"))
        expectedFile = beside + QStringLiteral("/qtbase_ru.qm");
    else if (loadedFrom == QLatin1String("qt"))
        expectedFile = debianTranslation();
    QCOMPARE(installedQtTranslationFile(), expectedFile);

    const QtTexts texts = qtTexts();
    if (found) {
        // The & in "&Да" and "&Yes" marks the button's shortcut letter, so it is part of the
        // expected text.
        QCOMPARE(texts.lookIn, QStringLiteral("Перейти к:"));
        QCOMPARE(texts.cancel, QStringLiteral("Отмена"));
        QCOMPARE(texts.yes, QStringLiteral("&Да"));
    } else {
        QCOMPARE(texts.lookIn, QStringLiteral("Look in:"));
        QCOMPARE(texts.cancel, QStringLiteral("Cancel"));
        QCOMPARE(texts.yes, QStringLiteral("&Yes"));
    }
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
