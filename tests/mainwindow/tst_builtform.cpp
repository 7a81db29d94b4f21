/*
 * Builds the generated Ui_MainWindow form on a bare QMainWindow before every test and destroys
 * both after it, then checks that freshly built form on its own. It checks which widgets are
 * disabled by themselves and which only through a container, that no radio or check box starts
 * checked or grouped, and the form's starting texts, styles, ranges, sliders, focus policies and
 * status bar. Because init and cleanup bracket each slot and each data row, a row that sets a
 * value or enables a box never reaches the next. The widget template finds widgets by object name
 * for the data-driven rows, while fixed checks use the Ui_MainWindow pointers directly.
 */
#include "ui_mainwindow.h"
#include "formtree.h"

#include <QAbstractSpinBox>
#include <QtTest>

#include <algorithm>

// The state of the form when it has just been built: what is disabled, checked, empty and shown.
class TestBuiltForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void disabledByThemselves();
    void enablingOneContainer_data();
    void enablingOneContainer();
    void nothingChecked();
    void setsAreExclusiveOnlyThroughGroups();
    void redCheckBoxes_data();
    void redCheckBoxes();
    void emptyComboBoxes();
    void displays_data();
    void displays();
    void ranges_data();
    void ranges();
    void sliders_data();
    void sliders();
    void addressShownAsOneAtZero_data();
    void addressShownAsOneAtZero();
    void timeoutRange_data();
    void timeoutRange();
    void keyboardFocus();
    void statusBarEmpty();

private:
    // Finds a child by object name and type; null when no child of that name has type T.
    template<typename T>
    T *widget(const QString &name) const { return m_window->findChild<T *>(name); }

    // Owns every widget of the form and is recreated by init for each test.
    QMainWindow *m_window = nullptr;
    // Holds only pointers to m_window's children; deleting it leaves the widgets to m_window.
    Ui_MainWindow *m_ui = nullptr;
};

void TestBuiltForm::init()
{
    // setupUi makes every widget a child of m_window and fills m_ui's pointers; only the generated
    // form is built, so no button groups or connections exist here.
    m_window = new QMainWindow;
    m_ui = new Ui_MainWindow;
    m_ui->setupUi(m_window);
}

void TestBuiltForm::cleanup()
{
    // The Ui object goes first; deleting the window then deletes its children.
    delete m_ui;
    m_ui = nullptr;
    delete m_window;
    m_window = nullptr;
}

void TestBuiltForm::disabledByThemselves()
{
    QStringList expected{
        // the settings area
        "group_vhod_1", "gr_box_vhod1_min", "gr_box_vhod1_max", "chk_invers", "gr_box_485",
        "group_vhod_2", "rd_vhod2_1", "chk_invers_vhod2", "gr_box_vhod2_min", "gr_box_vhod2_max",
        "group_set_vrk", "gr_box_set_vrk_razgon", "gr_box_set_vrk_spad", "gr_box_set_vrk_perehod",
        "gr_box_set_vrk_nar", "gr_box_set_vrk_periody", "gr_box_set_vrk_kommut",
        "group_set_out", "gr_box_parametr_out_max", "gr_box_parametr_out_min",
        "group_set_rele", "group_set_rs_485", "gr_set_id_rs_485", "chek_real_time_vrk",
        // the link and the transfers
        "btn_disconn", "spin_tm", "spin_address_device", "btn_save_settings", "btn_read_vrk", "btn_write_vrk"};
    expected.sort();

    QStringList found;
    const auto objects = formObjects(m_window);
    for (QObject *object : objects) {
        auto *w = qobject_cast<QWidget *>(object);
        // Qt sets WA_ForceDisabled only on a widget whose own setEnabled(false) was called, so
        // widgets off merely because a parent is off are not collected.
        if (w && w->testAttribute(Qt::WA_ForceDisabled))
            found << w->objectName();
    }
    // Both lists are sorted so the comparison ignores the order in which objects are visited.
    found.sort();
    QCOMPARE(found, expected);

    // The import and export entries start off and help starts on, whatever the link state.
    QVERIFY(!m_ui->import_config->isEnabled());
    QVERIFY(!m_ui->export_config->isEnabled());
    QVERIFY(m_ui->help->isEnabled());

    // What the operator can use before a link is open.
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->btn_conn, m_ui->cmb_com, m_ui->cmb_baud,
                                                       m_ui->cmb_parity, m_ui->btn_default_set,
                                                       m_ui->pushButton, m_ui->group_glav})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
}

