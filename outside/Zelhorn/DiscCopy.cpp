/*
 * Moves discs between recorder folders and image files. A disc is a "disc.iso", or a "disc.bin"
 * with its "disc.cue", plus a status kept through cutlane; an image is a byte file with a
 * description beside it. DumpDisc and RecordImage check everything first, copy into ".part" files,
 * and then rename these in an order that leaves no mismatched pair to be read. The disc's status
 * changes only after its files have.
 */
#include "DiscCopy.h"

#include "Cutlane.h"
#include "ImageFile.h"

#include <RecorderFiles.h>

#include <windows.h>

using namespace ZelhornLib;
using cutlane::Replace;

namespace zelhorn {

namespace {

constexpr uint64_t kAudioSector = 2352;
constexpr uint64_t kDataSector = 2048;

ZelhornResult FromCopy(CopyResult result)
{
    switch (result) {
    case CopyResult::Done:
        return RESULT_OK;
    case CopyResult::Cancelled:
        return RESULT_CANCELLED;
    case CopyResult::Failed:
        break;
    }
    return RESULT_FILE_ERROR;
}

// The bytes the image takes on a disc, counted as the recorder counts its capacity.
uint64_t SpaceNeeded(const ImageDescription& description)
{
    if (description.kind == DiscKind::Data)
        return description.bytes;
    // An audio sector holds 2352 bytes but is counted as 2048, and a started sector counts in
    // full: 23521 bytes make 11 sectors, so 22528.
    return (description.bytes + kAudioSector - 1) / kAudioSector * kDataSector;
}

bool IsCd(int mediaType)
{
    // Relies on the CD types lying next to each other in the enumeration, from CD-ROM to CD-RW.
    return mediaType >= CutlaneLib::MEDIA_CD_ROM && mediaType <= CutlaneLib::MEDIA_CD_RW;
}

}  // namespace

ZelhornResult DumpDisc(const cutlane::Recorder& source, const std::string& imagePath, Transfer& transfer)
{
    const auto disc = cutlane::ReadDisc(source);
    if (!disc)
        return RESULT_NO_DISC;
    ImageDescription description;
    std::string from;
    const std::string cueName = source.File("disc.cue");
    // Both files are needed for an audio disc; a "disc.bin" without its cue sheet is passed over
    // and "disc.iso" is looked for.
    if (FileExists(source.File("disc.bin")) && FileExists(cueName)) {
        description.kind = DiscKind::Audio;
        from = source.File("disc.bin");
        const auto cue = ReadText(cueName);
        if (!cue)
            return RESULT_FILE_ERROR;
        description.cue = *cue;
    } else {
        from = source.File("disc.iso");
    }
    const auto size = FileSize(from);
    // A disc counts as empty by its status, or because its data file is missing or has no bytes.
    if (disc->status == CutlaneLib::DISC_BLANK || !size || *size == 0)
        return RESULT_EMPTY_DISC;
    description.bytes = *size;

    const std::string imagePart = imagePath + ".part";
    const std::string descriptionPath = DescriptionPath(imagePath);
    const std::string descriptionPart = descriptionPath + ".part";
    // CopyBytes removes its own unfinished target, so there is nothing to clean up on this return.
    if (const ZelhornResult result = FromCopy(CopyBytes(from, imagePart, description.bytes, transfer));
        result != RESULT_OK)
        return result;
    if (!WriteText(descriptionPart, FormatDescription(description))) {
        DeleteFileA(imagePart.c_str());
        return RESULT_FILE_ERROR;
    }
    // An earlier description goes first, so no image is ever read with another one's.
    DeleteFileA(descriptionPath.c_str());
    // The image is renamed before its description. If the second rename fails, the image stands
    // without a description, and RecordImage answers RESULT_NO_IMAGE for it.
    if (!Replace(imagePart, imagePath) || !Replace(descriptionPart, descriptionPath)) {
        DeleteFileA(imagePart.c_str());
        DeleteFileA(descriptionPart.c_str());
        return RESULT_FILE_ERROR;
    }
    return RESULT_OK;
}

ZelhornResult RecordImage(const std::string& imagePath, const cutlane::Recorder& destination, Transfer& transfer)
{
    const auto text = ReadText(DescriptionPath(imagePath));
    const auto description = text ? ParseDescription(*text) : std::nullopt;
    // FileSize gives no value for a missing image, which never equals the byte count, so this one
    // test catches both a missing and a cut or grown file.
    if (!description || FileSize(imagePath) != description->bytes)
        return RESULT_NO_IMAGE;
    const auto disc = cutlane::ReadDisc(destination);
    if (!disc)
        return RESULT_NO_DISC;
    if (disc->status != CutlaneLib::DISC_BLANK)
        return RESULT_NOT_BLANK;
    if (description->kind == DiscKind::Audio && !IsCd(disc->mediaType))
        return RESULT_WRONG_MEDIUM;
    if (SpaceNeeded(*description) > disc->capacity)
        return RESULT_TOO_SMALL;

    const bool audio = description->kind == DiscKind::Audio;
    const std::string target = destination.File(audio ? "disc.bin" : "disc.iso");
    const std::string part = target + ".part";
    if (const ZelhornResult result = FromCopy(CopyBytes(imagePath, part, description->bytes, transfer));
        result != RESULT_OK)
        return result;
    const std::string cueName = destination.File("disc.cue");
    const std::string cuePart = cueName + ".part";
    // The order matters: the cue sheet is complete as a part file before either rename, and a
    // failed step stops those after it.
    const bool written = (!audio || WriteText(cuePart, description->cue)) && Replace(part, target) &&
                         (!audio || Replace(cuePart, cueName));
    if (!written) {
        DeleteFileA(part.c_str());
        DeleteFileA(cuePart.c_str());
        // The first rename may already have succeeded, so the target goes too; otherwise a disc
        // still marked blank would hold data.
        DeleteFileA(target.c_str());
        return RESULT_FILE_ERROR;
    }
    // Written last, so that a disc is marked complete only when its files are in place.
    cutlane::WriteStatus(destination, CutlaneLib::DISC_COMPLETE);
    return RESULT_OK;
}

bool EraseDisc(const cutlane::Recorder& recorder)
{
    const auto disc = cutlane::ReadDisc(recorder);
    if (!disc || !disc->erasable)
        return false;
    // All three names are tried whatever kind of disc it was; those that do not exist are simply
    // not deleted.
    for (const char* name : {"disc.iso", "disc.bin", "disc.cue"})
        DeleteFileA(recorder.File(name).c_str());
    cutlane::WriteStatus(recorder, CutlaneLib::DISC_BLANK);
    return true;
}

int32_t WritingModes(const cutlane::Recorder& recorder)
{
    const auto disc = cutlane::ReadDisc(recorder);
    if (!disc || disc->status != CutlaneLib::DISC_BLANK)
        return 0;
    // Only a blank disc can be written, so any other gives 0. Audio is added for CDs alone,
    // matching the RESULT_WRONG_MEDIUM test in RecordImage.
    return WRITES_DATA | (IsCd(disc->mediaType) ? WRITES_AUDIO : 0);
}

}  // namespace zelhorn
