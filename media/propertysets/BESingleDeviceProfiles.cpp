/*
 * Describes the built-in single device profiles as catalogue rows, one chained expression for each
 * device. Small helpers hold what several devices share, and each takes a row by value, sets its
 * part and hands the row on, so a profile reads from the general to the particular: number and
 * texts first, then the shared frame, then the device's own sizes, rates and audio. Nothing is
 * shared between rows and no state outlives the call. The helpers build on one another, so a
 * change in one reaches every profile that goes through it.
 */
#include "BEProfileCatalogue.h"

namespace {

// A single device profile: its texts come from the string table.
BECatalogueRow Single(DWORD unique, DWORD nameId, DWORD descrId)
{
    // Byte 1 of the unique number is the profile's number and byte 2 is zero, which is the pattern
    // CDSLibBEProfilesManager::FindDeviceProfile looks for. 0xFF0011FF is therefore profile 17, as
    // 0x11 is 17, and 0x040008FF is profile 8. A row that breaks the pattern could not be found by
    // its number.
    BECatalogueRow row;
    row.StringTexts(nameId, descrId).Unique(unique);
    return row;
}

// The MP3 encoder with the indexes of its bitrate and sample-rate lists.
// Index 14 of the bitrate list (192 kbit/s) is what the profiles that offer
// 224 kbit/s hold.
BEAudioStep Mp3(long bitrateIndex, long sampleRateIndex, BEAudioJoin join = BEAudioJoin::Chosen)
{
    // Both arguments are positions in the encoder's lists, not rates: Mp3(11, 7) means 128 kbit/s
    // at 44100 Hz, and Mp3(14, 7) means 192 kbit/s at the same sample rate. They hold only as long
    // as the order of those lists does. The join says how the encoder enters the profile; profile
    // 8 passes AlsoVisible, because there AAC is the chosen encoder and MP3 is offered beside it.
    return BEAudioStep(kBEMp3Encoder, join).Bitrate(bitrateIndex).SampleRate(sampleRateIndex);
}

// MP3 list C: 40 to 320 kbit/s, 128 chosen and made the default; 44100 Hz.
BEAudioStep Mp3ListC()
{
    // The 7 after the list is a position counted from zero: 40 is 0, 48 is 1, 56 is 2, 64 is 3, 80
    // is 4, 96 is 5, 112 is 6 and 128 is 7. A rate added before 128 shifts it, and the 7 must then
    // grow too. The 7 given to SampleRate is a position in another list and only happens to be
    // equal. Profiles 6 and 7 use this list.
    return BEAudioStep(kBEMp3Encoder, BEAudioJoin::Chosen)
        .Bitrates({40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320}, 7)
        .SampleRate(7);
}

// AVI with QVM2 video and the frame rate kept ("change off"): the frame of
// most single profiles.
BECatalogueRow AviQvm2(BECatalogueRow row)
{
    // The setters change the row in place, so returning it afterwards carries all of them.
    // Bitrate, size, quality, audio and passes are left open here, and each caller adds its own.
    // Profiles that allow the frame rate to change, such as 2, 3 and 22, name AVI or ASF and QVM2
    // themselves instead of coming through here.
    row.Container(eCONTAINERFORMAT_AVI).ChangeFrameRate(false, false).Video(BEVideoCodec::Qvm2);
    return row;
}

// What profile 13 shares with several others: AVI, change off, 25 fps
// [10-30], QVM2 video of medium quality, MP3 128 kbit/s at 44100 Hz, two
// passes.
BECatalogueRow LikeProfile13(BECatalogueRow row)
{
    // Twelve profiles start from this: 12 to 19, 24, 25, 27 and 28. They still have to give size
    // and bitrate, which are not set here. Profiles 19, 27 and 28 call Fps again with a range of
    // 15 to 25, so that call has to stay after this one. Audio is different: a further call names
    // a further encoder, as profiles 6 to 8 show, so a profile wanting other MP3 rates should not
    // start from here.
    return AviQvm2(row).Fps(25, 25, 10, 30).Quality(kBEQualityMedium).Audio(Mp3(11, 7)).TwoPass(true);
}

// Profiles 2 and 3 for the iRiver H320/340: change on, 10 fps [10-30], QVM2
// video of 220x176 at 448 kbit/s [240-450].
BECatalogueRow IRiverH320(BECatalogueRow row)
{
    // Audio and two-pass are left to the callers because that is where the two profiles differ: 2
    // takes 192 kbit/s audio and asks for two passes, while 3 takes 128 kbit/s and keeps the
    // two-pass value the row was constructed with. Neither gives a quality, so that also stays as
    // constructed.
    row.Container(eCONTAINERFORMAT_AVI)
        .ChangeFrameRate(true, true)
        .Fps(10, 10, 10, 30)
        .Video(BEVideoCodec::Qvm2)
        .Size(220, 176, 80, 720, 80, 576)
        .Bitrate(448, 240, 450);
    return row;
}

// Profiles 4 and 5 for the NINTENDO player.
BECatalogueRow Nintendo(BECatalogueRow row, double fps)
{
    // Only the frame rate varies here; the callers add codec, size, bitrate and quality: 320x240
    // at 15 fps and 512 kbit/s for profile 4, 240x176 at 10 fps and 300 kbit/s for profile 5. The
    // container is fixed, which keeps it in step with the asf extension set beside it.
    // kBEFourccMP4S is 4 and kBEQuantizationH263 is 0, the values of those entries in the QVM2
    // choice tables.
    row.Container(eCONTAINERFORMAT_NINTENDO)
        .ContainerFixed()
        .Extension("asf")
        .ChangeFrameRate(true, true)
        .Fps(fps, fps, 0.1, 120)
        .FrameRateHeaders(kShownFixed)
        .Fourcc(kBEFourccMP4S)
        .KeyFrameInterval(50)
        .Quantization(kBEQuantizationH263)
        .BFrames(false)
        .ResizeOffHidden()
        .Audio(BEAudioStep(kBEG726Encoder, BEAudioJoin::Chosen))
        .AudioHeader(kHiddenFixed)
        .TwoPass(false);
    return row;
}

// Profiles 23 and 26: hidden, Windows Media video and audio, the container
// and the frame rate fixed.
BECatalogueRow WindowsMedia(BECatalogueRow row)
{
    // Codec, audio and passes come from the row shared with the pocket PC group profile, so a
    // change there reaches these two as well. What is added here applies to the single profiles
    // alone, and the callers supply just frame rate, bitrate and size.
    return BEWindowsMediaRow(row).ProfileHidden().ContainerFixed().FrameRateHeaders(kShownFixed);
}

}  // namespace

