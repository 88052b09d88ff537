#pragma once

#include <QObject>

class QAction;
class QMenu;

// Whether the operator may switch to the generator layout: --generator for one run, or the
// remembered option "Разрешить режим генератора". Without either, the program starts as it always
// has, in frequency-response mode with the way back to the generator disabled.
class TGeneratorAccess : public QObject {
    Q_OBJECT
public:
    // Adds the option to the menu; modeCommand is "Генератор" of "Режим".
    TGeneratorAccess(QMenu* menu, QAction* modeCommand, bool forThisRun, QObject* parent);

    QAction* Option() const { return FOption; }
    bool IsAllowed() const;
    // Enables the mode command when allowed; called at start and whenever the option changes.
    void Apply();

private:
    QAction* FOption;
    QAction* FModeCommand;
    bool FForThisRun;
};
