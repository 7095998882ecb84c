/*
 * Casts the application object to the host interface, giving null if it lacks it.
 */
#include "DiscPageHost.h"

IDiscPageHost* DiscGetPageHost()
{
    return dynamic_cast<IDiscPageHost*>(AfxGetApp());
}
