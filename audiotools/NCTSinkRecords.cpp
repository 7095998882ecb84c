/*
 * Routes the events of the editor and recorder to their named handlers and ends each record's
 * connection on destruction. Every destructor disconnects before it releases, because Disconnect
 * needs the object to find the connection point.
 */
#include "NCTSinkRecords.h"

NCTAudioEditor2Impl::~NCTAudioEditor2Impl()
{
    // Done here and not in the base class, whose destructor runs after m_pEditor is gone.
    Disconnect(m_pEditor.Get());
    m_pEditor.Reset();
}

void NCTAudioEditor2Impl::OnNctEvent(DISPID dispId, const DISPPARAMS& params)
{
    if (dispId == DISPID_NCT_EDITOR_BLOCKOPERATION)
        OnBlockOperation(EventArgument(params, 0));
    else if (dispId == DISPID_NCT_EDITOR_ENDOPERATION)
        OnEndOperation();
}

NCTAudioRecord2Impl::~NCTAudioRecord2Impl()
{
    Disconnect(m_pRecorder.Get());
    m_pRecorder.Reset();
}

void NCTAudioRecord2Impl::OnNctEvent(DISPID dispId, const DISPPARAMS& params)
{
    if (dispId == DISPID_NCT_RECORD_ENDARRAYRECORD)
        OnEndArrayRecord();
    else if (dispId == DISPID_NCT_RECORD_TIMER)
        OnRecorderTimer(EventArgument(params, 0), EventArgument(params, 1), EventArgument(params, 2));
}

NCTAudioTransform2Impl::~NCTAudioTransform2Impl()
{
    Disconnect(m_pTransform.Get());
    m_pTransform.Reset();
}

NCTAudioVisualization2Impl::~NCTAudioVisualization2Impl()
{
    Disconnect(m_pVisualization.Get());
    m_pVisualization.Reset();
}
