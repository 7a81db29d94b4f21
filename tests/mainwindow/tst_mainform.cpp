/*
 * Checks the main-window form that Ui_MainWindow builds. init gives each test a fresh window and
 * cleanup destroys it, so no test sees another's changes. The formEntries table drives the
 * creation-order, class and text checks. Data-driven slots compare counts, fonts, group-box
 * geometry, grid cells and top-to-bottom stacking against literal values, and further tests check
 * the error lamps and the menu. The last test shows the window and measures each text against its
 * widget in the font that initTestCase sets.
 */
#include "ui_mainwindow.h"
#include "formtree.h"
#include "host/appfont.h"
#include "shownpicture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontInfo>
#include <QStyle>
#include <QtTest>

namespace {

// One expected object of the form: its objectName, the exact class name its meta-object reports,
// and the text that textOf must return for it.
struct FormEntry
{
    const char *name;
    const char *className;
    // texts() skips an entry whose text is nullptr. An empty string is still checked, so the lamp
    // labels listed with "" must report an empty text.
    const char *text; // null where the object has no text of its own
};

// Every object of the form in the order in which the form builds it, with its class and text.
const FormEntry formEntries[] = {
    {"import_config", "QAction", "Импорт конфигурации"},
    {"export_config", "QAction", "Экспорт конфигурации"},
    {"help", "QAction", "Помощь"},
    {"centralWidget", "QWidget", nullptr},
    {"group_glav", "QGroupBox", "Настройки VRK"},
    {"group_vhod_1", "QGroupBox", "Настройка входа № 1"},
    {"rd_vhod_0", "QRadioButton", "0 - аналоговый вход \nвыключен"},
    {"rd_vhod_1", "QRadioButton", "1 - управление сигналом \n0-5В"},
    {"rd_vhod_2", "QRadioButton", "2 - управление сигналом \n0-10В"},
    {"rd_vhod_4", "QRadioButton", "4 - управление сигналом \n0-20мА"},
    {"rd_vhod_3", "QRadioButton", "3 - управление сигналом \n4-20мА"},
    {"rd_vhod_5", "QRadioButton", "5 - управление через интерфейс\nRS-485 по протоколу Modbus RTU"},
    {"gr_box_vhod1_min", "QGroupBox", "Уровень мин."},
    {"slider_vhod1_min", "QSlider", nullptr},
    {"lbl_min_vhod1", "QLabel", ""},
    {"spin_vhod1_min", "ClampingDoubleSpinBox", nullptr},
    {"gr_box_vhod1_max", "QGroupBox", "Уровень макс."},
    {"slider_vhod1_max", "QSlider", nullptr},
    {"lbl_max_vhod1", "QLabel", ""},
    {"spin_vhod1_max", "ClampingDoubleSpinBox", nullptr},
    {"chk_invers", "QCheckBox", "Инверсия"},
    {"gr_lcd_vhod1", "QGroupBox", "Текущее значение"},
    {"lbl_lcd_vhod1", "QLabel", ""},
    {"label_6", "QLabel", "Текущее значение АЦП"},
    {"line_tek_zn_acp_vhod1", "QLineEdit", nullptr},
    {"lcd_tek", "QLabel", "0.0"},
    {"gr_box_485", "QGroupBox", "Уставка мощности в режиме RS-485"},
    {"slider_rs_485", "QSlider", nullptr},
    {"label_12", "QLabel", "0,1%"},
    {"spin_rs_485", "ClampingDoubleSpinBox", nullptr},
    {"chek_mosh_rs_485", "QCheckBox", "Управление мощностью в \nреального времени"},
    {"group_vhod_2", "QGroupBox", "Настройка входа № 2"},
    {"rd_vhod2_2", "QRadioButton", "1 - задаёт максимальное\nрегулировочное значение\n(от минимального \nдо предела вверх)"},
    {"rd_vhod2_1", "QRadioButton", "0 - Не используется"},
    {"rd_vhod2_3", "QRadioButton", "2 - задаёт минимальное\nрегулировочное значение \n(от нуля до максимально \nразрешённого)\n"},
    {"chk_invers_vhod2", "QCheckBox", "Инверсия"},
    {"gr_box_vhod2_min", "QGroupBox", "Уровень мин."},
    {"slider_vhod2_min", "QSlider", nullptr},
    {"lbl_min_vhod2", "QLabel", ""},
    {"spin_vhod2_min", "ClampingDoubleSpinBox", nullptr},
    {"gr_box_vhod2_max", "QGroupBox", "Уровень макс."},
    {"slider_vhod2_max", "QSlider", nullptr},
    {"lbl_max_vhod2", "QLabel", ""},
    {"spin_vhod2_max", "ClampingDoubleSpinBox", nullptr},
    {"gr_lcd_vhod2", "QGroupBox", "Текущее значение"},
    {"lbl_lcd_vhod2", "QLabel", "В"},
    {"label_7", "QLabel", "Текущее значение АЦП"},
    {"line_tek_zn_acp_vhod2", "QLineEdit", nullptr},
    {"lcd_tek_vhod2", "QLabel", "0.0"},
    {"group_set_vrk", "QGroupBox", "Настройка параметров управления тиристором"},
    {"gr_box_set_vrk_razgon", "QGroupBox", "Время разгона на каждой пачке"},
    {"slider_set_vrk_razgon", "QSlider", nullptr},
    {"spin_set_vrk_razgon", "ClampingDoubleSpinBox", nullptr},
    {"lbl_set_vrk_razgon", "QLabel", "Период фазы"},
    {"gr_box_set_vrk_spad", "QGroupBox", "Время спада мощности от 100 до 0% в режиме PA"},
    {"slider_set_vrk_spad", "QSlider", nullptr},
    {"spin_set_vrk_spad", "ClampingDoubleSpinBox", nullptr},
    {"lbl_set_vrk_spad", "QLabel", "Секунды"},
    {"gr_box_set_vrk_perehod", "QGroupBox", "Время разгона перед переходом к числоимпульсному управлению"},
    {"slider_set_vrk_perhod", "QSlider", nullptr},
    {"spin_set_vrk_perehod", "ClampingDoubleSpinBox", nullptr},
    {"lbl_set_vrk_perehod", "QLabel", "Секунды"},
    {"rd_set_vrk_3", "QRadioButton", "2 - пакетное управление"},
    {"rd_set_vrk_1", "QRadioButton", "0 - управление фазовым углом\n(РА)"},
    {"rd_set_vrk_5", "QRadioButton", "4 - переход от фазового\nуправления к пакетному"},
    {"gr_box_set_vrk_nar", "QGroupBox", "Время нарастания мощности от 0 до 100% врежиме PA"},
    {"lbl_set_vrk_nar", "QLabel", "Секунды"},
    {"spin_set_vrk_nar", "ClampingDoubleSpinBox", nullptr},
    {"slider_set_vrk_nar", "QSlider", nullptr},
    {"rd_set_vrk_2", "QRadioButton", "1 - полупериодное управление\n(ZC)"},
    {"gr_box_set_vrk_periody", "QGroupBox", "Периоды следования пачек"},
    {"slider_set_vrk_periody", "QSlider", nullptr},
    {"spin_set_vrk_periody", "ClampingDoubleSpinBox", nullptr},
    {"lbl_set_vrk_periody", "QLabel", "Периоды фазы"},
    {"gr_box_set_vrk_kommut", "QGroupBox", "Угол упреждения коммутации"},
    {"slider_set_vrk_kommut", "QSlider", nullptr},
    {"lbl_set_vrk_kommut", "QLabel", "Градусы"},
    {"spin_set_vrk_kommut", "ClampingDoubleSpinBox", nullptr},
    {"group_set_vrk_lin", "QGroupBox", "Линеаризация в режиме PA"},
    {"rd_set_vrk_lin_3", "QRadioButton", "2 - приведение регулировочной\nхарактеристики к линейной по\nмощности"},
    {"rd_set_vrk_lin_1", "QRadioButton", "0 - режим линеаризации \nвыключен"},
    {"rd_set_vrk_lin_2", "QRadioButton", "1 - приведение регулировочной\nхарактеристики к линейной по\nнапряжению"},
    {"rd_set_vrk_4", "QRadioButton", "3 - пакетное управление \nи плавный запуск \nна каждом периоде"},
    {"group_set_out", "QGroupBox", "Настройка параметров выхода"},
    {"gr_lcd_mosh", "QGroupBox", "Текущая мощность"},
    {"lbl_lcd_vhod2_2", "QLabel", "0,1%"},
    {"lcd_tek_parametr_out", "QLabel", "0"},
    {"gr_box_parametr_out_max", "QGroupBox", "Максимальная мощность"},
    {"lbl_max_vhod1_2", "QLabel", "0,1%"},
    {"slider_parametr_out_max", "QSlider", nullptr},
    {"spin_parametr_out_max", "ClampingDoubleSpinBox", nullptr},
    {"gr_box_parametr_out_min", "QGroupBox", "Минимальная мощность"},
    {"lbl_min_vhod1_2", "QLabel", "0,1%"},
    {"slider_parametr_out_min", "QSlider", nullptr},
    {"spin_parametr_out_min", "ClampingDoubleSpinBox", nullptr},
    {"group_set_rele", "QGroupBox", "Настройка работы реле"},
    {"rd_set_rele_2", "QRadioButton", "1 - включено при 100% \nмощности на выходе\nрегулятора"},
    {"rd_set_rele_1", "QRadioButton", "0 - всегда выключено"},
    {"rd_set_rele_3", "QRadioButton", "2 - включено если \nошибок нет"},
    {"group_set_rs_485", "QGroupBox", "Настройка порта управления RS-485"},
    {"gr_set_id_rs_485", "QGroupBox", "Адрес устройства"},
    {"slider_set_id_ustr", "QSlider", nullptr},
    {"spin_set_id_ustr", "ClampingDoubleSpinBox", nullptr},
    {"group_box_bauderate", "QGroupBox", "Скорость передачи данных"},
    {"rd_set_bauderate_2", "QRadioButton", "1 - битрейт 2400 бит/с"},
    {"rd_set_bauderate_4", "QRadioButton", "3 - битрейт 9600 бит/с"},
    {"rd_set_bauderate_1", "QRadioButton", "0 - битрейт 1200 бит/с"},
    {"rd_set_bauderate_3", "QRadioButton", "2 - битрейт 4800 бит/с"},
    {"chek_real_time_vrk", "QCheckBox", "Отображение текущих значений в режиме реального времени"},
    {"btn_default_set", "QPushButton", "Настройки по умолчанию"},
    {"pushButton", "QPushButton", "PushButton"},
    {"group_set_com_ports", "QGroupBox", "Настройки COM порта"},
    {"gridLayout", "QGridLayout", nullptr},
    {"label", "QLabel", "BAUDRATE"},
    {"label_3", "QLabel", "COM PORTS"},
    {"label_2", "QLabel", "PARITY"},
    {"cmb_baud", "QComboBox", nullptr},
    {"cmb_parity", "QComboBox", nullptr},
    {"btn_conn", "QPushButton", "CONNECT"},
    {"btn_disconn", "QPushButton", "DISCONNECT"},
    {"cmb_com", "QComboBox", nullptr},
    {"group_set_read_write", "QGroupBox", "Настройки чтения/записи"},
    {"gridLayout_2", "QGridLayout", nullptr},
    {"label_4", "QLabel", "Device address"},
    {"spin_tm", "ClampingSpinBox", "1000"},
    {"label_5", "QLabel", "TiemOut, ms 1000-10000"},
    {"spin_address_device", "ClampingSpinBox", "1"},
    {"btn_save_settings", "QPushButton", "Сохранить настройки"},
    {"btn_read_vrk", "QPushButton", "Чтение всех регистров"},
    {"btn_write_vrk", "QPushButton", "Запись всех регистров"},
    {"groupBox", "QGroupBox", "Регистры ошибок"},
    {"lbl_errors_any", "QLabel", ""},
    {"lbl_1", "QLabel", "Ошибки \nв работе \nотсутствуют"},
    {"lbl_2", "QLabel", "Ошибка\nчастоты\nсети"},
    {"lbl_errors_chastot", "QLabel", ""},
    {"lbl_3", "QLabel", "Отсутствие\nсигнала\nфазы"},
    {"lbl_errors_otsut_signal", "QLabel", ""},
    {"lbl_4", "QLabel", "Перегрев"},
    {"lbl_errors_peregrev", "QLabel", ""},
    {"lbl_5", "QLabel", "Низкое \nнапряжение \nпитания\nрегулятора\n"},
    {"lbl_errors_nizkoe_napryz", "QLabel", ""},
    {"lbl_6", "QLabel", "1 - вход \nзамкнут,\nработа\nразрешена"},
    {"lbl_errors_1_vhod_zamknut", "QLabel", ""},
    {"lbl_7", "QLabel", "1 - реле \nвключено"},
    {"lbl_errors_1_rele_on", "QLabel", ""},
    {"menuBar", "QMenuBar", nullptr},
    {"menu", "QMenu", "Файл"},
    {"statusBar", "QStatusBar", nullptr},
};

// Picks the text accessor by trying casts in turn. Labels, buttons and actions give text(), and
// group boxes and menus give title(). A QSpinBox gives its specialValueText, so the "1000" and "1"
// listed for the ClampingSpinBox entries are compared with that property, not with the value. Any
// other object, including a QDoubleSpinBox, yields an empty QString.
QString textOf(QObject *object)
{
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *box = qobject_cast<QGroupBox *>(object))
        return box->title();
    if (auto *action = qobject_cast<QAction *>(object))
        return action->text();
    if (auto *menu = qobject_cast<QMenu *>(object))
        return menu->title();
    // specialValueText, not value(), is the string a spin-box entry in formEntries is compared
    // with.
    if (auto *spin = qobject_cast<QSpinBox *>(object))
        return spin->specialValueText();
    return QString();
}

