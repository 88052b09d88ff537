#pragma once

class QWidget;

// F1 opens the help page of the panel the operator works in: each panel carries a help context
// number, and a widget answers with that of the nearest panel around it.
void SetHelpContext(QWidget* panel, int context);
// The context of the nearest panel that holds widget; the contents (0) when none does.
int HelpContextOf(const QWidget* widget);
