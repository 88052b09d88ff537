/*
 * Maps a help command number to what the help window does: context and popup share one page, and
 * unknown numbers get the default.
 */
#include "shell/HelpCommands.h"

THelpCall HelpCallFor(int command)
{
    switch (command) {
    case hcContext:
    case hcContextPopup:
        return THelpCall::Context;
    case hcQuit:
        return THelpCall::CloseAll;
    case hcHelpOnHelp:
        return THelpCall::HelpOnHelp;
    case hcSetPopupPosition:
        return THelpCall::None;
    default:
        return THelpCall::DisplayTopic;
    }
}
