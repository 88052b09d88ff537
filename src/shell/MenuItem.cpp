/*
 * Builds a QAction owned by the window, with an object name for lookup, optional check state and
 * shortcut, added to the menu when one is given.
 */
#include "shell/MenuItem.h"

#include <QAction>
#include <QMenu>

QAction* AddMenuItem(QWidget* window, QMenu* menu, const char* name, const QString& caption, bool checkable,
                     const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, window);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (menu)
        menu->addAction(action);
    return action;
}
