/*
 * Provides the default output stage: it stores the path and flag under the writer lock and answers
 * the rest with zeros or E_NOTIMPL until a concrete writer overrides them.
 */
#include "DSLibBaseWriter.h"

#include <cwchar>

CDSLibBaseWriter::CDSLibBaseWriter(HRESULT* result, CDSLibGraph* graph, CDSLibBaseEncoder* job, DSLibLog* log)
    : CDSLibBaseObject(nullptr), m_graph(graph), m_job(job), m_log(log)
{
    if (result)
        *result = graph ? S_OK : E_FAIL;
}

HRESULT CDSLibBaseWriter::IsReady(const void* pointer)
{
    return pointer ? S_OK : E_POINTER;
}

HRESULT CDSLibBaseWriter::SetOutputFile(LPCWSTR path, int flag)
{
    if (!path)
        return E_POINTER;
    CAutoLock lock(m_writerLock);
    // wcsncpy does not terminate a string that fills its count, so the last element is set by
    // hand; 300 characters become 259.
    wcsncpy(m_path, path, MAX_PATH - 1);
    m_path[MAX_PATH - 1] = L'\0';
    m_outputFlag = flag;
    return S_FALSE;
}

HRESULT CDSLibBaseWriter::GetOutputFile(LPWSTR* text, AM_MEDIA_TYPE*)
{
    return text ? E_NOTIMPL : E_POINTER;
}

LONGLONG CDSLibBaseWriter::GetCounterA()
{
    return 0;
}

LONGLONG CDSLibBaseWriter::GetCounterB()
{
    return 0;
}

HRESULT CDSLibBaseWriter::GetPositions(LONGLONG*, LONGLONG*)
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseWriter::OnRunEnd()
{
    return E_NOTIMPL;
}

LONG CDSLibBaseWriter::GetWriterValue()
{
    CAutoLock lock(m_secondLock);
    return m_writerValue;
}
