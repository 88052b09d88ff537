#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The modal dialogs of the main window, behind an interface so that tests can answer them.
class IMainDialogs {
public:
    virtual ~IMainDialogs() = default;

    // The graph save dialog; false when cancelled. filterIndex is 1-based.
    virtual bool AskGraphFileName(QWidget* owner, QString* fileName, int* filterIndex) = 0;
    virtual void ShowError(QWidget* owner, const QString& title, const QString& text) = 0;
};

// The save dialog with the five file types, default suffix "bmp", and the critical message box.
class TMainDialogs final : public IMainDialogs {
public:
    bool AskGraphFileName(QWidget* owner, QString* fileName, int* filterIndex) override;
    void ShowError(QWidget* owner, const QString& title, const QString& text) override;

    // The five file types, in the order of their 1-based filter index.
    static QStringList GraphFileFilters();
};
