/*
 * Ties the "Разрешить режим генератора" option, together with the per-run flag, to the enabled
 * state of the mode command "Генератор".
 */
#include "shell/GeneratorAccess.h"

#include <QAction>
#include <QMenu>

TGeneratorAccess::TGeneratorAccess(QMenu* menu, QAction* modeCommand, bool forThisRun, QObject* parent)
    : QObject(parent), FOption(new QAction(QStringLiteral("Разрешить режим генератора"), this)),
      FModeCommand(modeCommand), FForThisRun(forThisRun)
{
    FOption->setObjectName(QStringLiteral("barBtn_Gen_AllowGenerator"));
    FOption->setCheckable(true);
    FOption->setToolTip(QStringLiteral("Команда «Режим → Генератор» остаётся доступной"));
    menu->addAction(FOption);
    // toggled, not triggered: remembered settings put the option back without a click
    connect(FOption, &QAction::toggled, this, [this] { Apply(); });
}

bool TGeneratorAccess::IsAllowed() const
{
    // The per-run flag cannot be switched off from the menu; unticking the option leaves the mode
    // allowed while it is set.
    return FForThisRun || FOption->isChecked();
}

void TGeneratorAccess::Apply()
{
    // Only enables or disables the command; it does not change the current mode.
    FModeCommand->setEnabled(IsAllowed());
}
