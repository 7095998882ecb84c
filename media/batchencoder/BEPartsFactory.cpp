#include "BEPartsFactory.h"

#include "BEAudioWriter.h"
#include "BEAviWriter.h"
#include "BEFlvWriter.h"
#include "BEMp4Writer.h"
#include "BEWmfWriter.h"

std::unique_ptr<CDSLibBEBaseWriter> BEPartsFactory::CreateWriter(long container, CDSLibGraph* graph)
{
    switch (container) {
    case 0:
        return std::make_unique<CDSLibBEAviWriter>(graph);
    case 4:
    case 5:
    case 7:
        return std::make_unique<CDSLibBEMp4Writer>(graph);
    case 1:
    case 8:
    case 9:
        return std::make_unique<CDSLibBEWmfWriter>(graph);
    case 10:
        return std::make_unique<CDSLibBEFlvWriter>(graph);
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
        return std::make_unique<CDSLibBEAudioWriter>(graph);
    default:
        return nullptr;
    }
}

std::unique_ptr<CDSLibBEBaseSource> BEPartsFactory::CreateSource(bool dvdVideo, CDSLibGraph* graph)
{
    if (dvdVideo)
        return std::make_unique<CDSLibBEDVDSource>(graph);
    return std::make_unique<CDSLibBEUniFileSource>(graph);
}
