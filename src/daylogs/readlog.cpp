/*
 * Builds the read log's request and reply lines, the reply line in two calls (head, then value),
 * and decides for each register whether read-all logs it, from the InputsInUse flags: the first
 * input out, then the second.
 */
#include "daylogs/readlog.h"

#include "device/inputsinuse.h"
#include "device/registermap.h"

const char readLogSuffix[] = "-READ.txt";

QString readRequestLine(const QString &request, const QString &address)
{
    return QStringLiteral(">>>> ") + request.toUpper() + QStringLiteral(" - чтение адреса 0x")
           + address + QLatin1Char('\n');
}

QString readReplyLineHead(const QString &reply)
{
    return QStringLiteral("<<<< ") + reply + QStringLiteral("   - значение ");
}

QString readReplyLineValue(const QString &reply, int value)
{
    // Characters 6 to 9 of the reply's hex are its data word: 0003 in 0103020003F845. The value
    // prints with at most six significant digits.
    return QStringLiteral("0x") + reply.mid(6, 4) + QStringLiteral(" (")
           + QString::number(double(value), 'g', 6) + QStringLiteral(")\n\n");
}

bool registerInReadLog(int index, const Device::InputsInUse &inputs)
{
    const bool skipVhod1 = inputs.vhod1Out();
    const bool skipVhod2 = inputs.vhod2Out();
    const bool skipRs485 = inputs.setpointOut();
    if (index == Device::reg_vhod1_type)
        return true;
    if (index < 1 || index >= Device::readAllCount)
        return false;
    // While an input is out, the registers from reg_set_vrk onward are still logged.
    const bool fromControlMode = index >= Device::reg_set_vrk;
    if (skipVhod1)
        return fromControlMode;
    if (skipVhod2)
        return (index <= Device::reg_vhod2_type || fromControlMode)
               && !(index == Device::reg_rs_485 && skipRs485);
    // Both inputs in use (which always leaves the setpoint unused): every register.
    return skipRs485;
}
