/*
 * Turns the settings of one QVM2 item into the flat option block for one encoding pass. The block
 * starts from the reset state, so a field that is not filled stays zero. Choices without a
 * selection get a fixed fallback.
 */
#include "BEQvm2OptionBlock.h"

#include "BECmVideoCodecSettings.h"

#include <cstring>

namespace {

const long kNoSelection = static_cast<long>(0x80000001);

// Keeps the marker for "nothing selected" out of the block: a quality without a selection becomes
// 2, a fourcc 1.
long Selected(CPSStaticEnumertorList& choice, long none)
{
    const long value = choice.GetSelectedValue(nullptr);
    return value == kNoSelection ? none : value;
}

// Maps quality 1 to 100 onto a falling quantizer: 100 gives 1.0, 50 gives 16.0 and 1 gives 30.7.
// Zero counts as 1 and values above 100 count as 100.
float Quantizer(unsigned long quality)
{
    const unsigned long q = quality == 0 ? 1 : (quality > 100 ? 100 : quality);
    return 31.0f - static_cast<float>(q) * 30.0f / 100.0f;
}

}  // namespace

bool BEQvm2ResizeAsked(CDSLibBECmVideoSettingQVM2& item)
{
    const long method = item.eResize_method.GetSelectedValue(nullptr);
    // Both the missing selection and -1 mean that no resize is asked for.
    return method != kNoSelection && method != -1;
}

Qvm2EncoderOptions BEQvm2ResetBlock()
{
    Qvm2EncoderOptions block;
    std::memset(&block, 0, sizeof block);
    block.version = 5;
    return block;
}

HRESULT BEMakeQvm2OptionBlock(CDSLibBECmVideoSettingQVM2& item, int pass, const std::string& statsPath,
                              const BEEncoderResize& resize, Qvm2EncoderOptions& block)
{
    // The path must be shorter than the field, which leaves room for the closing zero. The test
    // comes before the block is touched, so a refused call leaves the caller's block as it was.
    if (pass != 0 && statsPath.size() >= sizeof block.statsPath)
        return E_INVALIDARG;
    // The zeroed path field matters below: only the characters of the path are copied, and the
    // zero after them comes from this reset.
    block = BEQvm2ResetBlock();
    block.profile = Selected(item.profile, 0);
    block.quantizationType = Selected(item.quantizationMode, 0);
    block.bFrames = item.bBFrames.value ? 1 : 0;
    block.numBFrames = item.iNumBFrames.value;
    block.pass = pass;
    block.useQuantizer = item.bUseQuant.value ? 1 : 0;
    block.bitrate = item.iBitrate.value;
    block.quantizer = Quantizer(item.dwQuant.value);
    // Both passes of two need the statistics file: the first writes it, the second reads it.
    if (pass != 0)
        std::memcpy(block.statsPath, statsPath.c_str(), statsPath.size());
    block.quality = Selected(item.quality, 2);
    block.keyFrameInterval = item.iKFInterval.value;
    block.colorspace = 127;
    block.quarterpel = item.bQuarterpel.value ? 1 : 0;
    block.inputInterlaced = Selected(item.interlaced, 0);
    // The switch and the size come from the caller's resize, while only the method is read from
    // the item.
    block.resize = resize.on ? 1 : 0;
    block.resizeMethod = Selected(item.eResize_method, 0);
    block.resizeWidth = resize.width;
    block.resizeHeight = resize.height;
    block.fourcc = Selected(item.fourcc, 1);
    block.rcDeviation = static_cast<float>(item.dRCDeviation.value);
    block.psychovisualLevel = Selected(item.psychovisualLevel, 0);
    block.pixelAspectX = 1;
    block.pixelAspectY = 1;
    block.contentType = Selected(item.contentType, 0);
    return S_OK;
}