// A label counts as having its own text only when the text is non-empty, and every abstract button
// counts. everyTextFits uses this so the picture-only lamp labels, whose text is empty, are not
// measured.
bool hasOwnText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return !label->text().isEmpty();
    return qobject_cast<QAbstractButton *>(widget) != nullptr;
}

} // namespace

// Each slot runs against the window that init builds just before it and cleanup destroys just
// after it. Slots ending in _data supply the rows for the slot of the same name without the
// suffix.
class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void objectsInCreationOrder();
    void objectCountsByClass_data();
    void objectCountsByClass();
    void spinBoxesTakeCommittedNumbers();
    void texts();
    void window();
    void fonts_data();
    void fonts();
    void settingsGroupFont();
    void groupBoxPlaces_data();
    void groupBoxPlaces();
    void columnsFromTheTop_data();
    void columnsFromTheTop();
    void lamps();
    void gridCells_data();
    void gridCells();
    void menu();
    void everyTextFits();

private:
    // Created in init and deleted in cleanup. It is null between tests.
    QMainWindow *m_window = nullptr;
    // Gives the tests direct access to named widgets. cleanup deletes it before the window.
    Ui_MainWindow *m_ui = nullptr;
};

// Runs once before any test.
void TestMainForm::initTestCase()
{
    // Registers the compiled resource file named resources, so resource paths the form uses
    // resolve inside this test binary.
    Q_INIT_RESOURCE(resources);
    // Set before any window exists, so widgets without a font of their own inherit it.
    // everyTextFits later queries the same applicationFont() to decide whether its measurements
    // are meaningful.
    QApplication::setFont(applicationFont());
}

