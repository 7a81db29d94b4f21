#ifndef MAINWINDOW_TEXTS_H
#define MAINWINDOW_TEXTS_H

// Texts that the windows show from more than one place: message boxes, status lines.
// UTF-8; turn them into QString with QString::fromUtf8.

namespace texts {

constexpr char errorTitle[] = "Ошибка";
constexpr char noticeTitle[] = "Уведомление";
constexpr char noReply[] =
    "Ответ не получен от устройства. Проверьте параметры BAUDRATE и DEVICE EDDRESS";
// The RS-485 worker's setpoint write was refused, or its echo came broken.
constexpr char setpointRefused[] = "Уставка мощности не принята устройством";
// The RS-485 switch refused: its read-all found input 1 set to another type than RS-485 control.
constexpr char rs485OtherInputType[] =
    "Управление мощностью по RS-485 не включено: в устройстве выбран другой тип входа 1";
constexpr char connectedTo[] = "Соединение с ";
constexpr char connectedSuffix[] = "- установленно";
constexpr char sentPrefix[] = "send: ";         // a request on its way, in the status bar
constexpr char responsePrefix[] = "response: "; // its reply

} // namespace texts

#endif // MAINWINDOW_TEXTS_H
