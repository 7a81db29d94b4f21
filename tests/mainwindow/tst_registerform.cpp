// The register map against the main window's form: every control and slider that the map names
// is on the form, of the class that shows its register.

#include "device/registermap.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "scopedappdir.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QSlider>
#include <QtTest>

namespace {

// The class that shows a register of that kind on the form.
const char *controlClass(Device::RegisterKind kind)
{
    switch (kind) {
    case Device::RegisterKind::ButtonId:
        return "QButtonGroup";
    case Device::RegisterKind::CheckBox:
        return "QCheckBox";
    case Device::RegisterKind::LevelVhod1:
    case Device::RegisterKind::LevelVhod2:
    case Device::RegisterKind::Tenths:
    case Device::RegisterKind::Whole:
        return "ClampingDoubleSpinBox"; // the form's QDoubleSpinBox
    case Device::RegisterKind::MeasuredAdc:
        return "QLineEdit";
    case Device::RegisterKind::MeasuredPower:
    case Device::RegisterKind::ErrorLamp:
    case Device::RegisterKind::StateLamp:
        return "QLabel";
    case Device::RegisterKind::Command:
        break;
    }
    return "";
}

} // namespace

class TestRegisterForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyNamedControlIsOnTheForm_data();
    void everyNamedControlIsOnTheForm();
};

void TestRegisterForm::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    MainWindowProbe::silenceUnmatchedSlotWarning();
}

void TestRegisterForm::everyNamedControlIsOnTheForm_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < Device::registerCount; ++i)
        QTest::newRow(Device::registerInfo(i).address) << i;
}

// Decoding, import, write-all and export reach a register's controls by the names the map gives:
// a control renamed in the form must show here, not as a register silently left alone.
void TestRegisterForm::everyNamedControlIsOnTheForm()
{
    QFETCH(int, index);
    const Device::RegisterInfo &info = Device::registerInfo(index);
    ScopedAppDir dir;
    MainWindow window;

    const QString control = QString::fromLatin1(info.control);
    if (info.kind == Device::RegisterKind::Command) {
        QVERIFY(control.isEmpty());
        return;
    }
    QObject *object = window.findChild<QObject *>(control);
    QVERIFY2(object, qPrintable(control));
    QCOMPARE(object->metaObject()->className(), controlClass(info.kind));

    if (auto *group = qobject_cast<QButtonGroup *>(object)) {
        // Ids 0 .. buttonCount-1, every button on the form.
        QCOMPARE(group->buttons().size(), info.buttonCount);
        for (int id = 0; id < info.buttonCount; ++id) {
            QAbstractButton *button = group->button(id);
            QVERIFY(button);
            QCOMPARE(window.findChild<QAbstractButton *>(button->objectName()), button);
        }
    }

    const QString slider = QString::fromLatin1(info.slider);
    if (!slider.isEmpty()) {
        QCOMPARE(object->metaObject()->className(), "ClampingDoubleSpinBox");
        auto *found = window.findChild<QSlider *>(slider);
        QVERIFY2(found, qPrintable(slider));
        // The slider sits beside its box, in the same group box.
        QCOMPARE(found->parent(), object->parent());
    }
}

QTEST_MAIN(TestRegisterForm)
#include "tst_registerform.moc"