void TestBuiltForm::enablingOneContainer_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QStringList>("usable");
    QTest::addColumn<QStringList>("stillDisabled");

    // usable lists children enabled as soon as their container is; stillDisabled lists ones that
    // stay off because they, or something between them and the container, are disabled themselves.
    QTest::newRow("group_set_vrk")
        << "group_set_vrk"
        << QStringList{"rd_set_vrk_1", "rd_set_vrk_2", "rd_set_vrk_3", "rd_set_vrk_4", "rd_set_vrk_5",
                       "group_set_vrk_lin", "rd_set_vrk_lin_1", "rd_set_vrk_lin_2", "rd_set_vrk_lin_3"}
        << QStringList{"gr_box_set_vrk_nar", "gr_box_set_vrk_spad", "gr_box_set_vrk_periody",
                       "gr_box_set_vrk_razgon", "gr_box_set_vrk_perehod", "gr_box_set_vrk_kommut",
                       "slider_set_vrk_nar", "spin_set_vrk_kommut"};
    QTest::newRow("group_set_rs_485")
        << "group_set_rs_485"
        << QStringList{"group_box_bauderate", "rd_set_bauderate_1", "rd_set_bauderate_4"}
        << QStringList{"gr_set_id_rs_485", "spin_set_id_ustr", "slider_set_id_ustr"};
    QTest::newRow("group_vhod_1")
        << "group_vhod_1"
        << QStringList{"rd_vhod_0", "rd_vhod_5", "gr_lcd_vhod1", "line_tek_zn_acp_vhod1"}
        << QStringList{"gr_box_vhod1_min", "slider_vhod1_min", "gr_box_vhod1_max", "spin_vhod1_max",
                       "chk_invers", "gr_box_485", "slider_rs_485", "chek_mosh_rs_485"};
    QTest::newRow("group_vhod_2")
        << "group_vhod_2"
        << QStringList{"rd_vhod2_2", "rd_vhod2_3", "gr_lcd_vhod2"}
        << QStringList{"rd_vhod2_1", "chk_invers_vhod2", "gr_box_vhod2_min", "gr_box_vhod2_max",
                       "spin_vhod2_min"};
    QTest::newRow("group_set_out")
        << "group_set_out"
        << QStringList{"gr_lcd_mosh"}
        << QStringList{"gr_box_parametr_out_min", "gr_box_parametr_out_max", "spin_parametr_out_max"};
    QTest::newRow("group_set_rele")
        << "group_set_rele" << QStringList{"rd_set_rele_1", "rd_set_rele_2", "rd_set_rele_3"} << QStringList{};
}

void TestBuiltForm::enablingOneContainer()
{
    QFETCH(QString, container);
    QFETCH(QStringList, usable);
    QFETCH(QStringList, stillDisabled);

    auto *box = widget<QWidget>(container);
    QVERIFY(box);
    QVERIFY(!box->isEnabled());
    // Before the container is enabled its children read as disabled through it, though none of
    // them was disabled itself.
    for (const QString &name : usable)
        QVERIFY2(!widget<QWidget>(name)->isEnabled(), qPrintable(name + " waits for its container"));

    // Qt re-enables each descendant not disabled by itself and stops at one that was, so
    // everything under such a box stays off too.
    box->setEnabled(true);
    for (const QString &name : usable)
        QVERIFY2(widget<QWidget>(name)->isEnabled(), qPrintable(name));
    for (const QString &name : stillDisabled)
        QVERIFY2(!widget<QWidget>(name)->isEnabled(), qPrintable(name));
}

void TestBuiltForm::nothingChecked()
{
    const auto radios = m_window->findChildren<QRadioButton *>();
    // 24 radio buttons and 4 check boxes in the whole form; adding one changes these counts.
    QCOMPARE(radios.size(), 24);
    for (QRadioButton *radio : radios) {
        QVERIFY2(!radio->isChecked(), qPrintable(radio->objectName()));
        // None is auto-exclusive or in a QButtonGroup, so a set excludes its members only where
        // other code groups them.
        QVERIFY2(!radio->autoExclusive(), qPrintable(radio->objectName()));
        QVERIFY2(!radio->group(), qPrintable(radio->objectName()));
    }
    const auto checks = m_window->findChildren<QCheckBox *>();
    QCOMPARE(checks.size(), 4);
    for (QCheckBox *check : checks)
        QVERIFY2(check->checkState() == Qt::Unchecked, qPrintable(check->objectName()));
}

