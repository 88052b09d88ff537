/*
 * Builds the window's message boxes for connection and report failures as TWindowMessage values.
 * It picks the title, text, details and help page from the driver status or the output failure,
 * and callers show the result. Kind stays Error except for the lost device.
 */
#include "shell/WindowMessages.h"

#include <QDir>
#include <QtGlobal>

#include "shell/HelpCommands.h"

TWindowMessage ConnectFailureMessage(Vo::Link::TFTStatus status)
{
    TWindowMessage message;
    message.Title = QStringLiteral("Ошибка подключения");
    // Only two statuses get their own wording; every other driver status falls to the default case
    // and is shown by its code.
    switch (status) {
    case Vo::Link::ftDeviceNotFound:
        message.Text = QStringLiteral("Прибор не найден.");
        message.Details = QStringLiteral("К компьютеру не подключён ни один USB-мост FTDI. Проверьте кабель "
                                         "и питание прибора.");
        message.HelpContext = hxConnect;
        break;
    case Vo::Link::ftAccessDenied:
        message.Text = QStringLiteral("Нет доступа к USB-устройству прибора.");
        message.Details = QStringLiteral("Прибор найден, но у вашей учётной записи нет прав на его устройство "
                                         "USB. Как их дать (правило udev и группа plugdev), рассказывает "
                                         "справка «Права доступа к прибору в Linux».");
        // A denied access points to the Linux permissions help page rather than the connection
        // page.
        message.HelpContext = hxLinux;
        break;
    default:
        message.Text = QStringLiteral("Не удалось открыть USB-мост прибора.");
        // The raw driver status goes into the details so that it can be looked up.
        message.Details = QStringLiteral("Возможно, его занимает другая программа. Код ошибки драйвера: %1.")
                              .arg(status);
        message.HelpContext = hxConnect;
        break;
    }
    return message;
}

TWindowMessage DeviceLostMessage()
{
    TWindowMessage message;
    message.Kind = TWindowMessage::Warning;
    message.Title = QStringLiteral("Связь с прибором потеряна");
    message.Text = QStringLiteral("Прибор отключён от компьютера.");
    message.Details = QStringLiteral("Его USB-устройство больше недоступно: кабель отсоединён или прибор "
                                     "выключен. Подключите прибор и выберите «Подключиться».");
    message.HelpContext = hxConnect;
    return message;
}

TWindowMessage ReportFailureMessage(Vo::Formats::TOutputFailure failure, const QString& fileName, int systemError)
{
    TWindowMessage message;
    // Any failure other than Open is worded as a write failure.
    if (failure == Vo::Formats::TOutputFailure::Open) {
        message.Title = QStringLiteral("Ошибка открытия файла");
        message.Text = QStringLiteral("Невозможно открыть файл");
    } else {
        message.Title = QStringLiteral("Ошибка записи файла");
        message.Text = QStringLiteral("Невозможно записать файл");
    }
    // qt_error_string turns an errno value into the system's message. Zero means no reason is
    // known, so a fixed word is used instead of asking the system about 0.
    const QString reason = systemError != 0 ? qt_error_string(systemError) : QStringLiteral("неизвестна");
    // toNativeSeparators shows the path with the platform's own separators.
    message.Details = QStringLiteral("Файл: %1\nПричина: %2").arg(QDir::toNativeSeparators(fileName), reason);
    return message;
}
