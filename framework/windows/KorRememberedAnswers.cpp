/*
 * Keeps remembered answers in memory between one read of the profile and one write. A message must
 * be registered before its answer can be found or set, and changes reach the profile only through
 * saving, which also empties the table.
 */
#include "KorRememberedAnswers.h"

#include "KorAppHelpers.h"
#include "KorProfileKeys.h"

namespace {

// Contains STORE_AT_EXIT, so records made by Register are written by Save.
const DWORD REGISTERED_FLAGS = 0x22000030;
const DWORD STORE_AT_EXIT = 0x20000000;

CString EntryName(int nMessageId)
{
    CString name;
    name.Format("%d", nMessageId);
    return name;
}

}  // namespace

void CKorRememberedAnswers::Register(CWinApp& app, int nMessageId)
{
    if (Find(nMessageId) != nullptr)
        return;
    auto record = std::make_unique<RememberedAnswer>();
    record->nMessageId = nMessageId;
    record->dwFlags = REGISTERED_FLAGS;
    record->nAnswer = static_cast<int>(app.GetProfileInt(kKorMessageBoxesSection, EntryName(nMessageId), 0));
    record->nDefaultAnswer = 1;
    record->strText = LoadModuleString(static_cast<UINT>(nMessageId));
    m_Records.push_back(std::move(record));
}

RememberedAnswer* CKorRememberedAnswers::Find(int nMessageId) const
{
    // The records are held by pointer, so a result stays valid while more are registered, but not
    // after Save.
    for (const auto& record : m_Records) {
        if (record->nMessageId == nMessageId)
            return record.get();
    }
    return nullptr;
}

BOOL CKorRememberedAnswers::Set(int nMessageId, int nAnswer)
{
    RememberedAnswer* record = Find(nMessageId);
    if (record == nullptr)
        return FALSE;
    record->nAnswer = nAnswer;
    return TRUE;
}

void CKorRememberedAnswers::Save(CWinApp& app)
{
    for (const auto& record : m_Records) {
        if (record->dwFlags & STORE_AT_EXIT)
            app.WriteProfileInt(kKorMessageBoxesSection, EntryName(record->nMessageId), record->nAnswer);
    }
    m_Records.clear();
}