// Without the button groups of the main window, the buttons of a set do not exclude each other.
void TestBuiltForm::setsAreExclusiveOnlyThroughGroups()
{
    // Clicks on a disabled button are ignored, so the container is enabled first.
    m_ui->group_vhod_1->setEnabled(true);
    QTest::mouseClick(m_ui->rd_vhod_1, Qt::LeftButton);
    QTest::mouseClick(m_ui->rd_vhod_2, Qt::LeftButton);
    // Both stay checked because neither auto-exclusivity nor a group unchecks the first.
    QVERIFY(m_ui->rd_vhod_1->isChecked());
    QVERIFY(m_ui->rd_vhod_2->isChecked());
}

void TestBuiltForm::redCheckBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("chek_real_time_vrk") << "chek_real_time_vrk";
    QTest::newRow("chek_mosh_rs_485") << "chek_mosh_rs_485";
}

void TestBuiltForm::redCheckBoxes()
{
    QFETCH(QString, name);
    auto *check = widget<QCheckBox>(name);
    QVERIFY(check);
    QCOMPARE(check->styleSheet(), QStringLiteral("color:red;"));

    // Polishing applies the style sheet, and only after it does the palette's window-text colour
    // read red.
    m_window->ensurePolished();
    check->ensurePolished();
    QCOMPARE(check->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
}

void TestBuiltForm::emptyComboBoxes()
{
    for (QComboBox *combo : {m_ui->cmb_com, m_ui->cmb_baud, m_ui->cmb_parity}) {
        // Each combo box starts with no items, no current index and no text, and cannot be edited.
        QCOMPARE(combo->count(), 0);
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(combo->currentText().isEmpty());
        QVERIFY(!combo->isEditable());
    }

    QComboBox *ports = m_ui->cmb_com;
    // The port list's size policies and sizing as the form sets them.
    QCOMPARE(ports->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(ports->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(ports->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);
    QVERIFY(!ports->duplicatesEnabled());
    QVERIFY(ports->hasFrame());
    QVERIFY(!ports->acceptDrops());
    QVERIFY(!ports->autoFillBackground());
}

void TestBuiltForm::displays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("lcd_tek") << "lcd_tek" << "0.0";
    QTest::newRow("lcd_tek_vhod2") << "lcd_tek_vhod2" << "0.0";
    QTest::newRow("lcd_tek_parametr_out") << "lcd_tek_parametr_out" << "0";
}

void TestBuiltForm::displays()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto *display = widget<QLabel>(name);
    QVERIFY(display);
    QCOMPARE(display->text(), text);
    QCOMPARE(display->frameShape(), QFrame::StyledPanel);
    QCOMPARE(display->frameShadow(), QFrame::Raised);
    QCOMPARE(display->alignment(), Qt::AlignCenter);
    QVERIFY(!display->wordWrap());
    QCOMPARE(display->contextMenuPolicy(), Qt::NoContextMenu);

    // The fields beside them and the unit labels.
    for (QLineEdit *field : {m_ui->line_tek_zn_acp_vhod1, m_ui->line_tek_zn_acp_vhod2}) {
        QVERIFY(field->isReadOnly());
        QVERIFY(field->text().isEmpty());
    }
    for (QLabel *unit : {m_ui->lbl_min_vhod1, m_ui->lbl_max_vhod1, m_ui->lbl_min_vhod2, m_ui->lbl_max_vhod2,
                         m_ui->lbl_lcd_vhod1})
        QVERIFY2(unit->text().isEmpty(), qPrintable(unit->objectName()));
    // Of the unit labels, only lbl_lcd_vhod2 carries a text in the built form.
    QCOMPARE(m_ui->lbl_lcd_vhod2->text(), QStringLiteral("В"));
}

void TestBuiltForm::ranges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");

    // Boxes with no range of their own keep Qt's 0 to 99.99, rounded to their decimals.
    for (const char *name : {"spin_vhod1_min", "spin_vhod1_max", "spin_vhod2_min", "spin_vhod2_max"})
        QTest::newRow(name) << name << 0.0 << 100.0 << 0.1 << 1 << 0.0;
    QTest::newRow("spin_set_vrk_razgon") << "spin_set_vrk_razgon" << 0.0 << 100.0 << 1.0 << 0 << 0.0;
    QTest::newRow("spin_rs_485") << "spin_rs_485" << 0.0 << 100.0 << 0.1 << 1 << 0.0;
    // Boxes with their own range: spin_set_vrk_spad runs 0 to 30 in steps of 0.1 with one decimal.
    QTest::newRow("spin_set_vrk_spad") << "spin_set_vrk_spad" << 0.0 << 30.0 << 0.1 << 1 << 0.0;
    QTest::newRow("spin_set_vrk_nar") << "spin_set_vrk_nar" << 0.0 << 30.0 << 0.1 << 1 << 0.0;
    // Where the minimum is above 0 the value starts at it: 1 here, 25 for spin_set_vrk_periody.
    QTest::newRow("spin_set_vrk_perehod") << "spin_set_vrk_perehod" << 1.0 << 999.0 << 1.0 << 0 << 1.0;
    QTest::newRow("spin_set_vrk_periody") << "spin_set_vrk_periody" << 25.0 << 999.0 << 1.0 << 0 << 25.0;
    QTest::newRow("spin_set_vrk_kommut") << "spin_set_vrk_kommut" << 0.0 << 90.0 << 1.0 << 0 << 0.0;
    QTest::newRow("spin_parametr_out_max") << "spin_parametr_out_max" << 0.0 << 100.0 << 0.1 << 1 << 0.0;
    QTest::newRow("spin_parametr_out_min") << "spin_parametr_out_min" << 0.0 << 100.0 << 0.1 << 1 << 0.0;
    QTest::newRow("spin_set_id_ustr") << "spin_set_id_ustr" << 1.0 << 127.0 << 1.0 << 0 << 1.0;
}

