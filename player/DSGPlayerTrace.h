// The preview player's trace of failed calls, under one source name.
#pragma once

#include <KorTrace.h>

#define DSG_TRACE(hr) TraceHResult("DSGMediaPlayer", __LINE__, (hr))
// Returns a failure of the expression, traced.
#define DSG_RETURN_IF_FAILED(expression)                                                                               \
    do {                                                                                                               \
        const HRESULT hrCall = (expression);                                                                           \
        if (FAILED(hrCall))                                                                                            \
            return TraceHResult("DSGMediaPlayer", __LINE__, hrCall);                                                   \
    } while (0)
