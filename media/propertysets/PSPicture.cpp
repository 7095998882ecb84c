/*
 * Copies a picture with its header and bytes, maps its members for saving and loading, and
 * translates format names into numbers. A new picture is shown and changeable.
 */
#include "PSPicture.h"

#include <map>

CKOBPSPicture::CKOBPSPicture()
{
    hrVisible = S_OK;
    hrChangeable = S_OK;
}

// The header base starts out default and is filled by the assignment, which keeps the copying in
// one place.
CKOBPSPicture::CKOBPSPicture(const CKOBPSPicture& other) : CPSDOM(other), CPSCommonPropertyHeader()
{
    *this = other;
}

CKOBPSPicture& CKOBPSPicture::operator=(const CKOBPSPicture& other)
{
    if (&other == this)
        return *this;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CPSCommonPropertyHeader::operator=(other);
    m_lWidth = other.m_lWidth;
    m_lHeight = other.m_lHeight;
    m_sType = other.m_sType;
    // The bytes go through a local copy, so the source buffer is finished with before this one is
    // changed.
    const std::vector<BYTE> bytes = other.m_bbPicture.GetBytes();
    m_bbPicture.Assign(bytes.data(), static_cast<DWORD>(bytes.size()));
    return *this;
}

CPSPropertyMap& CKOBPSPicture::ClassPropertyMap()
{
    static CPSPropertyMap map = PSBuildClassMap<CKOBPSPicture>("CKOBPSPicture", [](PSMapBuilder<CKOBPSPicture>& map) {
        PSAddHeaderProperties(map);
        map.Add("m_lWidth", &CKOBPSPicture::m_lWidth)
            .Add("m_lHeight", &CKOBPSPicture::m_lHeight)
            .Add("m_sType", &CKOBPSPicture::m_sType)
            .Add("m_bbPicture", &CKOBPSPicture::m_bbPicture);
    });
    return map;
}

long PSPictureFormatNumber(const std::string& type)
{
    static const std::map<std::string, long> formats = {{"BMP", 0},  {"PNG", 1}, {"JPEG", 2},
                                                        {"ICON", 3}, {"GIF", 4}, {"ANI", 5}};
    const auto found = formats.find(type);
    // The comparison is exact: "PNG" gives 1, but "png" and "JPG" give -1.
    return found == formats.end() ? -1 : found->second;
}
