/*
 * Maps a container to the writer class that can produce it, and a source kind to its source class.
 * The caller owns the objects it gets, while the graph is passed on as a plain pointer.
 */
#include "BEPartsFactory.h"

#include "BEAudioWriter.h"
#include "BEAviWriter.h"
#include "BEFlvWriter.h"
#include "BEMp4Writer.h"
#include "BEWmfWriter.h"

#include <BEContainerChoices.h>

std::unique_ptr<CDSLibBEBaseWriter> BEPartsFactory::CreateWriter(BEContainerFormat container, CDSLibGraph* graph)
{
    switch (container) {
    case eCONTAINERFORMAT_AVI:
        return std::make_unique<CDSLibBEAviWriter>(graph);
    // One class serves all three, since CDSLibBEMp4Writer::SetFormatSettings looks up the
    // container again and sets the file type. A further container of this family needs a case in
    // both switches.
    case eCONTAINERFORMAT_MP4:
    case eCONTAINERFORMAT_3GPP:
    case eCONTAINERFORMAT_PSP:
        return std::make_unique<CDSLibBEMp4Writer>(graph);
    case eCONTAINERFORMAT_WMV:
    case eCONTAINERFORMAT_NINTENDO:
    case eCONTAINERFORMAT_ASF:
        return std::make_unique<CDSLibBEWmfWriter>(graph);
    case eCONTAINERFORMAT_FLV:
        return std::make_unique<CDSLibBEFlvWriter>(graph);
    case eCONTAINERFORMAT_AUDIO_MP3:
    case eCONTAINERFORMAT_AUDIO_MPA:
    case eCONTAINERFORMAT_AUDIO_OGG:
    case eCONTAINERFORMAT_AUDIO_WMA:
    case eCONTAINERFORMAT_AUDIO_WAVE:
        return std::make_unique<CDSLibBEAudioWriter>(graph);
    default:
        // The caller has to test for null before it uses the writer.
        return nullptr;
    }
}

std::unique_ptr<CDSLibBEBaseSource> BEPartsFactory::CreateSource(bool dvdVideo, CDSLibGraph* graph)
{
    if (dvdVideo)
        return std::make_unique<CDSLibBEDVDSource>(graph);
    return std::make_unique<CDSLibBEUniFileSource>(graph);
}
