/*
 * Registers the batch encoder's classes by building one default object of each and asking it for
 * its property map. The table supplies the makers, and PSRegisterBatchEncoderClasses walks it
 * once, after the framework's own classes. The objects are kept until the whole table is done and
 * are then destroyed in reverse order. A flag, set only after the last class, turns later calls
 * into no-ops.
 */
#include "PSRegisterBatchEncoderClasses.h"

#include "BEAVCSettings.h"
#include "BECmAudioEncoderSettings.h"
#include "BEJobEntry.h"
#include "BEProfilesManager.h"
#include "BECmVideoCodecSettings.h"
#include "PSClassRegistry.h"

#include <atomic>
#include <vector>

namespace {

// Gives each class a plain function with the same signature, so its address can stand in the
// table. The class needs a default constructor and has to derive from CPSDOM.
template <class Class>
std::unique_ptr<CPSDOM> MakePrototype()
{
    return std::make_unique<Class>();
}

// Destroys the prototypes in the reverse order of their construction, also
// when a construction throws.
class Prototypes
{
public:
    Prototypes() = default;
    Prototypes(const Prototypes&) = delete;
    Prototypes& operator=(const Prototypes&) = delete;
    ~Prototypes()
    {
        // Popped one by one because the standard does not fix the order in which a vector destroys
        // its elements.
        while (!m_objects.empty())
            m_objects.pop_back();
    }
    // Takes ownership. If push_back throws, the object is still held by the parameter and is freed
    // with it.
    void Add(std::unique_ptr<CPSDOM> object) { m_objects.push_back(std::move(object)); }

private:
    std::vector<std::unique_ptr<CPSDOM>> m_objects;
};

}  // namespace

// The size is written here and in the header, so a new class needs both changed. With fewer
// entries than the size, the rest would hold null makers, which the loop would call. The
// registration uses only the maker; the name is not compared with the object's class.
const PSBatchEncoderClass kPSBatchEncoderClasses[38] = {
    {"CDSLibBESourceSegment", MakePrototype<CDSLibBESourceSegment>},
    {"CDSLibBEOneFileSource", MakePrototype<CDSLibBEOneFileSource>},
    {"CDSLibBEDestStream", MakePrototype<CDSLibBEDestStream>},
    {"CDSLibBEJobEntry", MakePrototype<CDSLibBEJobEntry>},
    {"CPropContainerFormat", MakePrototype<CPropContainerFormat>},
    {"CPropContainer3GPPSpecification", MakePrototype<CPropContainer3GPPSpecification>},
    {"CDSLibBECmResizeMethod", MakePrototype<CDSLibBECmResizeMethod>},
    {"CDSLibBECmFileFormatSettings", MakePrototype<CDSLibBECmFileFormatSettings>},
    {"CDSLibBECmDeviceFormatSettings", MakePrototype<CDSLibBECmDeviceFormatSettings>},
    {"CDSLibBECmDeviceScreenSize", MakePrototype<CDSLibBECmDeviceScreenSize>},
    {"CDSLibBEProfile", MakePrototype<CDSLibBEProfile>},
    {"CDSLibBEThreeProfilesSet", MakePrototype<CDSLibBEThreeProfilesSet>},
    {"CDSLibBEProfilesManager", MakePrototype<CDSLibBEProfilesManager>},
    {"CPropQVM2EncoderFOURCCs", MakePrototype<CPropQVM2EncoderFOURCCs>},
    {"CPropEncoderProfile", MakePrototype<CPropEncoderProfile>},
    {"CPropVideoQuality", MakePrototype<CPropVideoQuality>},
    {"CPropQuantizationMode", MakePrototype<CPropQuantizationMode>},
    {"CPropPsychovisualLevel", MakePrototype<CPropPsychovisualLevel>},
    {"CPropContentType", MakePrototype<CPropContentType>},
    {"CPropInterlaced", MakePrototype<CPropInterlaced>},
    {"CDSLibBECmVideoSettingQVM2", MakePrototype<CDSLibBECmVideoSettingQVM2>},
    {"CDSLibBECmVideoSettingWMV", MakePrototype<CDSLibBECmVideoSettingWMV>},
    {"QVM2x2PropertyAVCProfile", MakePrototype<QVM2x2PropertyAVCProfile>},
    {"CDSLibBECmVideoSettingMJPEG", MakePrototype<CDSLibBECmVideoSettingMJPEG>},
    {"CDSLibBECmVideoSettings", MakePrototype<CDSLibBECmVideoSettings>},
    {"CDSLibBECmVideoSettingFLV", MakePrototype<CDSLibBECmVideoSettingFLV>},
    {"CDSCDSLibBECmLongVector", MakePrototype<CDSCDSLibBECmLongVector>},
    {"CDSCDSLibBECmAudioBitrateMode", MakePrototype<CDSCDSLibBECmAudioBitrateMode>},
    {"CDSCDSLibBECmAudioSettingsStereomode", MakePrototype<CDSCDSLibBECmAudioSettingsStereomode>},
    {"CDSLibBECmAudioSettingsLameEncoder", MakePrototype<CDSLibBECmAudioSettingsLameEncoder>},
    {"CDSLibBECmAudioSettingsAMREncoder", MakePrototype<CDSLibBECmAudioSettingsAMREncoder>},
    {"CDSLibBECmAudioSettingsG726Encoder", MakePrototype<CDSLibBECmAudioSettingsG726Encoder>},
    {"CDSLibBECmAudioSettingsOGGEncoder", MakePrototype<CDSLibBECmAudioSettingsOGGEncoder>},
    {"CDSLibBECmAudioSettingsAACEncoder", MakePrototype<CDSLibBECmAudioSettingsAACEncoder>},
    {"CDSLibBECmAudioSettingsWMAEncoder", MakePrototype<CDSLibBECmAudioSettingsWMAEncoder>},
    {"CDSLibBECmAudioSettingsIMAADPCMEncoder", MakePrototype<CDSLibBECmAudioSettingsIMAADPCMEncoder>},
    {"CDSLibBECmAudioSettingsPCMEncoder", MakePrototype<CDSLibBECmAudioSettingsPCMEncoder>},
    {"CDSLibBECmAudioSettings", MakePrototype<CDSLibBECmAudioSettings>},
};

void PSRegisterBatchEncoderClasses()
{
    static std::atomic<bool> registered(false);
    // The flag does not make a second caller wait: two threads that both read false would both
    // register, hence the header's rule about the calling thread.
    if (registered)
        return;
    PSRegisterFrameworkClasses();
    {
        Prototypes prototypes;
        for (const PSBatchEncoderClass& entry : kPSBatchEncoderClasses) {
            std::unique_ptr<CPSDOM> prototype = entry.makePrototype();
            // The returned map is not needed; the call is made because building the map registers
            // the class.
            prototype->GetReadPropertyMap();
            prototypes.Add(std::move(prototype));
        }
        // Reached only when no maker or map has thrown. An earlier exception leaves the flag false
        // and still destroys the prototypes made so far.
        registered = true;
    }
}
