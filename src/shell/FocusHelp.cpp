/*
 * Stores a help context number as a Qt property on a panel and looks it up from any widget by
 * walking its parent chain up to the nearest panel that has one.
 */
#include "shell/FocusHelp.h"

#include <QVariant>
#include <QWidget>

#include "shell/HelpCommands.h"

namespace {
// Property name shared by SetHelpContext and HelpContextOf.
const char* const kHelpContext = "helpContext";
}

void SetHelpContext(QWidget* panel, int context)
{
    if (panel)
        panel->setProperty(kHelpContext, context);
}

int HelpContextOf(const QWidget* widget)
{
    // Starts at the widget itself, so a panel answers with its own context; a null widget gives
    // hxContents straight away.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant context = w->property(kHelpContext);
        if (context.isValid())
            return context.toInt();
    }
    return hxContents;
}