void TestBuiltForm::ranges()
{
    QFETCH(QString, name);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(int, decimals);
    QFETCH(double, value);

    auto *spin = widget<QDoubleSpinBox>(name);
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), minimum);
    QCOMPARE(spin->maximum(), maximum);
    QCOMPARE(spin->singleStep(), step);
    QCOMPARE(spin->decimals(), decimals);
    QCOMPARE(spin->value(), value);

    // Values 50 beyond either end are clamped, so the bounds read back exactly.
    spin->setValue(maximum + 50);
    QCOMPARE(spin->value(), maximum);
    spin->setValue(minimum - 50);
    QCOMPARE(spin->value(), minimum);
}

void TestBuiltForm::sliders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<Qt::Orientation>("orientation");

    // The four input sliders run 0 to 99, while spin boxes such as spin_vhod1_min reach 100.
    for (const char *name : {"slider_vhod1_min", "slider_vhod1_max", "slider_vhod2_min", "slider_vhod2_max"})
        QTest::newRow(name) << name << 0 << 99 << 0 << Qt::Horizontal;
    QTest::newRow("slider_rs_485") << "slider_rs_485" << 0 << 1000 << 0 << Qt::Horizontal;
    QTest::newRow("slider_set_vrk_razgon") << "slider_set_vrk_razgon" << 0 << 100 << 0 << Qt::Horizontal;
    QTest::newRow("slider_set_vrk_spad") << "slider_set_vrk_spad" << 0 << 300 << 0 << Qt::Horizontal;
    QTest::newRow("slider_set_vrk_nar") << "slider_set_vrk_nar" << 0 << 300 << 0 << Qt::Horizontal;
    QTest::newRow("slider_set_vrk_perhod") << "slider_set_vrk_perhod" << 1 << 999 << 1 << Qt::Horizontal;
    QTest::newRow("slider_set_vrk_periody") << "slider_set_vrk_periody" << 25 << 999 << 25 << Qt::Horizontal;
    QTest::newRow("slider_set_vrk_kommut") << "slider_set_vrk_kommut" << 0 << 90 << 0 << Qt::Horizontal;
    QTest::newRow("slider_parametr_out_max") << "slider_parametr_out_max" << 0 << 1000 << 0 << Qt::Horizontal;
    QTest::newRow("slider_parametr_out_min") << "slider_parametr_out_min" << 0 << 0 << 0 << Qt::Horizontal;
    // The only vertical slider; like spin_set_id_ustr it runs 1 to 127.
    QTest::newRow("slider_set_id_ustr") << "slider_set_id_ustr" << 1 << 127 << 1 << Qt::Vertical;
}

