// The picture of a device that a profile is made for ("CKOBPSPicture"): a
// description header, size, format name and the picture's bytes.
#pragma once

#include "PSByteBuffer.h"
#include "PSCommonPropertyInfo.h"

class CKOBPSPicture : public CPSDOM, public CPSCommonPropertyHeader
{
public:
    CKOBPSPicture();
    CKOBPSPicture(const CKOBPSPicture& other);
    // Copies header, flags, size, format name and the bytes under this
    // picture's locks; the source is read as it is.
    CKOBPSPicture& operator=(const CKOBPSPicture& other);

    long m_lWidth = 0;
    long m_lHeight = 0;
    // A format name of PSPictureFormatNumber.
    std::string m_sType;
    CPSByteBuffer m_bbPicture;

    std::string GetClassName() const override { return "CKOBPSPicture"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_PICTURE; }

    static CPSPropertyMap& ClassPropertyMap();

private:
    std::recursive_mutex m_lock;
};

// The number of a picture format name: "BMP" 0, "PNG" 1, "JPEG" 2, "ICON" 3,
// "GIF" 4, "ANI" 5; -1 for any other name.
long PSPictureFormatNumber(const std::string& type);
