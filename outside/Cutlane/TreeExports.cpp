// The module functions and the file-tree functions of the library.
#include "Library.h"
#include "TrackAudio.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <new>

using namespace CutlaneLib;
using namespace cutlane;

namespace {

// Cuts text that does not fit and always ends it with a zero. strncpy also fills the unused rest
// with zeros, so out must really have size bytes, and size must be at least 1.
void CopyText(char* out, const std::string& text, size_t size)
{
    strncpy(out, text.c_str(), size - 1);
    out[size - 1] = '\0';
}

// Builds the image anew from the tree's present items and texts and puts the read position back to
// the start. An invalid image is dropped at once, so after a failure tree.image is null and the
// other functions can take a non-null image as a usable one.
int32_t Prepare(Tree& tree, CallErrors& errors)
{
    tree.image = std::make_unique<IsoImage>(tree.items, tree.label, tree.systemText, tree.publisher);
    tree.readPosition = 0;
    if (!tree.image->IsValid()) {
        tree.image.reset();
        return errors.Fail(EN_FILE_TOO_BIG, "A file of 4 GB or more does not fit an ISO 9660 file system");
    }
    return EN_SUCCESS;
}

}  // namespace

extern "C" {

// Calls back once for each recorder, in list order, and succeeds without any call when there are
// none. The record lives on the stack of this loop, so a callback must copy what it wants to keep.
int32_t CUTLANE_CALL Cutlane_Scan(int32_t, int32_t, Callback callback, void* user)
{
    for (const Recorder& recorder : VirtualRecorders()) {
        DeviceFoundRecord record = {
            5,
            {recorder.address[0], recorder.address[1], recorder.address[2], recorder.address[3]}};
        if (callback != nullptr)
            callback(EVENT_DEVICE_FOUND, user, &record, nullptr);
    }
    return EN_SUCCESS;
}

// The caller's handle is set to 0 only when the close succeeded; a failed close leaves it
// unchanged.
int32_t CUTLANE_CALL Cutlane_Close(uint32_t* handle)
{
    if (handle == nullptr || !CloseHandleOf(*handle))
        return EN_INVALID_INPUT_PARAMETER;
    *handle = 0;
    return EN_SUCCESS;
}

// The name is the drive letter that shows the recorder's folder, such as "E:", or else a made-up
// device path ending in the recorder's index. The buffer must have room for MAX_PATH characters,
// as CopyText fills it whole.
int32_t CUTLANE_CALL Cutlane_QueryDeviceName(int32_t port, int32_t path, int32_t target, int32_t lun, char* name)
{
    const auto recorder = FindRecorder(port, path, target, lun);
    // An unknown address is reported before a missing buffer when both apply.
    if (recorder == std::nullopt || name == nullptr)
        return recorder == std::nullopt ? EN_NOT_FOUND : EN_INVALID_INPUT_PARAMETER;
    std::string text = DriveLetterOf(*recorder);
    if (text.empty())
        text = "\\\\?\\Cutlane#Recorder" + std::to_string(recorder->index);
    CopyText(name, text, MAX_PATH);
    return EN_SUCCESS;
}

int32_t CUTLANE_CALL Cutlane_GetWAVSize(const char* path, char* errorText, int32_t errorSize, uint32_t* systemError,
                                        uint32_t* size)
{
    CallErrors errors(errorText, errorSize, systemError);
    if (size == nullptr || path == nullptr)
        return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No file or no size");
    *size = 0;
    // An accepted track has at most 100 * 60 * 75 * 2352 = 1058400000 bytes, which fits the 32-bit
    // result. On a refusal the caller's size stays at the 0 set above.
    const TrackAudioSize track = MeasureTrackAudio(path);
    if (track.en != EN_SUCCESS)
        return errors.Fail(track.en, track.refusal);
    *size = static_cast<uint32_t>(track.bytes);
    errors.SetSystemError(1);
    return EN_SUCCESS;
}

int32_t CUTLANE_CALL Cutlane_TreeCreate(uint32_t* handle, char* errorText, int32_t errorSize, uint32_t* systemError,
                                        Callback callback, void* user, int32_t, int32_t, int32_t, int32_t)
{
    CallErrors errors(errorText, errorSize, systemError);
    if (handle == nullptr)
        return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No handle");
    // A C caller cannot catch an exception, so running out of memory becomes an error code. The
    // handle is written only after the tree was added.
    try {
        auto tree = std::make_shared<Tree>();
        tree->callback = callback;
        tree->user = user;
        *handle = AddTree(std::move(tree));
    } catch (const std::bad_alloc&) {
        return errors.Fail(EN_MEMORY_ALLOCATION_FAILED, "Out of memory");
    }
    return EN_SUCCESS;
}

int32_t CUTLANE_CALL Cutlane_TreeGetDepth(uint32_t handle)
{
    const auto tree = FindTree(handle);
    return tree ? tree->items.Depth() : 0;
}

// Replaces all three texts at once: a null system text or publisher empties the old one, and a
// null or empty label becomes "CDROM".
int32_t CUTLANE_CALL Cutlane_TreeSetVolume(uint32_t handle, char* errorText, int32_t errorSize, uint32_t* systemError,
                                           int32_t, int32_t, int32_t, const char* label, const char* systemText,
                                           const char* publisher)
{
    CallErrors errors(errorText, errorSize, systemError);
    const auto tree = FindTree(handle);
    if (!tree)
        return errors.Fail(EN_INVALID_INPUT_PARAMETER, "Not a tree handle");
    tree->label = label != nullptr && *label != '\0' ? label : "CDROM";
    tree->systemText = systemText != nullptr ? systemText : "";
    tree->publisher = publisher != nullptr ? publisher : "";
    // The image was built with the old texts, so it is dropped. Cutlane_TreeReadImageChunk then
    // refuses until the image is prepared again.
    tree->image.reset();
    return EN_SUCCESS;
}

// Returns the low 32 bits of the size and puts the rest in high: 5368709120 bytes give high 1 and
// a result of 1073741824. An unknown handle or an image that cannot be prepared gives 0 in both.
uint32_t CUTLANE_CALL Cutlane_TreeGetImageSize(uint32_t handle, uint32_t* high)
{
    const auto tree = FindTree(handle);
    uint64_t size = 0;
    if (tree) {
        CallErrors errors(nullptr, 0, nullptr);
        // An existing image is kept along with its read position, so asking for the size between
        // two chunk reads does not disturb them. A missing one is prepared here, after which
        // chunks can be read.
        if (tree->image || Prepare(*tree, errors) == EN_SUCCESS)
            size = tree->image->Size();
    }
    if (high != nullptr)
        *high = static_cast<uint32_t>(size >> 32);
    return static_cast<uint32_t>(size);
}

// Reads the image in sequence: each successful call continues where the last one ended, and
// Prepare starts over at 0. The buffer must have room for size bytes.
int32_t CUTLANE_CALL Cutlane_TreeReadImageChunk(uint32_t handle, char* errorText, int32_t errorSize,
                                                uint32_t* systemError, uint32_t size, void* buffer)
{
    CallErrors errors(errorText, errorSize, systemError);
    const auto tree = FindTree(handle);
    if (!tree || buffer == nullptr)
        return errors.Fail(EN_INVALID_INPUT_PARAMETER, "Not a tree handle or no buffer");
    if (!tree->image)
        return errors.Fail(EN_INVALID_STATE, "The image is not prepared");
    // Taking the flag also clears it, so one abort stops one read. The position has not moved, and
    // a later call can go on from the same place.
    if (tree->abort.exchange(false))
        return errors.Fail(EN_USER_EXCEPTION, "Aborted");
    const uint64_t total = tree->image->Size();
    // There are no partial reads, so the last chunk must be asked for with its exact size. With
    // 4096 bytes in total and 2048 read, a request for 4096 fails while one for 2048 succeeds.
    if (tree->readPosition + size > total)
        return errors.Fail(EN_RANGE, "Read beyond the end of the image");
    unsigned long error = 0;
    if (!tree->image->Read(tree->readPosition, size, static_cast<uint8_t*>(buffer), &error))
        return errors.Fail(EN_SYSTEM_CALL_FAILED, "A file of the tree cannot be read", error);
    // The position moves only after a good read, so a failed chunk can be asked for again.
    tree->readPosition += size;
    RaiseTransferProgress(tree->callback, tree->user, static_cast<int64_t>(tree->readPosition),
                          static_cast<int64_t>(total));
    return EN_SUCCESS;
}

// Rebuilds the image even if there is one, which also rewinds the chunk reads to the start.
int32_t CUTLANE_CALL Cutlane_TreePrepareImage(uint32_t handle, char* errorText, int32_t errorSize,
                                              uint32_t* systemError)
{
    CallErrors errors(errorText, errorSize, systemError);
    const auto tree = FindTree(handle);
    if (!tree)
        return errors.Fail(EN_INVALID_INPUT_PARAMETER, "Not a tree handle");
    return Prepare(*tree, errors);
}

// node works both ways: it names the parent folder on entry, with null or 0 meaning the root, and
// receives the new node on success. A caller adding several items to one folder must therefore set
// it again before each call.
int32_t CUTLANE_CALL Cutlane_TreeAddItem(uint32_t handle, char* errorText, int32_t errorSize, uint32_t* systemError,
                                         const char* source, const char* name, int32_t, uint32_t* node)
{
    CallErrors errors(errorText, errorSize, systemError);
    const auto tree = FindTree(handle);
    if (!tree)
        return errors.Fail(EN_INVALID_INPUT_PARAMETER, "Not a tree handle");
    const uint32_t parent = node != nullptr && *node != 0 ? *node : FileTree::kRoot;
    std::string itemName = name != nullptr ? name : "";
    // Without a name the item takes the last part of its source path, so "C:\Music\a.wav" is added
    // as "a.wav". Only backslashes count as separators.
    if (itemName.empty() && source != nullptr) {
        const char* slash = strrchr(source, '\\');
        itemName = slash != nullptr ? slash + 1 : source;
    }
    // Add returns 0 for each kind of failure; a system error left here tells an unreadable source
    // from a bad parent or name.
    unsigned long error = 0;
    const uint32_t added = tree->items.Add(parent, source != nullptr ? source : "", WideOf(itemName), &error);
    if (added == 0)
        return error != 0 ? errors.Fail(EN_SYSTEM_CALL_FAILED, "The source cannot be read", error)
                          : errors.Fail(EN_INVALID_INPUT_PARAMETER, "No such folder node or no name");
    // The image no longer matches the items and must be prepared again.
    tree->image.reset();
    if (node != nullptr)
        *node = added;
    return EN_SUCCESS;
}

// Only sets a flag and returns without waiting; a chunk read that finds it set fails with
// EN_USER_EXCEPTION.
int32_t CUTLANE_CALL Cutlane_TreeAbort(uint32_t handle)
{
    const auto tree = FindTree(handle);
    if (!tree)
        return EN_INVALID_INPUT_PARAMETER;
    tree->abort = true;
    return EN_SUCCESS;
}

uint32_t CUTLANE_CALL Cutlane_TreeGetRoot(uint32_t handle)
{
    return FindTree(handle) ? FileTree::kRoot : 0;
}

// Returns 0 for an unknown handle or node as well as for a node without children, so 0 simply ends
// a walk. Cutlane_TreeGetNext continues from the node returned here.
uint32_t CUTLANE_CALL Cutlane_TreeGetFirstChild(uint32_t handle, uint32_t node)
{
    const auto tree = FindTree(handle);
    if (!tree || !tree->items.IsNode(node) || tree->items.Item(node).children.empty())
        return 0;
    return tree->items.Item(node).children.front();
}

// Searches the parent's children for the node on each call. With children 4, 7 and 9, node 7 gives
// 9, while 9 or a node of another parent gives 0.
uint32_t CUTLANE_CALL Cutlane_TreeGetNext(uint32_t handle, uint32_t parent, uint32_t node)
{
    const auto tree = FindTree(handle);
    if (!tree || !tree->items.IsNode(parent))
        return 0;
    const auto& children = tree->items.Item(parent).children;
    // Comparing i + 1 leaves out the last child, which has no successor, and avoids the wrap that
    // size() - 1 would have on an empty list.
    for (size_t i = 0; i + 1 < children.size(); ++i) {
        if (children[i] == node)
            return children[i + 1];
    }
    return 0;
}

// Each of the three buffers must have room for MAX_PATH characters; longer texts are cut.
int32_t CUTLANE_CALL Cutlane_TreeGetItemInfo(uint32_t handle, uint32_t node, char* source, char* name, char* discPath)
{
    const auto tree = FindTree(handle);
    if (!tree || !tree->items.IsNode(node) || source == nullptr || name == nullptr || discPath == nullptr)
        return EN_INVALID_INPUT_PARAMETER;
    const TreeItem& item = tree->items.Item(node);
    CopyText(source, item.source, MAX_PATH);
    CopyText(name, NarrowOf(item.name), MAX_PATH);
    CopyText(discPath, NarrowOf(tree->items.DiscPath(node)), MAX_PATH);
    return EN_SUCCESS;
}

}  // extern "C"
