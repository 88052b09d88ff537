/*
 * Builds SetConnected and Reconnect from the transport's own Connect and Disconnect, and raises
 * events only when a sink is set.
 */
#include "link/VoLink.h"

namespace Vo::Link {

int TVoLinkDef::SetConnected(bool connect)
{
    if (connect == IsConnected())
        return lrOk;
    return connect ? Connect() : Disconnect();
}

int TVoLinkDef::Reconnect()
{
    const int result = Disconnect();
    // Finding nothing connected is no failure here, so Reconnect still connects.
    if (result != lrOk && result != lrNotConnected)
        return result;
    return Connect();
}

void TVoLinkDef::RaiseLinkEvent(int code)
{
    if (FEventSink)
        FEventSink->OnLinkEvent(this, code);
}

} // namespace Vo::Link
