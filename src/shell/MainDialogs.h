#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TSettings;
struct TWindowMessage;

// The files of the main window's file commands; each kind has its own file types and remembers
// its own folder and type.
enum class TFileKind {
    Calibration, // "Сохранить калибровку…", "Загрузить калибровку…"
    Export,      // "Экспорт…"
    Curve,       // "Загрузить кривую…"
};

// The modal dialogs of the main window, behind an interface so that tests can answer them.
class IMainDialogs {
public:
    virtual ~IMainDialogs() = default;

    // The graph save dialog; false when cancelled. filterIndex is 1-based.
    virtual bool AskGraphFileName(QWidget* owner, QString* fileName, int* filterIndex) = 0;
    // A message box; true when the operator chose to open the help page it offers.
    virtual bool ShowMessage(QWidget* owner, const TWindowMessage& message) = 0;
    // A critical box with only a title and a text.
    void ShowError(QWidget* owner, const QString& title, const QString& text);
    // A question with "Да" and "Нет"; true for yes.
    virtual bool Confirm(QWidget* owner, const QString& title, const QString& text) = 0;
    // A file to write or to read; false when cancelled. filterIndex (1-based among
    // TMainDialogs::FileFilters(kind)) is the type chosen; reading leaves it alone.
    virtual bool AskFileName(QWidget* owner, TFileKind kind, bool save, QString* fileName, int* filterIndex) = 0;
    // One of items; false when cancelled.
    virtual bool ChooseItem(QWidget* owner, const QString& title, const QString& label, const QStringList& items,
                            int* index) = 0;
};

// The save dialog with the five file types, default suffix "bmp", and the message boxes.
// The save dialog opens in the folder and with the file type chosen last.
class TMainDialogs final : public IMainDialogs {
public:
    explicit TMainDialogs(TSettings& settings) : FSettings(settings) {}

    bool AskGraphFileName(QWidget* owner, QString* fileName, int* filterIndex) override;
    bool ShowMessage(QWidget* owner, const TWindowMessage& message) override;
    bool Confirm(QWidget* owner, const QString& title, const QString& text) override;
    bool AskFileName(QWidget* owner, TFileKind kind, bool save, QString* fileName, int* filterIndex) override;
    bool ChooseItem(QWidget* owner, const QString& title, const QString& label, const QStringList& items,
                    int* index) override;

    // The five file types, in the order of their 1-based filter index.
    static QStringList GraphFileFilters();
    // The file types of a file command, in the order of their 1-based filter index.
    static QStringList FileFilters(TFileKind kind);

private:
    TSettings& FSettings;
};
