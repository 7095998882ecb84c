/*
 * Reads a DirectShow format block into the setup that a decoder needs: picture size, frame time,
 * aspect ratio and codec configuration. Each kind of block keeps the configuration at its own
 * offset, and BlockBytes bounds each such copy by the block's real length. H.264 parameter sets
 * with length prefixes are rebuilt as an avcC record, whose presence then decides whether samples
 * go through the parser.
 */
#include "FfmpegVideoTypes.h"

#include <dvdmedia.h>

#include <cstddef>
#include <cstdlib>

namespace {

// The bytes of the format block from an offset to its end (at most limit bytes).
std::vector<BYTE> BlockBytes(const AM_MEDIA_TYPE& type, size_t offset, size_t limit = SIZE_MAX)
{
    // Also keeps the subtraction below from wrapping when the offset lies past the end.
    if (!type.pbFormat || type.cbFormat <= offset)
        return {};
    const size_t length = std::min<size_t>(type.cbFormat - offset, limit);
    return std::vector<BYTE>(type.pbFormat + offset, type.pbFormat + offset + length);
}

// Accepts both forms of start code, 00 00 01 and 00 00 00 01.
bool StartsWithStartCode(const std::vector<BYTE>& bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0 && bytes[1] == 0 &&
           (bytes[2] == 1 || (bytes[2] == 0 && bytes.size() >= 4 && bytes[3] == 1));
}

// An avcC record of parameter sets that each follow their 16-bit length;
// empty when they do not parse or hold no sequence parameter set.
std::vector<BYTE> AvcRecordOf(const std::vector<BYTE>& sets, DWORD lengthSize)
{
    std::vector<std::vector<BYTE>> sequence, picture;
    for (size_t at = 0; at + 2 <= sets.size();) {
        // The length is big-endian: 00 19 is 25 bytes. A zero length or one that runs past the end
        // discards the whole result, not just that set.
        const size_t length = (static_cast<size_t>(sets[at]) << 8) | sets[at + 1];
        if (length == 0 || at + 2 + length > sets.size())
            return {};
        // The set keeps its two length bytes, because the avcC record wants the same prefix. The
        // NAL header is therefore at index 2, and its low five bits are 7 for a sequence parameter
        // set; other kinds all go with the picture sets.
        std::vector<BYTE> set(sets.begin() + at, sets.begin() + at + 2 + length);
        ((set[2] & 0x1F) == 7 ? sequence : picture).push_back(std::move(set));
        at += 2 + length;
    }
    // The record counts sequence sets in five bits and picture sets in one byte. Six bytes are the
    // least that lets first[3] to first[5] be read.
    if (sequence.empty() || sequence.size() > 31 || picture.size() > 255 || sequence.front().size() < 6)
        return {};
    const std::vector<BYTE>& first = sequence.front();
    // Version 1, then the profile, compatibility and level bytes that follow the NAL header. The
    // next two bytes have their reserved bits set: a length size of 4 gives 0xFF, and one sequence
    // set gives 0xE1.
    std::vector<BYTE> record = {1,
                                first[3],
                                first[4],
                                first[5],
                                static_cast<BYTE>(0xFC | (lengthSize - 1)),
                                static_cast<BYTE>(0xE0 | sequence.size())};
    for (const auto& set : sequence)
        record.insert(record.end(), set.begin(), set.end());
    record.push_back(static_cast<BYTE>(picture.size()));
    for (const auto& set : picture)
        record.insert(record.end(), set.begin(), set.end());
    return record;
}

void TakePicture(const BITMAPINFOHEADER& bitmap, const RECT& source, REFERENCE_TIME frameTime, VideoStreamSetup& setup)
{
    // The source rectangle stands in where the bitmap header gives no size; a negative, top-down
    // height loses its sign.
    setup.width = bitmap.biWidth > 0 ? bitmap.biWidth : source.right - source.left;
    setup.height = bitmap.biHeight != 0 ? std::abs(bitmap.biHeight) : source.bottom - source.top;
    setup.frameTime = frameTime > 0 ? frameTime : 0;
}

void TakeAspect(const VIDEOINFOHEADER2& info, VideoStreamSetup& setup)
{
    // Both terms are needed for a ratio, so one zero leaves the aspect at 0, meaning not told.
    if (info.dwPictAspectRatioX < 1 || info.dwPictAspectRatioY < 1)
        return;
    setup.aspectX = static_cast<LONG>(info.dwPictAspectRatioX);
    setup.aspectY = static_cast<LONG>(info.dwPictAspectRatioY);
}

}  // namespace

VideoStreamSetup VideoStreamSetupOf(const AM_MEDIA_TYPE& type, AVCodecID codec)
{
    VideoStreamSetup setup;
    setup.codec = codec;
    if (const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo)) {
        TakePicture(info->bmiHeader, info->rcSource, info->AvgTimePerFrame, setup);
        setup.extradata = BlockBytes(type, sizeof(VIDEOINFOHEADER));
    } else if (const auto* info2 = FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2)) {
        TakePicture(info2->bmiHeader, info2->rcSource, info2->AvgTimePerFrame, setup);
        TakeAspect(*info2, setup);
        setup.extradata = BlockBytes(type, sizeof(VIDEOINFOHEADER2));
    } else if (const auto* mpeg1 = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_MPEGVideo)) {
        TakePicture(mpeg1->bmiHeader, mpeg1->rcSource, mpeg1->AvgTimePerFrame, setup);
        // The block was matched only as the plain video header, so a shorter one still gives a
        // picture size. cbSequenceHeader may be read only once the block is known to reach past
        // it, and it limits the copy without extending it beyond the block.
        if (type.cbFormat >= offsetof(MPEG1VIDEOINFO, bSequenceHeader))
            setup.extradata = BlockBytes(type, offsetof(MPEG1VIDEOINFO, bSequenceHeader),
                                         reinterpret_cast<const MPEG1VIDEOINFO*>(type.pbFormat)->cbSequenceHeader);
    } else if (const auto* mpeg2 = FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_MPEG2Video)) {
        TakePicture(mpeg2->bmiHeader, mpeg2->rcSource, mpeg2->AvgTimePerFrame, setup);
        TakeAspect(*mpeg2, setup);
        if (type.cbFormat >= offsetof(MPEG2VIDEOINFO, dwSequenceHeader)) {
            const auto* info = reinterpret_cast<const MPEG2VIDEOINFO*>(type.pbFormat);
            setup.extradata = BlockBytes(type, offsetof(MPEG2VIDEOINFO, dwSequenceHeader), info->cbSequenceHeader);
            // For H.264, dwFlags holds the size of the length field before each NAL unit. Sizes 1,
            // 2 and 4 are accepted, being those an avcC record can state.
            const bool lengthPrefixed = info->dwFlags >= 1 && info->dwFlags <= 4 && info->dwFlags != 3;
            if (codec == AV_CODEC_ID_H264 && lengthPrefixed && !StartsWithStartCode(setup.extradata))
                setup.extradata = AvcRecordOf(setup.extradata, info->dwFlags);
        }
    }
    switch (codec) {
    case AV_CODEC_ID_MPEG1VIDEO:
    case AV_CODEC_ID_MPEG2VIDEO:
        setup.wholePictures = false;
        break;
    case AV_CODEC_ID_H264:
        // An avcC record (version 1) means length-prefixed pictures; start codes are found by the parser.
        setup.wholePictures = !setup.extradata.empty() && setup.extradata[0] == 1;
        break;
    default:
        break;
    }
    return setup;
}