void TestMainForm::init()
{
    m_window = new QMainWindow;
    m_ui = new Ui_MainWindow;
    // setupUi creates every object of the form under m_window but does not show the window.
    // window() relies on that when it checks isHidden.
    m_ui->setupUi(m_window);
}

void TestMainForm::cleanup()
{
    delete m_ui;
    m_ui = nullptr;
    delete m_window;
    m_window = nullptr;
}

// Two passes. The first compares the whole ordered name list, so an object that is added, removed,
// renamed or moved fails here with a readable list diff. The second looks up each entry by name
// and checks its class.
void TestMainForm::objectsInCreationOrder()
{
    QStringList expected;
    for (const FormEntry &entry : formEntries)
        expected << QString::fromLatin1(entry.name);

    QStringList found;
    const auto objects = formObjects(m_window);
    for (QObject *object : objects)
        found << object->objectName();
    QCOMPARE(found, expected);

    for (const FormEntry &entry : formEntries) {
        QObject *object = formObject<QObject>(m_window, entry.name);
        QVERIFY2(object, entry.name);
        // className() is the most-derived class, so a subclass of the listed class fails this
        // comparison even though it would pass inherits().
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()),
                 QString::fromLatin1(entry.className));
        // Each is the Qt spin box of its kind, with typed numbers bounded.
        const QString className = QString::fromLatin1(entry.className);
        // "Clamping" is 8 characters, so mid(8) keeps the rest of the name. For example,
        // ClampingDoubleSpinBox must inherit "Q" + "DoubleSpinBox" = QDoubleSpinBox, and
        // ClampingSpinBox must inherit QSpinBox.
        if (className.startsWith(QLatin1String("Clamping")))
            QVERIFY2(object->inherits(qPrintable(QLatin1Char('Q') + className.mid(8))),
                     entry.name);
    }
}

