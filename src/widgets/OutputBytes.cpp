/*
 * Passes the bytes, and the path encoded for the file system by QFile::encodeName, to
 * WriteOutputFile, and copies its failure reason into *reason when a pointer is given.
 */
#include "widgets/OutputBytes.h"

#include <QFile>

#include <string_view>

#include "formats/OutputFile.h"

bool WriteOutputBytes(const QString& path, const QByteArray& bytes, QString* reason)
{
    const Vo::Formats::TOutputResult result = Vo::Formats::WriteOutputFile(
        QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!result.Ok() && reason)
        *reason = QString::fromStdString(result.Reason());
    return result.Ok();
}
