#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file made in memory (a picture) by the rule of every output of the program
// (formats/OutputFile.h). False with *reason (when given) set to why, in English.
bool WriteOutputBytes(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