void TestBuiltForm::sliders()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(Qt::Orientation, orientation);

    auto *slider = widget<QSlider>(name);
    QVERIFY(slider);
    QCOMPARE(slider->minimum(), minimum);
    QCOMPARE(slider->maximum(), maximum);
    QCOMPARE(slider->value(), value);
    QCOMPARE(slider->orientation(), orientation);
    QCOMPARE(slider->tickPosition(), QSlider::NoTicks);
}

void TestBuiltForm::addressShownAsOneAtZero_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // At 0 the box shows "1" while value() stays 0; every other value shows its own number.
    QTest::newRow("0 reads 1") << 0 << 0 << "1";
    QTest::newRow("1") << 1 << 1 << "1";
    QTest::newRow("2") << 2 << 2 << "2";
    QTest::newRow("99") << 99 << 99 << "99";
    QTest::newRow("100") << 100 << 100 << "100";
    QTest::newRow("127") << 127 << 127 << "127";
    // Values are clamped to 0..127: 128 becomes 127, and -5 becomes 0, which again reads "1".
    QTest::newRow("128 is out of reach") << 128 << 127 << "127";
    QTest::newRow("below 0") << -5 << 0 << "1";
}

void TestBuiltForm::addressShownAsOneAtZero()
{
    QFETCH(int, set);
    QFETCH(int, value);
    QFETCH(QString, text);

    QSpinBox *address = m_ui->spin_address_device;
    // Every row starts from a fresh form, so these starting checks hold in each row.
    QCOMPARE(address->value(), 0);
    QCOMPARE(address->text(), QStringLiteral("1"));
    address->setValue(set);
    QCOMPARE(address->value(), value);
    QCOMPARE(address->text(), text);
}

void TestBuiltForm::timeoutRange_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // Clamped to 1000..10000: 0 and 500 rise to 1000, and 20000 falls to 10000.
    QTest::newRow("0") << 0 << 1000 << "1000";
    QTest::newRow("500") << 500 << 1000 << "1000";
    QTest::newRow("2000") << 2000 << 2000 << "2000";
    QTest::newRow("10000") << 10000 << 10000 << "10000";
    QTest::newRow("20000") << 20000 << 10000 << "10000";
}

void TestBuiltForm::timeoutRange()
{
    QFETCH(int, set);
    QFETCH(int, value);
    QFETCH(QString, text);

    QSpinBox *timeout = m_ui->spin_tm;
    // Starts at 1000 with steps of 1000; the minimum's special text is "1000", the same as the
    // number, so the lowest value reads alike either way.
    QCOMPARE(timeout->value(), 1000);
    QCOMPARE(timeout->singleStep(), 1000);
    QCOMPARE(timeout->specialValueText(), QStringLiteral("1000"));
    timeout->setValue(set);
    QCOMPARE(timeout->value(), value);
    QCOMPARE(timeout->text(), text);
}

void TestBuiltForm::keyboardFocus()
{
    // A click or Tab gives a slider or spin box the keyboard focus, and so its keys and the
    // wheel; the wheel alone does not give it.
    const auto sliders = m_window->findChildren<QSlider *>();
    // The counts take in every slider and every spin box of both kinds in the form.
    QCOMPARE(sliders.size(), 14);
    for (QSlider *slider : sliders)
        QVERIFY2(slider->focusPolicy() == Qt::StrongFocus, qPrintable(slider->objectName()));
    const auto boxes = m_window->findChildren<QAbstractSpinBox *>();
    QCOMPARE(boxes.size(), 16);
    for (QAbstractSpinBox *box : boxes)
        QVERIFY2(box->focusPolicy() == Qt::StrongFocus, qPrintable(box->objectName()));
    // These two radio buttons take no focus at all; rd_vhod2_2 also tracks the mouse with no
    // button pressed.
    QCOMPARE(m_ui->rd_vhod2_1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(m_ui->rd_vhod2_2->focusPolicy(), Qt::NoFocus);
    QVERIFY(m_ui->rd_vhod2_2->hasMouseTracking());
}

void TestBuiltForm::statusBarEmpty()
{
    QVERIFY(m_ui->statusBar->currentMessage().isEmpty());
    // setupUi does not show the window, so it is still hidden.
    QVERIFY(m_window->isHidden());
}

QTEST_MAIN(TestBuiltForm)
#include "tst_builtform.moc"
