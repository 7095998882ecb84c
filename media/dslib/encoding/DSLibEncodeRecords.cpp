/*
 * Prepares the text before taking the lock, which then covers only the move; null becomes an empty
 * text.
 */
#include "DSLibEncodeRecords.h"

void SetStatusText(DSLibEncodeStatus& status, LPCSTR text)
{
    std::string value = text ? text : "";
    if (value.size() > MAX_PATH - 1)
        value.resize(MAX_PATH - 1);
    CAutoLock lock(status.lock);
    status.statusText = std::move(value);
}
