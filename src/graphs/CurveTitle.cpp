#include "graphs/CurveTitle.h"

namespace {

// The long time format with its time-zone fields ('t' outside quotes) taken out.
QString LongTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    return result.trimmed();
}

} // namespace

QString NewCurveTitle(const QTime& time, const QLocale& locale)
{
    return QStringLiteral("New series ") + locale.toString(time, LongTimeFormat(locale));
}
