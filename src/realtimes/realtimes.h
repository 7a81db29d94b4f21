#ifndef REALTIMES_REALTIMES_H
#define REALTIMES_REALTIMES_H

#include <QMainWindow>

class GaugeWidget;
class GaugeNeedleItem;
class Ui_RealTimes;

// The live values window: three dials (input 1, input 2, output power), each with the raw
// register value beneath it. The main window builds the dials and feeds it on every poll tick.
class RealTimes : public QMainWindow
{
    Q_OBJECT

public:
    explicit RealTimes(QWidget *parent = nullptr);
    ~RealTimes() override;

    // fullScale is the input-1 full scale in its unit: 5 or 10 (volts), 20 (milliamperes).
    void create_gauges(double fullScale);

    // Needles take tenths of the unit their dial shows; the fields show the raw number.
    void set_vhod1(int n);
    void set_acp_vhod1(int code);
    void set_vhod2(int n);
    void set_acp_vhod2(int code);
    void set_mosch(int n);
    void set_acp_mosch(int code);

    // The values under the dials: input 1, input 2, the output power.
    enum class Reading { Vhod1, Vhod2, Mosch };
    // Empties the reading's field: its register got no answer. The needle stays where it is.
    void clearReading(Reading reading);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_pushButton_clicked();

private:
    Ui_RealTimes *ui;
    GaugeWidget *gauge_vhod1 = nullptr;
    GaugeNeedleItem *needle_vhod1 = nullptr;
    GaugeWidget *gauge_vhod2 = nullptr;
    GaugeNeedleItem *needle_vhod2 = nullptr;
    GaugeWidget *gauge_mosch = nullptr;
    GaugeNeedleItem *needle_mosch = nullptr;
};

#endif // REALTIMES_REALTIMES_H
