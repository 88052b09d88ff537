#include "shell/MainDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "shell/Settings.h"

QStringList TMainDialogs::GraphFileFilters()
{
    return {QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("Metafile (*.wmf)"),
            QStringLiteral("Enhanced metafile (*.emf)"),
            QStringLiteral("Отчеты в виде текста с разделителями (*.txt)")};
}

bool TMainDialogs::AskGraphFileName(QWidget* owner, QString* fileName, int* filterIndex)
{
    const QStringList filters = GraphFileFilters();
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("dlgGraphSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    const QString folder = FSettings.Value(Option::GraphSaveFolder);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    dialog.selectNameFilter(filters.value(FSettings.Value(Option::GraphSaveFilter) - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *fileName = dialog.selectedFiles().constFirst();
    *filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (*filterIndex < 1)
        *filterIndex = 1;
    FSettings.SetValue(Option::GraphSaveFolder, QFileInfo(*fileName).absolutePath());
    FSettings.SetValue(Option::GraphSaveFilter, *filterIndex);
    return true;
}

void TMainDialogs::ShowError(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox::critical(owner, title, text);
}

bool TMainDialogs::Confirm(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no); // what cannot be undone is not the answer to a stray Enter
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
