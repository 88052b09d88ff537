/*
 * Shows the main window's modal dialogs and keeps what they remember in the settings. The file
 * dialogs read the last folder and the 1-based file type from the settings before they open, and
 * write both back only after the operator accepts. The graph dialog has one fixed list of file
 * types; the other file dialog gets its settings keys, object name, default suffix and list of
 * types from TFileKind. The message box is widened so that its caption fits. The confirmation
 * answers yes only on an explicit click. ShowError builds its message and passes it through the
 * virtual ShowMessage.
 */
#include "shell/MainDialogs.h"

#include <algorithm>

#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "shell/Settings.h"
#include "shell/WindowMessages.h"

void IMainDialogs::ShowError(QWidget* owner, const QString& title, const QString& text)
{
    TWindowMessage message;
    message.Title = title;
    message.Text = text;
    // The call goes through the virtual ShowMessage, so a test implementation of IMainDialogs also
    // receives error boxes.
    ShowMessage(owner, message);
}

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
    // The stored type is 1-based, so 2 selects "PDF (*.pdf)". An out-of-range index gives an empty
    // string from QStringList::value.
    dialog.selectNameFilter(filters.value(FSettings.Value(Option::GraphSaveFilter) - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *fileName = dialog.selectedFiles().constFirst();
    *filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    // When the chosen filter is not in the list, indexOf returns -1 and the index becomes 0. It is
    // then clamped to 1, the bitmap type.
    if (*filterIndex < 1)
        *filterIndex = 1;
    // The folder and type are stored only after an accepted dialog, so cancelling keeps the last
    // choice.
    FSettings.SetValue(Option::GraphSaveFolder, QFileInfo(*fileName).absolutePath());
    FSettings.SetValue(Option::GraphSaveFilter, *filterIndex);
    return true;
}

namespace {
// Room for a caption's own buttons (minimise, maximise, close) and margins, in pixels.
constexpr int kCaptionButtonsWidth = 120;
// Below this the details wrap into a narrow column.
constexpr int kMessageMinWidth = 360;
} // namespace

bool TMainDialogs::ShowMessage(QWidget* owner, const TWindowMessage& message)
{
    QMessageBox box(message.Kind == TWindowMessage::Warning ? QMessageBox::Warning : QMessageBox::Critical,
                    message.Title, message.Text, QMessageBox::Ok, owner);
    box.setInformativeText(message.Details);
    // The Help button is added only when the message has a help context. The box returns true only
    // when that button closed it.
    const QAbstractButton* help = message.HelpContext >= 0 ? box.addButton(QMessageBox::Help) : nullptr;
    // A box only as wide as its text gets its caption cut by the window manager; leave room for
    // the caption in a bold face and the caption's buttons.
    QFont captionFont = box.font();
    captionFont.setBold(true);
    const int captionWidth = QFontMetrics(captionFont).horizontalAdvance(message.Title) + kCaptionButtonsWidth;
    // A zero-height spacer in a new row spans all columns and forces the minimum width. For
    // example, a title 200 px wide gives 320, so the 360 floor is used.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(std::max(captionWidth, kMessageMinWidth), 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return help && box.clickedButton() == help;
}

bool TMainDialogs::Confirm(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no); // what cannot be undone is not the answer to a stray Enter
    // Closing with Escape counts as "Нет", so only a click on "Да" returns true.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

namespace {

// The fields refer to the option objects, so a value returned by SettingsOf is a set of settings
// keys and holds no values itself.
struct TFileKindSettings {
    const TTextOption& Folder;
    const TIntegerOption& Filter;
    const char* DialogName;
    const char* Suffix; // the default suffix of a written file
};

TFileKindSettings SettingsOf(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Calibration:
        return {Option::CalibrationFolder, Option::CalibrationFilter, "dlgCalibrationFile", "cal"};
    case TFileKind::Export:
        return {Option::ExportFolder, Option::ExportFilter, "dlgExport", "csv"};
    case TFileKind::Curve:
        break;
    }
    // The curve kind, and any value outside the listed cases, uses the curve settings.
    return {Option::CurveFolder, Option::CurveFilter, "dlgCurveFile", "csv"};
}

} // namespace

QStringList TMainDialogs::FileFilters(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Calibration:
        return {QStringLiteral("Калибровка (*.cal)"), QStringLiteral("Все файлы (*)")};
    case TFileKind::Export:
        return {QStringLiteral("CSV, текущая кривая (*.csv)"), QStringLiteral("CSV, все кривые (*.csv)"),
                QStringLiteral("Touchstone, текущая кривая (*.s2p)")};
    case TFileKind::Curve:
        break;
    }
    return {QStringLiteral("Кривые: отчет, CSV, Touchstone (*.txt *.csv *.s1p *.s2p)"), QStringLiteral("Все файлы (*)")};
}

bool TMainDialogs::AskFileName(QWidget* owner, TFileKind kind, bool save, QString* fileName, int* filterIndex)
{
    const TFileKindSettings remembered = SettingsOf(kind);
    const QStringList filters = FileFilters(kind);
    QFileDialog dialog(owner);
    dialog.setObjectName(QString::fromLatin1(remembered.DialogName));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (save)
        dialog.setDefaultSuffix(QString::fromLatin1(remembered.Suffix));
    const QString folder = FSettings.Value(remembered.Folder);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    dialog.selectNameFilter(filters.value(FSettings.Value(remembered.Filter) - 1));
    // The type chosen gives the suffix of a name typed without one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const int star = filter.indexOf(QLatin1String("*."));
        if (star >= 0)
            dialog.setDefaultSuffix(filter.mid(star + 2).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(' '), 0, 0));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *fileName = dialog.selectedFiles().constFirst();
    *filterIndex = std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    FSettings.SetValue(remembered.Folder, QFileInfo(*fileName).absolutePath());
    FSettings.SetValue(remembered.Filter, *filterIndex);
    return true;
}

bool TMainDialogs::ChooseItem(QWidget* owner, const QString& title, const QString& label, const QStringList& items,
                              int* index)
{
    bool ok = false;
    // The list is not editable and opens on the first item.
    const QString chosen = QInputDialog::getItem(owner, title, label, items, 0, false, &ok);
    if (!ok)
        return false;
    *index = static_cast<int>(items.indexOf(chosen));
    return *index >= 0;
}
