#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TSettings;

// The modal dialogs of the main window, behind an interface so that tests can answer them.
class IMainDialogs {
public:
    virtual ~IMainDialogs() = default;

    // The graph save dialog; false when cancelled. filterIndex is 1-based.
    virtual bool AskGraphFileName(QWidget* owner, QString* fileName, int* filterIndex) = 0;
    virtual void ShowError(QWidget* owner, const QString& title, const QString& text) = 0;
    // A question with "Да" and "Нет"; true for yes.
    virtual bool Confirm(QWidget* owner, const QString& title, const QString& text) = 0;
};

// The save dialog with the five file types, default suffix "bmp", and the critical message box.
// The save dialog opens in the folder and with the file type chosen last.
class TMainDialogs final : public IMainDialogs {
public:
    explicit TMainDialogs(TSettings& settings) : FSettings(settings) {}

    bool AskGraphFileName(QWidget* owner, QString* fileName, int* filterIndex) override;
    void ShowError(QWidget* owner, const QString& title, const QString& text) override;
    bool Confirm(QWidget* owner, const QString& title, const QString& text) override;

    // The five file types, in the order of their 1-based filter index.
    static QStringList GraphFileFilters();

private:
    TSettings& FSettings;
};