// The per-class counts add up to 148, the figure in the "all" row. An object of a class that has
// no row here would therefore show up only as a mismatch in "all".
void TestMainForm::objectCountsByClass_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("count");
    QTest::newRow("QAction") << "QAction" << 3;
    QTest::newRow("QWidget") << "QWidget" << 1;
    QTest::newRow("QGroupBox") << "QGroupBox" << 29;
    QTest::newRow("QLabel") << "QLabel" << 40;
    QTest::newRow("QRadioButton") << "QRadioButton" << 24;
    QTest::newRow("QSlider") << "QSlider" << 14;
    QTest::newRow("ClampingDoubleSpinBox") << "ClampingDoubleSpinBox" << 14;
    QTest::newRow("ClampingSpinBox") << "ClampingSpinBox" << 2;
    QTest::newRow("QPushButton") << "QPushButton" << 7;
    QTest::newRow("QCheckBox") << "QCheckBox" << 4;
    QTest::newRow("QComboBox") << "QComboBox" << 3;
    QTest::newRow("QLineEdit") << "QLineEdit" << 2;
    QTest::newRow("QGridLayout") << "QGridLayout" << 2;
    QTest::newRow("QMenuBar") << "QMenuBar" << 1;
    QTest::newRow("QMenu") << "QMenu" << 1;
    QTest::newRow("QStatusBar") << "QStatusBar" << 1;
    // An empty className matches every object, so this row counts the whole form.
    QTest::newRow("all") << QString() << 148;
}

void TestMainForm::objectCountsByClass()
{
    QFETCH(QString, className);
    QFETCH(int, count);

    int found = 0;
    const auto objects = formObjects(m_window);
    for (QObject *object : objects) {
        // Compares the exact meta-object class name, so subclasses are counted under their own
        // name, not under their base class.
        if (className.isEmpty() || className == QLatin1String(object->metaObject()->className()))
            ++found;
    }
    QCOMPARE(found, count);
}

// A spin box takes a typed number on Enter, when it loses the focus, or on its arrows, never
// keystroke by keystroke: the digits on the way to a number would act on other settings.
void TestMainForm::spinBoxesTakeCommittedNumbers()
{
    // findChildren searches recursively. The 14 ClampingDoubleSpinBox and 2 ClampingSpinBox
    // objects give 16, so a spin box added anywhere in the form changes this count.
    const auto boxes = m_window->findChildren<QAbstractSpinBox *>();
    QCOMPARE(boxes.size(), 16);
    // With keyboardTracking off, valueChanged fires only when the value is committed. For example,
    // typing 1, 2, 0 towards 120 does not pass through 1 and 12 on the way.
    for (const QAbstractSpinBox *box : boxes)
        QVERIFY2(!box->keyboardTracking(), qPrintable(box->objectName()));
}

// Every entry with a non-null text must exist and report exactly that text, line breaks and
// trailing spaces included.
void TestMainForm::texts()
{
    for (const FormEntry &entry : formEntries) {
        if (!entry.text)
            continue;
        QObject *object = formObject<QObject>(m_window, entry.name);
        QVERIFY2(object, entry.name);
        // fromUtf8 because the table literals are UTF-8 source text, while names are converted
        // with fromLatin1.
        QCOMPARE(textOf(object), QString::fromUtf8(entry.text));
    }
}

