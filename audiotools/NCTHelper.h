// Creates the NCT audio controls and objects on the user-interface thread:
// a control in place of a placeholder of a form, a windowless object
// through OleRun, and the connection of a page's event sink. Every function
// answers an HRESULT; a failure leaves the interface empty.
#pragma once

#include "NCTSinkRecords.h"

// Placeholder control ids of the forms' templates.
constexpr UINT kNctEditorPlaceholder = 1094;
constexpr UINT kNctVisualizationArea = 1264;
constexpr UINT kNctDisplayPlaceholder = 1265;
constexpr UINT kNctVisualizationPlaceholder = 1266;
constexpr UINT kNctVisualizationExPlaceholder = 1267;

// The editor control in place of 1094 (the whole client area without it),
// its first output and first input device selected.
HRESULT CreateNctEditorControl(CWnd* pForm, CWnd& host, Microsoft::WRL::ComPtr<IAudioEditor2>& editor);
// The three visualisation controls in place of 1265, 1266 and 1267.
HRESULT CreateNctVisualizationControl(CWnd* pForm, CWnd& host, Microsoft::WRL::ComPtr<IAudioDisplay2>& display);
HRESULT CreateNctVisualizationControl(CWnd* pForm, CWnd& host,
                                      Microsoft::WRL::ComPtr<IAudioVisualization2>& visualization);
HRESULT CreateNctVisualizationControl(CWnd* pForm, CWnd& host,
                                      Microsoft::WRL::ComPtr<IAudioVisualizationEx2>& visualization);

// Creates the control of the sink and connects the sink to its events
// (nothing more when it is connected already).
HRESULT ConnectNctEditorEvents(CWnd* pForm, NCTAudioEditor2Impl& sink);
HRESULT ConnectNctVisualizationEvents(CWnd* pForm, NCTAudioVisualization2Impl& sink);

// The windowless objects.
HRESULT CreateNctAudioObject(Microsoft::WRL::ComPtr<IAudioFile2>& file);
HRESULT CreateNctRecorder(NCTAudioRecord2Impl& sink);
HRESULT CreateNctTransform(NCTAudioTransform2Impl& sink);
