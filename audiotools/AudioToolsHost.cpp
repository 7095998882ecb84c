/*
 * Finds the host by cross-casting the application object; null stays null.
 */
#include "AudioToolsHost.h"

IAudioToolsHost* AudioToolsGetHost()
{
    return dynamic_cast<IAudioToolsHost*>(AfxGetApp());
}