// Checks the window's own properties that setupUi sets, then how setupUi treats a window that
// already has a name.
void TestMainForm::window()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(m_window->size(), QSize(1138, 843));
    QCOMPARE(m_window->sizeIncrement(), QSize(24, 17));
    QCOMPARE(m_window->baseSize(), QSize(30, 30));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("VRK"));
    QCOMPARE(m_window->centralWidget(), m_ui->centralWidget);
    QCOMPARE(m_window->menuBar(), m_ui->menuBar);
    QCOMPARE(m_window->statusBar(), m_ui->statusBar);
    // The central widget has no layout, so its children keep the fixed geometry the form gives
    // them. This is why groupBoxPlaces can compare exact rectangles.
    QVERIFY(!m_ui->centralWidget->layout());
    QVERIFY(m_window->isHidden());

    // The form style sheet lives on the window; three group boxes carry an empty one of their own.
    QVERIFY(m_window->styleSheet().contains(QLatin1String("QGroupBox::title")));
    // Only the presence of these selectors is checked, not the full style sheet text.
    QVERIFY(m_window->styleSheet().contains(QLatin1String("QSlider::handle:horizontal")));
    // The static_cast calls give the initializer list a single element type so the loop can
    // iterate over it.
    for (QWidget *box : {static_cast<QWidget *>(m_ui->group_glav), static_cast<QWidget *>(m_ui->group_set_vrk),
                         static_cast<QWidget *>(m_ui->groupBox)})
        QVERIFY(box->styleSheet().isEmpty());

    // A window that already has a name keeps it.
    QMainWindow named;
    named.setObjectName(QStringLiteral("Configurator"));
    // A second, independent form on a stack-allocated window. It does not touch m_window or m_ui.
    Ui_MainWindow form;
    form.setupUi(&named);
    // setupUi must not overwrite a name that was set before it ran.
    QCOMPARE(named.objectName(), QStringLiteral("Configurator"));
}

// One row per widget. The point size and bold flag are always checked, and the family only when
// the row gives one.
void TestMainForm::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("family"); // empty: the family is not the form's to choose

    QTest::newRow("window") << "MainWindow" << 10 << false << QString();
    for (const char *name : {"group_glav", "group_set_com_ports", "group_set_read_write", "lbl_min_vhod1",
                             "lbl_max_vhod1", "lbl_min_vhod2", "lbl_max_vhod2", "lbl_max_vhod1_2",
                             "lbl_min_vhod1_2"})
        QTest::newRow(name) << name << 10 << false << QString();
    for (const char *name : {"rd_vhod_0", "rd_vhod2_2", "rd_set_vrk_lin_3", "rd_set_bauderate_4",
                             "slider_vhod1_min", "spin_vhod2_max", "chk_invers", "chk_invers_vhod2",
                             "gr_lcd_vhod1", "gr_lcd_mosh", "gr_box_set_vrk_kommut", "slider_set_id_ustr",
                             "spin_set_id_ustr", "cmb_com", "btn_conn", "label_5", "spin_tm", "btn_read_vrk"})
        QTest::newRow(name) << name << 8 << false << QString();
    for (const char *name : {"lbl_lcd_vhod1", "lbl_lcd_vhod2", "lbl_lcd_vhod2_2"})
        QTest::newRow(name) << name << 14 << false << QString();
    for (const char *name : {"lcd_tek", "lcd_tek_vhod2", "lcd_tek_parametr_out"})
        QTest::newRow(name) << name << 30 << true << QString();
    // groupBox is the only row that also fixes the family.
    QTest::newRow("groupBox") << "groupBox" << 10 << false << "Arial";
}

void TestMainForm::fonts()
{
    QFETCH(QString, name);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(QString, family);

    // findChild searches only descendants, never the window itself, so the "MainWindow" row is
    // mapped to m_window by hand.
    QWidget *widget = name == QLatin1String("MainWindow") ? m_window : m_window->findChild<QWidget *>(name);
    QVERIFY(widget);
    const QFont font = widget->font();
    // Requires the size bit in the font's resolve mask as well as a matching value, so a widget
    // must carry the point size in its own font.
    QVERIFY2(font.resolve() & QFont::SizeResolved, "the size is the form's own");
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.bold(), bold);
    if (!family.isEmpty())
        QCOMPARE(font.family(), family);
}

// Unlike the rows in fonts_data, this group's font sets the style strategy and kerning but not the
// size.
void TestMainForm::settingsGroupFont()
{
    // The thyristor group's title is drawn with antialiasing preferred; the font sets no size.
    const QFont font = m_ui->group_set_vrk->font();
    QVERIFY(font.resolve() & QFont::StyleStrategyResolved);
    QCOMPARE(font.styleStrategy(), QFont::PreferAntialias);
    QVERIFY(font.resolve() & QFont::KerningResolved);
    QVERIFY(font.kerning());
    QCOMPARE(font.weight(), int(QFont::Normal));
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    // The size bit must be absent, so the group's point size is not set in this font.
    QVERIFY(!(font.resolve() & QFont::SizeResolved));
}

