// The editor control's sub-objects (Colors, ScaleX, FileInfo, FileFormat,
// Position, Transform, DeviceOutput, DeviceInput): each a small object that
// keeps the control alive and works on it.
#pragma once

#include "NctAudio.h"

class AudioEditorControl;

HRESULT MakeColorsPart(AudioEditorControl& editor, IAudioEditor2Colors** part);
HRESULT MakeScaleXPart(AudioEditorControl& editor, IAudioEditor2ScaleX** part);
HRESULT MakeFileInfoPart(AudioEditorControl& editor, IAudioEditor2FileInfo** part);
HRESULT MakeFileFormatPart(AudioEditorControl& editor, IAudioEditor2FileFormat** part);
HRESULT MakePositionPart(AudioEditorControl& editor, IAudioEditor2Position** part);
HRESULT MakeTransformPart(AudioEditorControl& editor, IAudioEditor2Transform** part);
// The output device when output is set, else the input device.
HRESULT MakeDevicePart(AudioEditorControl& editor, bool output, IAudioEditor2Device** part);