// A row's position equals its profile number: the first row carries 0x00 in byte 1 of its unique
// number and the last 0x1E, which is 30. A further profile therefore belongs at the end with 0x1F
// in that byte; one inserted in the middle would break the match for all rows after it. Profiles 8
// and 9, the two whose chosen container is MP4, have 0x04 as their top byte where the others have
// 0xFF.
std::vector<BECatalogueRow> BESingleDeviceProfileRows()
{
    // Size takes width, height, then the width range and the height range, so profile 16 is
    // 320x240 within 160 to 640 by 120 to 368. Bitrate takes the value and its range, and Fps has
    // its range in the third and fourth places. Every value given with a range lies inside it,
    // which a change to either must preserve. Equal ends pin a value: profile 20 runs at 14 fps
    // and 160 pixels of width only. Profile 30 gives its size through SizeValues, without a range.
    std::vector<BECatalogueRow> rows;
    // 0 "iRiver PMP120/140 (High Quality)"
    rows.push_back(AviQvm2(Single(0xFF0000FF, 25830, 25831))
                       .Fps(15, 15, 10, 30)
                       .Size(640, 480, 80, 720, 80, 576)
                       .Bitrate(896, 240, 900)
                       .Quality(kBEQualityHigh)
                       .Audio(Mp3(14, 7))
                       .TwoPass(true));
    // 1 "iRiver PMP120/140 (Fast Encoding)"
    rows.push_back(AviQvm2(Single(0xFF0001FF, 25832, 25833))
                       .Fps(10, 10, 10, 30)
                       .Size(320, 240, 80, 720, 80, 576)
                       .Bitrate(352, 240, 900)
                       .Quality(kBEQualityLow)
                       .Audio(Mp3(14, 7))
                       .TwoPass(false));
    // 2 "iRiver H320/340 (High Quality)"
    rows.push_back(IRiverH320(Single(0xFF0002FF, 25834, 25835)).Audio(Mp3(14, 7)).TwoPass(true));
    // 3 "iRiver H320/340 (Fast Encoding)": two-pass as constructed.
    rows.push_back(IRiverH320(Single(0xFF0003FF, 25836, 25837)).Audio(Mp3(11, 7)));
    // 4 "SD Video [320x240] for NINTENDO (Play Yan)"
    rows.push_back(Nintendo(Single(0xFF0004FF, 25838, 25839), 15)
                       .Video(BEVideoCodec::Qvm2)
                       .Size(320, 240, 80, 640, 80, 480)
                       .Bitrate(512)
                       .Quality(kBEQualityHigh));
    // 5 "SD Video [240x176] for NINTENDO (Play Yan)"
    rows.push_back(Nintendo(Single(0xFF0005FF, 25840, 25841), 10)
                       .Video(BEVideoCodec::Qvm2)
                       .Size(240, 176, 80, 640, 80, 480)
                       .Bitrate(300)
                       .Quality(kBEQualityMedium));
    // 6 "Cliod CP-2210"
    rows.push_back(Single(0xFF0006FF, 25844, 25845)
                       .Container(eCONTAINERFORMAT_AVI)
                       .AlsoVisible(eCONTAINERFORMAT_ASF)
                       .ChangeFrameRate(false, false)
                       .Fps(25, 25, 0.1, 30)
                       .Video(BEVideoCodec::Qvm2)
                       .Size(640, 480, 160, 720, 112, 480)
                       .Bitrate(768, 96, 1200)
                       .Quality(kBEQualityMedium)
                       .Audio(Mp3ListC())
                       .Audio(BEAudioStep(kBEG726Encoder, BEAudioJoin::AlsoVisible))
                       .TwoPass(true)
                       .Split2GiB());
    // 7 "Epson P-2000/4000"
    rows.push_back(Single(0xFF0007FF, 25842, 25843)
                       .Container(eCONTAINERFORMAT_AVI)
                       .AlsoVisible(eCONTAINERFORMAT_MP4)
                       .ChangeFrameRate(true, true)
                       .Fps(30, 30, 23.976, 30)
                       .Video(BEVideoCodec::Qvm2)
                       .Size(640, 344, 160, 640, 112, 480)
                       .Bitrate(768)
                       .Quality(kBEQualityMedium)
                       .Audio(Mp3ListC())
                       .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::AlsoVisible)
                                  .ModeAndQualityHeaders(S_FALSE)
                                  .Bitrate(11)
                                  .SampleRate(6))
                       .TwoPass(true)
                       .Split2GiB());
    // 8 "MP 4"
    rows.push_back(Single(0x040008FF, 25870, 25871)
                       .Container(eCONTAINERFORMAT_MP4)
                       .AlsoVisible(eCONTAINERFORMAT_AVI)
                       .Extension("mp4")
                       .ChangeFrameRate(false, true)
                       .Fps(25, 25, 0.1, 120)
                       .Video(BEVideoCodec::Qvm2)
                       .Size(720, 576, 80, 1920, 80, 1080)
                       .Bitrate(2000)
                       .Quality(kBEQualityMedium)
                       .FourccHeaderShown()
                       .KeepAspect(false, true)
                       .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::Chosen).ShowMode(3))
                       .Audio(Mp3(14, 7, BEAudioJoin::AlsoVisible))
                       .Audio(BEAudioStep(kBEOggEncoder, BEAudioJoin::AlsoVisible).ShowMode(3))
                       .TwoPass(true)
                       .Show3gppHeader()
                       .Mp4Options());
    // 9 "Apple iPod"
    rows.push_back(Single(0x040009FF, 25846, 25847)
                       .Container(eCONTAINERFORMAT_MP4)
                       .Extension("mp4")
                       .ChangeFrameRate(false, true)
                       .Fps(25, 30, 10, 30)
                       .Video(BEVideoCodec::Qvm2)
                       .Size(480, 360, 80, 720, 80, 576, 8, 8)
                       .Bitrate(750)
                       .Quality(kBEQualityMedium)
                       .KeepAspect(false, true)
                       .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::Chosen).ShowMode(0))
                       .TwoPass(true)
                       .TwoPassHeader(kShownChangeable));
    // 10 "PALM Zire 71/72"
    rows.push_back(AviQvm2(Single(0xFF000AFF, 25848, 25849))
                       .Fps(10, 10, 10, 30)
                       .Size(160, 120, 80, 160, 80, 160)
                       .Bitrate(128, 96, 288)
                       .Quality(kBEQualityLow)
                       .Audio(Mp3(7, 4))
                       .TwoPass(true));
    // 11 "PALM Treo 600/700"
    rows.push_back(AviQvm2(Single(0xFF000BFF, 25850, 25851))
                       .Fps(15, 15, 10, 30)
                       .Size(240, 160, 80, 320, 80, 240)
                       .Bitrate(192, 96, 352)
                       .Quality(kBEQualityLow)
                       .Audio(Mp3(11, 7))
                       .TwoPass(true));
    // 12 "PALM Tungsten T3/T5"
    rows.push_back(
        LikeProfile13(Single(0xFF000CFF, 25852, 25853)).Size(320, 240, 80, 480, 80, 320).Bitrate(352, 96, 384));
    // 13 "Creative ZEN Vision"
    rows.push_back(
        LikeProfile13(Single(0xFF000DFF, 25854, 25855)).Size(320, 240, 160, 640, 120, 480).Bitrate(500, 96, 768));
    // 14 "Archos DVR-AV 500/700"
    rows.push_back(
        LikeProfile13(Single(0xFF000EFF, 25856, 25857)).Size(640, 480, 160, 720, 120, 576).Bitrate(500, 96, 1000));
    // 15 "Archos PMA 400"
    rows.push_back(
        LikeProfile13(Single(0xFF000FFF, 25858, 25859)).Size(640, 480, 160, 720, 120, 576).Bitrate(500, 96, 768));
    // 16 "Archos AV 340/380/420"
    rows.push_back(
        LikeProfile13(Single(0xFF0010FF, 25860, 25861)).Size(320, 240, 160, 640, 120, 368).Bitrate(480, 96, 768));
    // 17 "Archos GMINI 402": the video of profile 15, and the device's lists.
    rows.push_back(LikeProfile13(Single(0xFF0011FF, 25862, 25863))
                       .Size(640, 480, 160, 720, 120, 576)
                       .Bitrate(500, 96, 768)
                       .DeviceFrameRates({15000, 25000, 30000}, 15000)
                       .DeviceScreenSizes({{160, 120}, {320, 240}}));
    // 18 "GPX2"
    rows.push_back(
        LikeProfile13(Single(0xFF0012FF, 25866, 25867)).Size(640, 480, 160, 720, 120, 576).Bitrate(768, 256, 1500));
    // 19 "Cyberdrive Navigator NMD 35"
    rows.push_back(LikeProfile13(Single(0xFF0013FF, 25868, 25869))
                       .Fps(25, 25, 15, 25)
                       .Size(320, 240, 160, 320, 120, 240)
                       .Bitrate(352, 128, 768));
    // 20 "iAudio X5"
    rows.push_back(AviQvm2(Single(0xFF0014FF, 25876, 25877))
                       .Fps(14, 14, 14, 14, 0)
                       .Size(160, 128, 160, 160, 90, 128, 0, 0)
                       .Bitrate(30, 25, 30)
                       .Quality(kBEQualityMedium)
                       .Audio(Mp3(11, 8))
                       .TwoPass(true));
    // 21 "HD ready"
    rows.push_back(AviQvm2(Single(0xFF0015FF, 25878, 25879))
                       .ProfileHidden()
                       .Fps(25, 25, 15, 30)
                       .Size(640, 480, 320, 1920, 240, 1080)
                       .Bitrate(8000, 512, 20000)
                       .Quality(kBEQualityHigh)
                       .Audio(Mp3(11, 8))
                       .TwoPass(true));
    // 22 "ASF-Player mpX"
    rows.push_back(Single(0xFF0016FF, 25926, 25927)
                       .Container(eCONTAINERFORMAT_ASF)
                       .ContainerFixed()
                       .Extension("asf")
                       .ChangeFrameRate(true, true)
                       .Fps(15, 15, 10, 30)
                       .FrameRateHeaders(kShownFixed)
                       .Video(BEVideoCodec::Qvm2)
                       .Size(320, 240, 160, 640, 120, 480)
                       .Bitrate(512, 128, 1200)
                       .Quality(kBEQualityHigh)
                       .Fourcc(kBEFourccMP4S)
                       .KeyFrameInterval(200)
                       .Quantization(kBEQuantizationH263)
                       .BFrames(false)
                       .Audio(BEAudioStep(kBEImaAdpcmEncoder, BEAudioJoin::Chosen))
                       .TwoPass(true));
    // 23 "WMV HD"
    rows.push_back(WindowsMedia(Single(0xFF0017FF, 25766, 25767))
                       .Fps(24, 24, 24, 24, 0)
                       .Bitrate(5000, 512, 9000)
                       .Size(1440, 1080, 320, 1920, 240, 1080, 0, 264));
    // 24 "Cyberdrive Navigator NMD 43"
    rows.push_back(
        LikeProfile13(Single(0xFF0018FF, 26142, 26143)).Size(480, 272, 160, 480, 120, 272).Bitrate(768, 128, 1200));
    // 25 "Centrix MVP-120"
    rows.push_back(
        LikeProfile13(Single(0xFF0019FF, 26140, 26141)).Size(640, 480, 160, 720, 120, 576).Bitrate(768, 96, 2048));
    // 26 "Microsoft ZUNE"
    rows.push_back(WindowsMedia(Single(0xFF001AFF, 26144, 26145))
                       .Fps(25, 25, 15, 30)
                       .Bitrate(768)
                       .Size(320, 240, 128, 640, 96, 480, 4, 4));
    // 27 "TomTom"
    rows.push_back(LikeProfile13(Single(0xFF001BFF, 26146, 26147))
                       .Fps(25, 25, 15, 25)
                       .Size(320, 240, 160, 480, 120, 272)
                       .Bitrate(352, 128, 768));
    // 28 "Mobile Navigaton"
    rows.push_back(LikeProfile13(Single(0xFF001CFF, 26148, 26149))
                       .Fps(25, 25, 15, 25)
                       .Size(320, 240, 160, 320, 120, 240)
                       .Bitrate(352, 128, 768));
    // 29 "Nintendo Wii"
    rows.push_back(
        Single(0xFF001DFF, 26152, 26153)
            .Container(eCONTAINERFORMAT_AVI)
            .ChangeFrameRate(true, true)
            .Fps(23.97, 23.97, 15, 30)
            .FrameRateHeaders(kHiddenFixed)
            .Video(BEVideoCodec::Mjpeg)
            .Bitrate(2000, 500, 5000)
            .KeepAspect(false, false)
            .Size(640, 360, 160, 720, 120, 576)
            .Audio(BEAudioStep(kBEPcmEncoder, BEAudioJoin::Chosen).SampleRate(7).SampleRateHeader(kHiddenChangeable))
            .TwoPass(false)
            .TwoPassHeader(kHiddenFixed));
    // 30 "Flash Video"
    rows.push_back(Single(0xFF001EFF, 26156, 26157)
                       .Container(eCONTAINERFORMAT_FLV)
                       .Extension("flv")
                       .ChangeFrameRate(false, true)
                       .Fps(15, 15, 0.1, 120)
                       .Video(BEVideoCodec::Flv)
                       .Bitrate(510)
                       .Resize(true, true, S_OK)
                       .KeepAspect(false, false)
                       .SizeValues(320, 240)
                       .ResizeModeOff()
                       .Audio(BEAudioStep(kBEMp3Encoder, BEAudioJoin::ChosenHidden).SampleRates({22050, 44100}, 0))
                       .TwoPass(false));
    return rows;
}