// Geometries are relative to each box's parent. For this reason gr_lcd_vhod1 and gr_lcd_vhod2 can
// both be QRect(169, 20, 141, 110): each sits inside its own input group.
void TestMainForm::groupBoxPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("group_glav") << "group_glav" << QRect(10, 119, 990, 681);
    QTest::newRow("group_set_com_ports") << "group_set_com_ports" << QRect(10, 10, 560, 110);
    QTest::newRow("group_set_read_write") << "group_set_read_write" << QRect(571, 10, 560, 110);
    QTest::newRow("groupBox") << "groupBox" << QRect(1002, 120, 130, 681);
    QTest::newRow("group_vhod_1") << "group_vhod_1" << QRect(10, 34, 320, 380);
    QTest::newRow("gr_box_vhod1_min") << "gr_box_vhod1_min" << QRect(10, 290, 300, 40);
    QTest::newRow("gr_box_vhod1_max") << "gr_box_vhod1_max" << QRect(10, 330, 300, 40);
    QTest::newRow("gr_lcd_vhod1") << "gr_lcd_vhod1" << QRect(169, 20, 141, 110);
    QTest::newRow("gr_box_485") << "gr_box_485" << QRect(10, 208, 301, 80);
    QTest::newRow("group_vhod_2") << "group_vhod_2" << QRect(333, 34, 320, 290);
    QTest::newRow("gr_box_vhod2_min") << "gr_box_vhod2_min" << QRect(8, 180, 300, 40);
    QTest::newRow("gr_box_vhod2_max") << "gr_box_vhod2_max" << QRect(8, 220, 300, 40);
    QTest::newRow("gr_lcd_vhod2") << "gr_lcd_vhod2" << QRect(169, 20, 141, 110);
    QTest::newRow("group_set_vrk") << "group_set_vrk" << QRect(334, 325, 645, 350);
    QTest::newRow("gr_box_set_vrk_nar") << "gr_box_set_vrk_nar" << QRect(230, 20, 390, 50);
    QTest::newRow("gr_box_set_vrk_spad") << "gr_box_set_vrk_spad" << QRect(230, 70, 390, 50);
    QTest::newRow("gr_box_set_vrk_periody") << "gr_box_set_vrk_periody" << QRect(230, 120, 390, 50);
    QTest::newRow("gr_box_set_vrk_razgon") << "gr_box_set_vrk_razgon" << QRect(230, 170, 390, 50);
    QTest::newRow("gr_box_set_vrk_perehod") << "gr_box_set_vrk_perehod" << QRect(230, 220, 390, 50);
    QTest::newRow("gr_box_set_vrk_kommut") << "gr_box_set_vrk_kommut" << QRect(230, 270, 390, 50);
    QTest::newRow("group_set_vrk_lin") << "group_set_vrk_lin" << QRect(10, 190, 200, 140);
    QTest::newRow("group_set_out") << "group_set_out" << QRect(657, 33, 320, 200);
    QTest::newRow("gr_lcd_mosh") << "gr_lcd_mosh" << QRect(10, 21, 140, 60);
    QTest::newRow("gr_box_parametr_out_min") << "gr_box_parametr_out_min" << QRect(5, 110, 310, 40);
    QTest::newRow("gr_box_parametr_out_max") << "gr_box_parametr_out_max" << QRect(5, 150, 310, 40);
    QTest::newRow("group_set_rele") << "group_set_rele" << QRect(658, 234, 320, 90);
    QTest::newRow("group_set_rs_485") << "group_set_rs_485" << QRect(10, 420, 320, 250);
    QTest::newRow("gr_set_id_rs_485") << "gr_set_id_rs_485" << QRect(200, 20, 110, 210);
    QTest::newRow("group_box_bauderate") << "group_box_bauderate" << QRect(10, 20, 180, 210);
}

void TestMainForm::groupBoxPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    // findChild returns the first descendant with this name, which is enough because the
    // creation-order test shows that every name occurs once.
    auto *box = m_window->findChild<QGroupBox *>(name);
    QVERIFY(box);
    QCOMPARE(box->geometry(), geometry);
}

// Each row lists widgets from top to bottom. All widgets in a row must share one parent.
void TestMainForm::columnsFromTheTop_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("input 1 type")
        << QStringList{"rd_vhod_0", "rd_vhod_1", "rd_vhod_2", "rd_vhod_3", "rd_vhod_4", "rd_vhod_5",
                       "gr_box_485", "gr_box_vhod1_min", "gr_box_vhod1_max"};
    QTest::newRow("input 2 role")
        << QStringList{"rd_vhod2_1", "rd_vhod2_2", "rd_vhod2_3", "gr_box_vhod2_min", "gr_box_vhod2_max"};
    QTest::newRow("control mode")
        << QStringList{"rd_set_vrk_1", "rd_set_vrk_2", "rd_set_vrk_3", "rd_set_vrk_4", "rd_set_vrk_5",
                       "group_set_vrk_lin"};
    QTest::newRow("linearisation") << QStringList{"rd_set_vrk_lin_1", "rd_set_vrk_lin_2", "rd_set_vrk_lin_3"};
    QTest::newRow("timings")
        << QStringList{"gr_box_set_vrk_nar", "gr_box_set_vrk_spad", "gr_box_set_vrk_periody",
                       "gr_box_set_vrk_razgon", "gr_box_set_vrk_perehod", "gr_box_set_vrk_kommut"};
    QTest::newRow("relay") << QStringList{"rd_set_rele_1", "rd_set_rele_3"};
    QTest::newRow("device baud rate")
        << QStringList{"rd_set_bauderate_1", "rd_set_bauderate_2", "rd_set_bauderate_3", "rd_set_bauderate_4"};
    QTest::newRow("device address") << QStringList{"spin_set_id_ustr", "slider_set_id_ustr"};
    QTest::newRow("output") << QStringList{"gr_lcd_mosh", "gr_box_parametr_out_min", "gr_box_parametr_out_max"};
}

