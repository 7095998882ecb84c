// The base of the encoding jobs' output stages. A concrete writer supplies
// what the base answers with E_NOTIMPL.
#pragma once

#include "DSLibBaseObject.h"
#include "DSLibFilterList.h"
#include "DShowCritSec.h"

class CDSLibGraph;
class CDSLibBaseEncoder;
class DSLibLog;

class CDSLibBaseWriter : public CDSLibBaseObject
{
public:
    // E_FAIL in result without a graph. None of the three is owned.
    CDSLibBaseWriter(HRESULT* result, CDSLibGraph* graph, CDSLibBaseEncoder* job, DSLibLog* log);
    ~CDSLibBaseWriter() override = default;

    // S_OK for a non-null pointer, else E_POINTER.
    virtual HRESULT IsReady(const void* pointer);
    // Keeps the path (at most 259 characters) and the flag; S_FALSE.
    virtual HRESULT SetOutputFile(LPCWSTR path, int flag);
    // E_POINTER for a null out, else E_NOTIMPL.
    virtual HRESULT GetOutputFile(LPWSTR* text, AM_MEDIA_TYPE* type);
    virtual LONGLONG GetCounterA();
    virtual LONGLONG GetCounterB();
    virtual HRESULT GetPositions(LONGLONG* current, LONGLONG* stop);
    // The end of a run.
    virtual HRESULT OnRunEnd();
    // Under the second lock: 10.
    virtual LONG GetWriterValue();

    LPCWSTR GetStoredPath() const { return m_path; }
    int GetStoredFlag() const { return m_outputFlag; }

protected:
    CDSLibGraph* m_graph;
    CDSLibBaseEncoder* m_job;
    DSLibLog* m_log;
    bool m_ready = false;
    WCHAR m_path[MAX_PATH] = {};
    int m_outputFlag = 1;
    CCritSec m_writerLock;
    CCritSec m_secondLock;
    DSLibFilterList m_filters;
    LONG m_writerValue = 10;
};
