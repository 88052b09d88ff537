#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QWidget;

// A menu item of the window, its child and named as its own items are, so that the remembered
// toggles and the tests find it by name. A null menu makes an item that sits in no menu.
QAction* AddMenuItem(QWidget* window, QMenu* menu, const char* name, const QString& caption, bool checkable = false,
                     const QKeySequence& shortcut = {});