// Walks each list in pairs. Each widget must share its predecessor's parent and start no higher
// than that widget's bottom().
void TestMainForm::columnsFromTheTop()
{
    QFETCH(QStringList, names);
    QWidget *previous = nullptr;
    for (const QString &name : names) {
        auto *widget = m_window->findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        if (previous) {
            QCOMPARE(widget->parentWidget(), previous->parentWidget());
            // QRect::bottom() is top + height - 1, so boxes that touch still pass. For example,
            // gr_box_vhod1_min at y 290 with height 40 has bottom 329, and gr_box_vhod1_max starts
            // at 330.
            QVERIFY2(widget->y() >= previous->geometry().bottom(), qPrintable(name + " lies below the one before"));
        }
        previous = widget;
    }
}

// The three arrays run in parallel: index i pairs a lamp label with its caption and the lamp's
// expected top.
void TestMainForm::lamps()
{
    const char *lamps[] = {"lbl_errors_any", "lbl_errors_chastot", "lbl_errors_otsut_signal", "lbl_errors_peregrev",
                           "lbl_errors_nizkoe_napryz", "lbl_errors_1_vhod_zamknut", "lbl_errors_1_rele_on"};
    const char *captions[] = {"lbl_1", "lbl_2", "lbl_3", "lbl_4", "lbl_5", "lbl_6", "lbl_7"};
    const int tops[] = {36, 126, 219, 307, 398, 495, 590};

    // 7 is the length of each of the three arrays above.
    for (int i = 0; i < 7; ++i) {
        auto *lamp = m_window->findChild<QLabel *>(QLatin1String(lamps[i]));
        auto *caption = m_window->findChild<QLabel *>(QLatin1String(captions[i]));
        QVERIFY(lamp && caption);
        QCOMPARE(lamp->parentWidget(), m_ui->groupBox);
        QCOMPARE(lamp->y(), tops[i]);
        QCOMPARE(lamp->size(), QSize(41, 41));
        // The x positions are checked within a 3-pixel window, while y and size are exact.
        QVERIFY(lamp->x() >= 12 && lamp->x() <= 14);
        QVERIFY(lamp->hasScaledContents());
        QVERIFY(lamp->text().isEmpty());
        QVERIFY(caption->x() >= 56 && caption->x() <= 58);
        QVERIFY(!caption->text().isEmpty());
        // The caption stands beside its lamp.
        QVERIFY(caption->geometry().top() <= lamp->geometry().center().y());
        QVERIFY(caption->geometry().bottom() >= lamp->geometry().center().y());
        QVERIFY(!lamp->pixmap(Qt::ReturnByValue).isNull());
        // Every lamp of a freshly built form must report the "off" picture.
        QCOMPARE(shownPicture(lamp), QStringLiteral("off"));
    }

    // The empty lamp texts of the retranslation leave a lamp's picture in place.
    QPixmap lit(16, 16);
    lit.fill(Qt::green);
    m_ui->lbl_errors_peregrev->setPixmap(lit);
    m_ui->retranslateUi(m_window);
    QVERIFY(!m_ui->lbl_errors_peregrev->pixmap(Qt::ReturnByValue).isNull());
    // The 16x16 size shows the label still holds the pixmap set here, not a different picture.
    QCOMPARE(m_ui->lbl_errors_peregrev->pixmap(Qt::ReturnByValue).size(), QSize(16, 16));
}

// Rows give the grid layout each widget must sit in and its cell, each spanning one row and one
// column.
void TestMainForm::gridCells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("label") << "label" << "gridLayout" << 0 << 1;
    QTest::newRow("label_3") << "label_3" << "gridLayout" << 0 << 0;
    QTest::newRow("label_2") << "label_2" << "gridLayout" << 0 << 2;
    QTest::newRow("cmb_baud") << "cmb_baud" << "gridLayout" << 1 << 1;
    QTest::newRow("cmb_parity") << "cmb_parity" << "gridLayout" << 1 << 2;
    QTest::newRow("btn_conn") << "btn_conn" << "gridLayout" << 0 << 4;
    QTest::newRow("btn_disconn") << "btn_disconn" << "gridLayout" << 1 << 4;
    QTest::newRow("cmb_com") << "cmb_com" << "gridLayout" << 1 << 0;
    QTest::newRow("label_4") << "label_4" << "gridLayout_2" << 1 << 1;
    QTest::newRow("spin_tm") << "spin_tm" << "gridLayout_2" << 2 << 2;
    QTest::newRow("label_5") << "label_5" << "gridLayout_2" << 2 << 1;
    QTest::newRow("spin_address_device") << "spin_address_device" << "gridLayout_2" << 1 << 2;
    QTest::newRow("btn_save_settings") << "btn_save_settings" << "gridLayout_2" << 2 << 0;
    QTest::newRow("btn_read_vrk") << "btn_read_vrk" << "gridLayout_2" << 0 << 0;
    QTest::newRow("btn_write_vrk") << "btn_write_vrk" << "gridLayout_2" << 1 << 0;
}

