// An editor control that answers the document's calls without sound: each
// call is logged by name, Save fails on demand with an error number, the
// sub-objects are missing.
#pragma once

#include <afx.h>

#include <NctAudio.h>

#include <string>
#include <vector>

// Lifetime is not counted: nothing here deletes the object, so its creator must keep it alive for
// as long as a pointer to it is in use.
class FakeAudioEditor : public IAudioEditor2
{
public:
    // Entries stand in call order. New, Save, Play and Record add their arguments after a space;
    // Open logs its bare name and drops the path.
    std::vector<std::string> calls;
    // Returned by Save alone; the other logged commands succeed whatever is set here.
    HRESULT saveResult = S_OK;
    // Independent of saveResult: a save that fails with an error number needs both fields set.
    LONG lastError = NCTERR_NONE;

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    // Constant counts, never zero, so a caller cannot take a Release for the last one.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    STDMETHODIMP New(LONG frequency, LONG channels) override;
    STDMETHODIMP Open(BSTR, FormatTypeConstants) override { return Log("Open"); }
    STDMETHODIMP Save(BSTR fileName, VARIANT_BOOL selectedOnly, FormatTypeConstants fileType) override;
    // The enum is logged as its number: a type of value 1 gives "Play 1".
    STDMETHODIMP Play(PlayTypeConstants type) override { return Log("Play " + std::to_string(type)); }
    STDMETHODIMP Record(RecordTypeConstants type) override { return Log("Record " + std::to_string(type)); }
    STDMETHODIMP Stop() override { return Log("Stop"); }
    STDMETHODIMP Pause() override { return Log("Pause"); }
    STDMETHODIMP Continue() override { return Log("Continue"); }
    STDMETHODIMP ZoomIn() override { return Log("ZoomIn"); }
    STDMETHODIMP ZoomOut() override { return Log("ZoomOut"); }
    STDMETHODIMP ZoomFull() override { return Log("ZoomFull"); }
    STDMETHODIMP Undo() override { return Log("Undo"); }
    STDMETHODIMP Redo() override { return Log("Redo"); }
    STDMETHODIMP Copy() override { return Log("Copy"); }
    STDMETHODIMP Cut() override { return Log("Cut"); }
    STDMETHODIMP Paste() override { return Log("Paste"); }
    STDMETHODIMP put_TypeBorder(LONG) override { return S_OK; }
    // Leaves no log entry, so asking for the error after a failed call does not change the
    // recorded sequence.
    STDMETHODIMP get_LastErrorNum(LONG* error) override
    {
        *error = lastError;
        return S_OK;
    }
    // This getter and the ones below leave the out pointer unwritten; the caller has to go by the
    // HRESULT.
    STDMETHODIMP get_Colors(IAudioEditor2Colors**) override { return E_NOTIMPL; }
    STDMETHODIMP get_ScaleX(IAudioEditor2ScaleX**) override { return E_NOTIMPL; }
    STDMETHODIMP get_FileInfo(IAudioEditor2FileInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP get_FileFormat(IAudioEditor2FileFormat**) override { return E_NOTIMPL; }
    STDMETHODIMP get_Position(IAudioEditor2Position**) override { return E_NOTIMPL; }
    STDMETHODIMP get_Transform(IAudioEditor2Transform**) override { return E_NOTIMPL; }
    STDMETHODIMP get_DeviceOutput(IAudioEditor2Device**) override { return E_NOTIMPL; }
    STDMETHODIMP get_DeviceInput(IAudioEditor2Device**) override { return E_NOTIMPL; }

private:
    // Returns S_OK so that a method can log and answer in one expression.
    HRESULT Log(const std::string& call)
    {
        calls.push_back(call);
        return S_OK;
    }
};
