// The engine's work on the folder recorders: a disc read into the image, the
// image written to a blank disc, a rewritable disc erased. Reads and writes
// go through part files that replace their targets only when complete, so
// a cancelled or failed operation leaves no piece of an image or a disc.
#pragma once

#include "Transfer.h"
#include "VirtualRecorders.h"
#include "Zelhorn.h"

#include <string>

namespace zelhorn {

ZelhornLib::ZelhornResult DumpDisc(const cutlane::Recorder& source, const std::string& imagePath, Transfer& transfer);
ZelhornLib::ZelhornResult RecordImage(const std::string& imagePath, const cutlane::Recorder& destination,
                                      Transfer& transfer);
bool EraseDisc(const cutlane::Recorder& recorder);
// ZelhornWritingMode bits of the recorder's disc.
int32_t WritingModes(const cutlane::Recorder& recorder);

}  // namespace zelhorn
