#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// The title of a new curve: "New series " and the time of day in the locale's long time format,
// without the time zone that Qt's long format adds.
QString NewCurveTitle(const QTime& time, const QLocale& locale = QLocale::system());