void TestMainForm::gridCells()
{
    QFETCH(QString, name);
    QFETCH(QString, layout);
    QFETCH(int, row);
    QFETCH(int, column);

    auto *grid = m_window->findChild<QGridLayout *>(layout);
    auto *widget = m_window->findChild<QWidget *>(name);
    QVERIFY(grid && widget);
    // The grid must be the top-level layout of the widget's parent group box, not a nested layout.
    QCOMPARE(widget->parentWidget()->layout(), grid);
    QCOMPARE(grid->spacing(), 6);
    // Every row also checks the spacing and margins of its grid.
    QCOMPARE(grid->contentsMargins(), QMargins(11, 11, 11, 11));
    const int index = grid->indexOf(widget);
    QVERIFY(index >= 0);
    // The position variables start at -1 and the spans at 0, so they cannot match a row's expected
    // values by accident if the call leaves them unset.
    int r = -1, c = -1, rowSpan = 0, columnSpan = 0;
    // getItemPosition writes the cell and the spans through the pointers.
    grid->getItemPosition(index, &r, &c, &rowSpan, &columnSpan);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
    QCOMPARE(rowSpan, 1);
    QCOMPARE(columnSpan, 1);
}

// The menu bar holds one entry, the menu itself. The menu holds three actions in a fixed order.
void TestMainForm::menu()
{
    const auto barActions = m_ui->menuBar->actions();
    QCOMPARE(barActions.size(), 1);
    QCOMPARE(barActions.first(), m_ui->menu->menuAction());

    const QList<QAction *> expected{m_ui->import_config, m_ui->export_config, m_ui->help};
    QCOMPARE(m_ui->menu->actions(), expected);
    for (QAction *action : expected) {
        // The actions are parented to the window, not to the menu.
        QCOMPARE(action->parent(), m_window);
        QVERIFY(!action->isSeparator());
        QVERIFY(action->shortcut().isEmpty());
    }
    // Import and export start disabled. Help starts enabled and has no icon.
    QVERIFY(!m_ui->import_config->isEnabled());
    QVERIFY(!m_ui->export_config->isEnabled());
    QVERIFY(m_ui->help->isEnabled());
    QVERIFY(m_ui->help->icon().isNull());
}

// With the application font the form is laid out for, no text is cut off by its widget and no
// widget reaches beyond the group box that holds it.
void TestMainForm::everyTextFits()
{
    const QString family = QFontInfo(applicationFont()).family();
    // The measured widths depend on the installed font, so the test is skipped unless the
    // application font resolves to one of these two families.
    if (family != QLatin1String("Arial") && family != QLatin1String("Liberation Sans"))
        QSKIP("neither Arial nor Liberation Sans is installed");

    // The window is shown and exposed before measuring, so the checks run against the shown
    // widgets.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    const auto objects = formObjects(m_window);
    for (QObject *object : objects) {
        auto *widget = qobject_cast<QWidget *>(object);
        // Skips objects that are not widgets, such as actions and layouts, and skips top-level
        // windows such as the menu popup. The central widget is skipped too.
        if (!widget || widget == m_ui->centralWidget || widget->isWindow())
            continue;
        const QString name = widget->objectName();
        const QFontMetrics metrics(widget->font());
        // A large rectangle keeps boundingRect from clipping the text. Without a word-wrap flag,
        // lines break only at the "\n" in the text.
        const QRect big(0, 0, 4000, 4000);

        if (auto *label = qobject_cast<QLabel *>(widget); label && hasOwnText(label)) {
            const QSize text = metrics.boundingRect(big, int(label->alignment()), label->text()).size();
            // Only the 30-point display labels skip the height check. Their width is still
            // checked.
            const bool display = label->font().pointSize() >= 30; // digits need no room for descenders
            QVERIFY2(text.width() <= label->contentsRect().width(), qPrintable(name));
            QVERIFY2(display || text.height() <= label->contentsRect().height(), qPrintable(name));
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget);
                   button && (qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button))) {
            const bool radio = qobject_cast<QRadioButton *>(button);
            // The style's indicator width plus label spacing is added to the text width. For
            // example, a 13-pixel indicator and 6-pixel spacing mean a 200-pixel text needs a
            // button at least 219 pixels wide.
            const int indicator = widget->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth
                                                                     : QStyle::PM_IndicatorWidth, nullptr, widget)
                                  + widget->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                                                       : QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
            const QSize text = metrics.boundingRect(big, Qt::AlignLeft, button->text()).size();
            QVERIFY2(indicator + text.width() <= button->width(), qPrintable(name));
            QVERIFY2(text.height() <= button->height(), qPrintable(name));
        } else if (auto *push = qobject_cast<QPushButton *>(widget)) {
            // sizeHint includes the style's bevel and margins, so it is a stricter bound than the
            // bare text width.
            QVERIFY2(push->sizeHint().width() <= push->width(), qPrintable(name));
        } else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
            // The title's advance plus 12 pixels must fit within the box width.
            QVERIFY2(metrics.horizontalAdvance(box->title()) + 12 <= box->width(), qPrintable(name));
        }

        QWidget *parent = widget->parentWidget();
        // Hidden children are not checked for lying inside the box.
        if (qobject_cast<QGroupBox *>(parent) && !widget->isHidden()) {
            // The inner rectangle excludes 2 pixels on each side. For a 320 by 380 box this is
            // QRect(2, 2, 316, 376), whose right edge is 317.
            const QRect inside = parent->rect().adjusted(2, 2, -2, -2); // within the 2 px frame
            QVERIFY2(inside.contains(widget->geometry()), qPrintable(name + " lies inside " + parent->objectName()));
        }
    }
}

// QTEST_MAIN creates the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
