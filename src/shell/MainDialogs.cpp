#include "shell/MainDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

QStringList TMainDialogs::GraphFileFilters()
{
    return {QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("Metafile (*.wmf)"),
            QStringLiteral("Enhanced metafile (*.emf)"),
            QStringLiteral("Отчеты в виде текста с разделителями (*.txt)")};
}

bool TMainDialogs::AskGraphFileName(QWidget* owner, QString* fileName, int* filterIndex)
{
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("dlgGraphSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(GraphFileFilters());
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *fileName = dialog.selectedFiles().constFirst();
    *filterIndex = static_cast<int>(GraphFileFilters().indexOf(dialog.selectedNameFilter())) + 1;
    if (*filterIndex < 1)
        *filterIndex = 1;
    return true;
}

void TMainDialogs::ShowError(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox::critical(owner, title, text);
}
