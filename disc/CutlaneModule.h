// The disc-recording library "Cutlane.dll" beside the program, bound on first
// use: its drive, tree and module functions by ordinal and five by name.
#pragma once

#include "Cutlane.h"

namespace Cutlane {

struct CutlaneFunctions
{
    CutlaneLib::ScanFn scan;
    CutlaneLib::CloseFn close;
    CutlaneLib::QueryDeviceNameFn queryDeviceName;

    CutlaneLib::TreeCreateFn treeCreate;
    CutlaneLib::TreeGetDepthFn treeGetDepth;
    CutlaneLib::TreeSetVolumeFn treeSetVolume;
    CutlaneLib::TreeGetImageSizeFn treeGetImageSize;
    CutlaneLib::TreeReadImageChunkFn treeReadImageChunk;
    CutlaneLib::TreePrepareImageFn treePrepareImage;
    CutlaneLib::TreeAddItemFn treeAddItem;
    CutlaneLib::TreeAbortFn treeAbort;
    CutlaneLib::TreeGetRootFn treeGetRoot;
    CutlaneLib::TreeGetFirstChildFn treeGetFirstChild;
    CutlaneLib::TreeGetNextFn treeGetNext;
    CutlaneLib::TreeGetItemInfoFn treeGetItemInfo;

    CutlaneLib::OpenFn open;
    CutlaneLib::GetIdentificationFn getIdentification;
    CutlaneLib::GetCapabilitiesFn getCapabilities;
    CutlaneLib::DriveCallFn testUnitReady;
    CutlaneLib::GetBupFn getBup;
    CutlaneLib::SetBupFn setBup;
    CutlaneLib::GetSpeedsFn getSpeeds;
    CutlaneLib::SetSpeedsFn setSpeeds;
    CutlaneLib::DriveCallFn sendOpc;
    CutlaneLib::WriteTreeFn writeTrackAtOnce;
    CutlaneLib::WriteAudioTrackFn writeAudioTrack;
    CutlaneLib::WriteAudioSessionAtOnceFn writeAudioSessionAtOnce;
    CutlaneLib::WriteImageFn writeImage;
    CutlaneLib::DriveCallFn closeSession;
    CutlaneLib::DriveCallFn eject;
    CutlaneLib::EraseFn erase;
    CutlaneLib::GetTrackInformationFn getTrackInformation;
    CutlaneLib::GetDiscInformationFn getDiscInformation;
    CutlaneLib::GetWriteModesFn getWriteModes;
    CutlaneLib::ReadDiscToImageFn readDiscToImage;
    CutlaneLib::GetMediaTypeFn getMediaType;
    CutlaneLib::AbortFn abort;
    CutlaneLib::GetCapabilitiesExFn getCapabilitiesEx;
    CutlaneLib::WriteAudioDiscAtOnceFn writeAudioDiscAtOncePQ;
    CutlaneLib::WriteAudioDiscAtOnceFn writeAudioDiscAtOnceRawPW;
    CutlaneLib::WriteTreeFn writeDiscAtOncePQ;
    CutlaneLib::WriteTreeFn writeDiscAtOnceRawPW;

    CutlaneLib::GetWavSizeFn getWavSize;
    CutlaneLib::SetReadSpeedFn setReadSpeed;
    CutlaneLib::GetWriteSpeedDescrFn getWriteSpeedDescr;
    CutlaneLib::SetWriteSpeedFn setWriteSpeed;
    CutlaneLib::SessionAtOnceVcdFromCueFn sessionAtOnceVcdFromCue;
};

// The bound functions, or null when the module beside the program is missing
// or lacks one of them. The module stays loaded until the process ends.
const CutlaneFunctions* CutlaneLibrary();

}  // namespace Cutlane
